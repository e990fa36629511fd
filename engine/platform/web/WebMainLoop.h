// The page's frame loop: the browser calls a frame at each display refresh, with its timestamp.
#pragma once

#include <functional>

namespace engine::web {

class WebMainLoop {
public:
    /// `timestampMs`: the frame's time in milliseconds since the page was opened.
    using Frame = std::function<void(double timestampMs)>;

    /// Calls `frame` at every animation frame for the life of the page and returns at once;
    /// main may return afterwards, the page keeps running. Call once.
    static void Start(Frame frame);
};

}  // namespace engine::web
