// The browser's device services: the dialog, vibration and tabs through the page's
// JavaScript, and the gesture that unlocks sound.
#include "engine/platform/web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/web/WebStorage.h"

namespace {

// The functions the page calls carry no object, so their static handlers reach the backend through
// this pointer, which the constructor sets. While it is null they do nothing, so a late browser
// event is dropped.
engine::web::WebBackend* current = nullptr;

}  // namespace

// clang-format off
EM_JS(void, shelf_web_show_alert, (int id, const char* title, const char* message, const char* positive,
                                   const char* neutral), {
    const dialog = document.createElement('dialog');
    dialog.className = 'shelf-alert';
    const heading = document.createElement('h2');
    heading.textContent = UTF8ToString(title);
    const text = document.createElement('p');
    text.textContent = UTF8ToString(message);
    const buttons = document.createElement('div');
    buttons.className = 'shelf-alert-buttons';
    let pressed = -1;
    const addButton = (label, index) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = label;
        button.addEventListener('click', () => { pressed = index; dialog.close(); });
        buttons.appendChild(button);
    };
    const neutralLabel = UTF8ToString(neutral);
    if (neutralLabel) addButton(neutralLabel, 1);
    addButton(UTF8ToString(positive), 0);
    dialog.append(heading, text, buttons);
    dialog.addEventListener('close', () => {
        dialog.remove();
        Module['_shelf_web_alert_closed'](id, pressed);
    });
    document.body.appendChild(dialog);
    dialog.showModal();
    buttons.lastChild.focus();
});

// `pattern` is a byte address, while HEAP32 is indexed in 4-byte ints, hence the shift: address
// 4096 is index 1024. Array.from copies the pulses out of the view on the program's memory.
EM_JS(void, shelf_web_vibrate, (const int* pattern, int count), {
    if (typeof navigator.vibrate !== 'function') return;
    const pulses = Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count));
    try { navigator.vibrate(pulses); } catch (e) {}
});

// Returns 0 when the browser opens no tab, as when a pop-up is blocked; the opener set in the
// constructor reports that as false.
EM_JS(int, shelf_web_open_tab, (const char* url), {
    const tab = window.open(UTF8ToString(url), '_blank');
    if (!tab) return 0;
    tab.opener = null;  // the opened page cannot reach back into the game
    return 1;
});

// The answer is logged: a browser that keeps storage only "best effort" may clear it when space runs low.
EM_JS(void, shelf_web_ask_persistent_storage, (), {
    if (!navigator.storage || typeof navigator.storage.persist !== 'function') {
        console.log('Storage: this browser cannot be asked to keep the progress');
        return;
    }
    navigator.storage.persisted()
        .then((already) => already || navigator.storage.persist())
        .then((granted) => console.log(granted ? 'Storage: persistent (the browser keeps the progress)'
                                               : 'Storage: not persistent (the browser may clear the progress when space runs low)'),
              (error) => console.log('Storage: the persistence request failed: ' + error));
});

// Removing a dialog fires no close event, so these alerts send no answer back.
EM_JS(void, shelf_web_close_alerts, (), {
    for (const dialog of document.querySelectorAll('dialog.shelf-alert')) dialog.remove();
});

// The listeners stay for the page's life, so a context that gets suspended later is resumed at the
// next gesture. The native call goes first, so that a context it brings into being can be resumed
// in the same gesture.
EM_JS(void, shelf_web_listen_for_gestures, (), {
    const unlock = () => {
        Module['_shelf_web_user_gesture']();
        const context = Module['SDL2'] && Module['SDL2'].audioContext;
        if (context && context.state !== 'running') context.resume();
    };
    for (const type of ['touchend', 'mouseup', 'keydown']) {
        // Capturing on the window sees the event before the handlers of the elements below, even
        // if one of them stops its propagation.
        window.addEventListener(type, unlock, { capture: true, passive: true });
    }
});
// clang-format on

extern "C" {

// The page's script looks this up by name and no C++ calls it, so it needs both C linkage and
// KEEPALIVE to remain reachable.
EMSCRIPTEN_KEEPALIVE void shelf_web_alert_closed(int id, int button) {
    engine::web::WebBackend::OnAlertClosed(id, button);
}

EMSCRIPTEN_KEEPALIVE void shelf_web_user_gesture() {
    engine::web::WebBackend::OnUserGesture();
}

EMSCRIPTEN_KEEPALIVE void shelf_web_sounds_arrived() {
    engine::web::WebBackend::OnSoundsArrived();
}
}

