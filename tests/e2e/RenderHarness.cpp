// Opening the shared test window and reading frames back from screenshots.
#include "RenderHarness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

#include <unistd.h>

#include "engine/core/Resources.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace e2e {

// Keeps one window for the whole test process and turns what it draws into pixels a test can
// probe. WindowOfSize opens, resizes or replaces that window, and Capture renders it, saves a PNG,
// loads the file again and packs its rows into a Frame. Rows are stored from the top while callers
// count y from the bottom, so At flips them: at a height of 640, y = 0 reads row 639. A point
// outside the frame, or any point of an empty one, gives -1 in each channel instead of failing.
engine::Color Frame::At(float x, float y) const {
    int px = static_cast<int>(std::floor(x));
    int row = height - 1 - static_cast<int>(std::floor(y));
    if (px < 0 || px >= width || row < 0 || row >= height)
        return engine::Color(-1, -1, -1, -1);
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(px)) *
                                  4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

namespace {
// Owns the window. WindowOfSize may replace it, so a pointer obtained earlier must not be kept
// across a call with another size.
std::unique_ptr<engine::sdl::SdlWindow> window;

// An unset variable counts as offscreen, because WindowOfSize picks that driver when none was
// chosen.
bool RequestedOffscreen() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0;
}
}  // namespace

engine::sdl::SdlWindow* WindowOfSize(int width, int height) {
    // Remembers a failed opening for the rest of the process: once it is set, later calls do not
    // try again but fail their own test with the same message.
    static std::string error;
    if (window != nullptr && (window->widthPixels() != width || window->heightPixels() != height)) {
        // An offscreen surface cannot grow or shrink: a new window, then. A display's window is
        // resized, since the X server does not take the video subsystem being started again well.
        if (RequestedOffscreen() || !window->SetSize(width, height))
            window.reset();
    }
    if (window == nullptr && error.empty()) {
        // No display needed: SDL's offscreen driver gets a GLES 3 context from Mesa.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The last argument, 0, leaves a driver already chosen in the environment in place.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::Resources::SetRoot(std::filesystem::path(SHELF_SOURCE_DIR) / "assets");
        window = engine::sdl::SdlWindow::Open({.width = width, .height = height, .hidden = true}, &error);
        // The text must not stay empty after a failure, or the condition above would open a window
        // again on each call.
        if (window == nullptr && error.empty())
            error = "unknown failure";
    }
    if (window == nullptr)
        ADD_FAILURE() << "window: " << error;
    return window.get();
}

engine::sdl::SdlWindow* Window() {
    return WindowOfSize(kWidth, kHeight);
}

Frame Capture(const std::string& name) {
    Frame frame;
    // Whatever size the window has now.
    engine::sdl::SdlWindow* window = e2e::window != nullptr ? e2e::window.get() : Window();
    // The frame returned is empty, with a width of 0; the failure has already been recorded by
    // Window.
    if (window == nullptr)
        return frame;
    window->Render();
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("shelf_e2e_" + std::to_string(::getpid()) + "_" + name + ".png");
    if (!window->SavePng(path)) {
        ADD_FAILURE() << "SavePng failed for " << path;
        return frame;
    }
    std::string error;
    SDL_Surface* loaded = engine::sdl::LoadPng(path, &error);
    if (loaded == nullptr) {
        ADD_FAILURE() << "LoadPng: " << error;
        return frame;
    }
    // On a little-endian machine this format lies in memory as the bytes R, G, B, A, the order At
    // reads them in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    frame.width = rgba->w;
    frame.height = rgba->h;
    frame.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface's pitch may be larger than width * 4; one single
        // copy would then shift the later rows.
        std::memcpy(
            &frame.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4],
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    // Done before the temporary file is removed. The copy drops the process id from the name, so a
    // later run overwrites the picture.
    if (const char* dump = std::getenv("SHELF_E2E_DUMP")) {
        std::filesystem::create_directories(dump);
        std::filesystem::copy_file(path, std::filesystem::path(dump) / (name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove(path);
    return frame;
}

// Each channel is compared on its own and a gap equal to the tolerance still passes; alpha is
// ignored.
bool Near(engine::Color a, engine::Color b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

bool Dominant(engine::Color c, int channel, float margin) {
    float v[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        // With the default margin of 0.15, (0.6, 0.4, 0.3) is dominant in red, while (0.6, 0.5,
        // 0.3) is not, since green comes within 0.1.
        if (i != channel && v[channel] < v[i] + margin)
            return false;
    }
    return true;
}

std::string Describe(engine::Color c) {
    std::ostringstream out;
    out.precision(3);
    out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    return out.str();
}

}  // namespace e2e
