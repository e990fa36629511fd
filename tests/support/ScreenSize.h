// A screen size (and a safe area that covers it) for the lifetime of a test; the headless
// default, portrait 540x960, afterwards.
#pragma once

#include "engine/core/Screen.h"

class ScreenSize {
public:
    ScreenSize(int width, int height) { Set(width, height); }
    ~ScreenSize() { Set(540, 960); }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;

private:
    static void Set(int width, int height) {
        engine::Screen::SetSize(width, height);
        engine::Screen::SetSafeArea({0, 0, static_cast<float>(width), static_cast<float>(height)});
    }
};