namespace engine::web {

namespace {

/// Vibration pulses in milliseconds (on, off, on, ...) for a request.
std::vector<int> PulsesFor(const HapticRequest& request) {
    // Rounded to whole milliseconds: 0.02 s gives 20, while 0.0004 s gives 0 and so no vibration.
    int on = static_cast<int>(std::lround(std::clamp(request.durationSeconds, 0.0f, 5.0f) * 1000.0f));
    // Written as a negation so that a NaN strength is refused too. Strength only decides whether
    // to vibrate, since the pulses carry nothing but durations.
    if (on <= 0 || !(request.strength > 0.0f))
        return {};
    // A 0.02 s Failure becomes 20, 60, 20, 60, 20: three pulses with two pauses, 180 ms in all.
    switch (request.pattern) {
        case HapticPattern::Success:
            return {on, 60, on};
        case HapticPattern::Warning:
            return {on, 100, on};
        case HapticPattern::Failure:
            return {on, 60, on, 60, on};
        default:
            return {on};
    }
}

}  // namespace

WebBackend::WebBackend() {
    current = this;
    SetUrlOpener([](const std::string& url) { return shelf_web_open_tab(url.c_str()) != 0; });
    shelf_web_listen_for_gestures();
    audio().SetArriving(true);  // the page fetches the sounds once the first board is tappable
    audio().SetMusicOpensDevice(false);
}

WebBackend::~WebBackend() {
    // If another backend has been constructed since, the pointer is its own and must stay.
    if (current == this)
        current = nullptr;
}

std::string WebBackend::ShippedPageAddress(const std::filesystem::path& page) {
    // Folders are dropped, so "pages/help.html" becomes "help.html", which the browser resolves
    // against the game page's address.
    return page.filename().string();
}

// Only queues the answer; Poll delivers it, so the game's callbacks don't run inside a browser
// event handler.
void WebBackend::OnAlertClosed(int id, int button) {
    if (current != nullptr)
        current->closed_.emplace_back(id, button);
}

void WebBackend::OnUserGesture() {
    if (current != nullptr)
        current->audio().Open();
}

void WebBackend::OnSoundsArrived() {
    if (current != nullptr)
        current->audio().SetArriving(false);
}

void WebBackend::OnAnalyticsEvent(const nlohmann::json& event) {
    SdlBackend::OnAnalyticsEvent(event);
    // Asked once a player has progress worth keeping: a browser grants it more readily then.
    if (!askedPersistence_ && event.value("event", "") == "game_finished" && event.value("complete", false)) {
        // Set before asking, so this backend asks once, whatever the browser answers.
        askedPersistence_ = true;
        shelf_web_ask_persistent_storage();
    }
}

void WebBackend::Poll() {
    SdlBackend::Poll();
    std::deque<std::pair<int, int>> closed;
    // The loop works on its own batch, because a callback may reset the world, which clears
    // `closed_`. The ids left in the batch then find no entry in `alerts_` and are skipped.
    closed.swap(closed_);
    for (auto [id, button] : closed) {
        auto it = alerts_.find(id);
        if (it == alerts_.end())
            continue;  // forgotten by a world reset
        // Out of the list before the callbacks run: they may show the next dialog.
        AlertRequest request = std::move(it->second);
        alerts_.erase(it);
        // The numbers are the indexes given to the buttons in shelf_web_show_alert; -1 remains
        // when the dialog closes without a button, as with Escape.
        if (button == 0)
            AnswerAlert(request, AlertButton::Positive);
        else if (button == 1)
            AnswerAlert(request, AlertButton::Neutral);
        else
            DismissAlert(request);
    }
}

void WebBackend::ShowAlert(AlertRequest request) {
    // Ids are not restarted by a world reset, so a late close of an old dialog cannot match a
    // newer alert.
    int id = ++nextAlertId_;
    // Copied because the request is moved into `alerts_` before the page reads the strings. The
    // copies need only outlast the call, which converts them to JavaScript strings before it
    // returns.
    std::string title = request.title, message = request.message;
    std::string positive = request.positiveLabel, neutral = request.neutralLabel;
    alerts_.emplace(id, std::move(request));
    shelf_web_show_alert(id, title.c_str(), message.c_str(), positive.c_str(), neutral.c_str());
}

void WebBackend::PlayHaptic(const HapticRequest& request) {
    // Recorded before the pulses are worked out, so the journal also holds requests that lead to
    // no vibration.
    if (DeviceJournal* kept = journal())
        kept->RecordHaptic(request);
    std::vector<int> pulses = PulsesFor(request);
    if (!pulses.empty())
        shelf_web_vibrate(pulses.data(), static_cast<int>(pulses.size()));
}

void WebBackend::FlushStorage() {
    WebStorage::Flush();
}

void WebBackend::OnWorldReset() {
    SdlBackend::OnWorldReset();
    // Pending alerts are dropped without an answer or a dismissal.
    alerts_.clear();
    closed_.clear();
    shelf_web_close_alerts();
}

}  // namespace engine::web
