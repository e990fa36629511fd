// The game's window: an SDL2 window with an OpenGL ES 3.0 context, its mouse, touch, key and
// resize events fed into the engine's one input path, the drawing of the world, screenshots,
// the monotonic clock and frame pacing. Include it freely: it pulls in no SDL header.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace engine::sdl {

class FrameRenderer;
struct PassObserver;

struct SafeAreaInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct WindowOptions {
    /// In window points; the drawable may have more pixels on high-DPI screens.
    int width = 540;
    int height = 960;
    std::string title = "Shelf Crew";
    bool hidden = false;
    /// Drawable pixels kept clear of notches and rounded corners on each side; a desktop
    /// window has none, a test or a tester previewing a phone sets them.
    SafeAreaInsets safeAreaInsets{};
    /// Bits of stencil in the framebuffer (benchmarks count shaded fragments with it).
    int stencilBits = 0;
    /// Where linked shader programs are kept between runs: unset, the user's cache folder;
    /// empty, nowhere (every program compiled).
    std::optional<std::filesystem::path> programCache{};
};

class SdlWindow {
public:
    /// Opens the window, its GL context and the renderer, sets Screen's size in pixels and
    /// installs the font's metrics as Text's measure. Fonts and sprites are read at first use from
    /// Resources::root()/fonts and /sprites. Null with a message in `error` when there is no
    /// display or no OpenGL ES 3.0 context. One window at a time.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// The safe area Screen reports from now on: the drawable less these insets.
    void SetSafeAreaInsets(SafeAreaInsets insets);
    /// Queues pending input into Input and follows resizes; false once the user closed the window.
    bool PumpEvents();
    /// Asks for a window of that many screen points and takes the drawable's new size; true when
    /// the drawable has that many pixels now. An offscreen window's surface keeps its first size.
    bool SetSize(int width, int height);
    /// Draws the current world and presents it, unless it would draw exactly what is on screen.
    void Render();
    /// Draws the current world into the back buffer without presenting it; returns the draw calls.
    int Draw();
    /// Presents the back buffer.
    void Present();
    /// Frames Render() drew and presented (the ones it found unchanged are not counted).
    std::int64_t framesPresented() const { return framesPresented_; }
    /// Writes the current world as last drawn to a PNG file; false with an error line on failure.
    bool SavePng(const std::filesystem::path& path);
    /// Tells `observer` as each part of a drawn frame begins, from the next frame on.
    void ObservePasses(const PassObserver& observer);
    /// Blocks until the GPU has finished every command sent so far (benchmarks, tests).
    void WaitForGpu();
    /// Seconds on a monotonic clock.
    double NowSeconds() const;
    /// Sleeps until the next frame is due at Application::targetFrameRate() (60 when unset).
    void PaceFrame();

    int widthPixels() const { return widthPixels_; }
    int heightPixels() const { return heightPixels_; }
    /// Draw calls of the last Render() or SavePng().
    int drawCallsLastFrame() const { return drawCalls_; }
    /// The text cache's textures in bytes, and the text blocks rasterised so far.
    std::size_t textCacheBytes() const;
    std::uint64_t textsRasterised() const;
    /// "llvmpipe (LLVM ...)" and the like: which GL implementation draws.
    const std::string& rendererName() const { return rendererName_; }

private:
    SdlWindow() = default;
    void SyncSize();
    /// False when `skipUnchanged` found nothing new to draw.
    bool DrawFrame(bool skipUnchanged);
    void QueueKey(int sdlKey, bool down);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<FrameRenderer> renderer_;
    std::string rendererName_;
    int widthPixels_ = 0;
    int heightPixels_ = 0;
    SafeAreaInsets insets_;
    int drawCalls_ = 0;
    int swapInterval_ = -1;
    std::int64_t primaryFinger_ = -1;  // the finger that drives the pointer, -1 when none is down
    // Focus is lost when either goes: keyboard focus, or the window being shown at all.
    bool hasFocus_ = true;
    bool minimized_ = false;
    double nextFrameSeconds_ = 0;
    std::int64_t framesPresented_ = 0;
    bool mustPresent_ = true;
};

}  // namespace engine::sdl
