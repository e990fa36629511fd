// The page's side of the game: hints, marks, frame records, focus and the fatal message.
#include "engine/platform/web/WebPage.h"

#include <SDL.h>
#include <emscripten.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

// clang-format off
EM_JS(void, shelf_web_mark, (const char* name), {
    const marks = Module['shelfMarks'] = Module['shelfMarks'] || {};
    const key = UTF8ToString(name);
    if (key in marks) return;
    marks[key] = performance.now();
    if (Module['onShelfMark']) Module['onShelfMark'](key);
});

// Keeps a sliding window of 600 [work, interval] pairs: the 601st push drops the oldest. Once a
// frame is stored the list is never emptied here, so the length test passes only for the first
// frame, and that is when the loading text goes.
EM_JS(void, shelf_web_record_frame, (double workMs, double intervalMs), {
    const frames = Module['shelfFrames'] = Module['shelfFrames'] || [];
    if (frames.length === 0) {
        const loading = document.getElementById('loading');
        if (loading) loading.hidden = true;
    }
    frames.push([workMs, intervalMs]);
    if (frames.length > 600) frames.shift();
});

// Writes left, top, right and bottom to `out` and returns 1, or returns 0 with `out` untouched
// when nothing was remeasured. Probe widths are CSS pixels, so they are scaled to canvas pixels
// and rounded up. A canvas 1200 pixels wide shown over 400 has scale 3; with a 44-wide left probe
// and the canvas starting at 10, 34 are covered and 102 is written. A canvas clear of the inset
// gives a negative cover, clamped to 0.
EM_JS(int, shelf_web_safe_area, (int* out), {
    const canvas = Module['canvas'];
    // Insets change without a resize (a phone turned half a turn moves its notch to the other
    // side; a browser bar comes or goes), so the probes are watched beside the page's size. The
    // observer is called after this frame's step: the next frame reads the new insets.
    let watch = Module['shelfSafeAreaWatch'];
    if (!watch) {
        const probes = ['left', 'top', 'right', 'bottom'].map((side) => document.getElementById('safe-area-' + side));
        if (!canvas || probes.includes(null)) return 0;
        // Clearing the key makes the next call remeasure even though the canvas and window sizes
        // in it are unchanged.
        const observer = new ResizeObserver(() => { Module['shelfSafeAreaKey'] = null; });
        watch = Module['shelfSafeAreaWatch'] = { probes: probes, observer: observer };
        for (const probe of probes) watch.observer.observe(probe);
    }
    const key = [canvas.width, canvas.height, window.innerWidth, window.innerHeight].join();
    if (key === Module['shelfSafeAreaKey']) return 0;
    Module['shelfSafeAreaKey'] = key;
    const page = watch.probes.map((probe) => probe.getBoundingClientRect().width);
    const r = canvas.getBoundingClientRect();
    const covered = [page[0] - r.left, page[1] - r.top, r.right - (window.innerWidth - page[2]),
                     r.bottom - (window.innerHeight - page[3])];
    const scale = r.width > 0 ? canvas.width / r.width : 1;
    for (let i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = Math.max(0, Math.ceil((covered[i] || 0) * scale));
    return 1;
});

// Three conditions are combined, so focus returns only when all of them clear: a window that was
// blurred and then hidden stays unfocused when shown again, until its focus event. Each call adds
// another set of listeners with flags of its own, so call it once.
EM_JS(void, shelf_web_follow_focus, (), {
    let blurred = false;
    let left = false;
    const report = () => Module['_shelf_web_focus_changed'](document.hidden || blurred || left ? 0 : 1);
    document.addEventListener('visibilitychange', report);
    window.addEventListener('blur', (event) => { if (event.target === window) { blurred = true; report(); } });
    window.addEventListener('focus', (event) => { if (event.target === window) { blurred = false; report(); } });
    window.addEventListener('pagehide', () => { left = true; report(); });
    window.addEventListener('pageshow', () => { left = false; report(); });
    // A page opened in a background tab starts hidden.
    report();
});

EM_JS(void, shelf_web_show_fatal, (const char* message), {
    const box = document.getElementById('fatal');
    if (box) { box.textContent = UTF8ToString(message); box.hidden = false; }
    const loading = document.getElementById('loading');
    if (loading) loading.hidden = true;
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void shelf_web_focus_changed(int focused) {
    engine::Application::SetFocused(focused != 0);
}

namespace engine::web {

void WebPage::Prepare() {
    // SDL reads the hint when it registers its keyboard handlers during window creation, so
    // setting it later would not move them.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
}

double WebPage::NowMs() {
    return emscripten_get_now();
}

void WebPage::Mark(const char* name) {
    shelf_web_mark(name);
}

void WebPage::RecordFrame(double workMs, double intervalMs) {
    shelf_web_record_frame(workMs, intervalMs);
}

bool WebPage::SafeAreaInsets(int* left, int* top, int* right, int* bottom) {
    // Seeded with the caller's values, which are also what the result is compared with; the caller
    // must therefore initialise all four and pass the same variables each time.
    int insets[4] = {*left, *top, *right, *bottom};
    if (shelf_web_safe_area(insets) == 0)
        return false;
    // A remeasure can give the same numbers, for example after a resize without notches, and then
    // the result is still false.
    bool changed = insets[0] != *left || insets[1] != *top || insets[2] != *right || insets[3] != *bottom;
    *left = insets[0];
    *top = insets[1];
    *right = insets[2];
    *bottom = insets[3];
    return changed;
}

void WebPage::FollowFocus() {
    shelf_web_follow_focus();
}

void WebPage::ShowFatal(const std::string& message) {
    // Logged first, so the message is recorded even on a page without a 'fatal' element.
    Log::Error(message);
    shelf_web_show_fatal(message.c_str());
}

}  // namespace engine::web
