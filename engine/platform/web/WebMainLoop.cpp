// requestAnimationFrame through emscripten, with the frame's timestamp.
#include "engine/platform/web/WebMainLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace engine::web {

namespace {

EM_BOOL OnAnimationFrame(double timestampMs, void* userData) {
    (*static_cast<WebMainLoop::Frame*>(userData))(timestampMs);
    return EM_TRUE;
}

}  // namespace

void WebMainLoop::Start(Frame frame) {
    auto* kept = new Frame(std::move(frame));  // lives as long as the page
    emscripten_request_animation_frame_loop(OnAnimationFrame, kept);
}

}  // namespace engine::web
