// The page's side of the game: hints, marks, frame records and the fatal message.
#include "engine/platform/web/WebPage.h"

#include <SDL.h>
#include <emscripten.h>

#include "engine/core/Log.h"

// clang-format off
EM_JS(void, shelf_web_mark, (const char* name), {
    const marks = Module['shelfMarks'] = Module['shelfMarks'] || {};
    const key = UTF8ToString(name);
    if (!(key in marks)) marks[key] = performance.now();
});

EM_JS(void, shelf_web_record_frame, (double workMs, double intervalMs), {
    const frames = Module['shelfFrames'] = Module['shelfFrames'] || [];
    if (frames.length === 0) {
        const loading = document.getElementById('loading');
        if (loading) loading.hidden = true;
    }
    frames.push([workMs, intervalMs]);
    if (frames.length > 600) frames.shift();
});

EM_JS(void, shelf_web_show_fatal, (const char* message), {
    const box = document.getElementById('fatal');
    if (box) { box.textContent = UTF8ToString(message); box.hidden = false; }
    const loading = document.getElementById('loading');
    if (loading) loading.hidden = true;
});
// clang-format on

namespace engine::web {

void WebPage::Prepare() {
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

void WebPage::ShowFatal(const std::string& message) {
    Log::Error(message);
    shelf_web_show_fatal(message.c_str());
}

}  // namespace engine::web
