// Window and context creation, the event pump, presenting, screenshots and pacing.
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>
#include "engine/platform/sdl/Gl.h"
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/sdl/FrameRenderer.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/ui/Text.h"

namespace engine::sdl {

namespace {

// Opens the SDL window with its GL context and turns it into the engine's input source and drawing
// surface. Open builds the video subsystem, window, context and renderer in that order, and the
// destructor takes them down in reverse. PumpEvents turns SDL events into Input calls in drawable
// pixels, while Render and SavePng share DrawFrame. SyncSize is where the pixel size changes, and
// the pointer conversion, the renderer and Screen all follow it. PaceFrame holds the loop to a
// schedule kept in nextFrameSeconds_.
bool RequestedOffscreen() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && std::strcmp(driver, "offscreen") == 0;
}

// glibc raises its mmap threshold each time a large block is freed, so that later textures, text
// rasters and the GL driver's buffers land in the heap and their pages stay resident after they
// are let go (about 20 MB at 1080x1920). Held at its starting value, a large block goes back to
// the system when freed.
void KeepLargeBlocksReturnable() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void SetContextAttributes(int stencilBits) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencilBits);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string* error) {
    auto fail = [&](std::string message) {
        if (error != nullptr)
            *error = std::move(message);
        return nullptr;
    };
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no display: SDL video did not start: ") + SDL_GetError());
    // SDL falls back to its offscreen driver when no display answers; a window nobody can see
    // is only wanted when asked for by name (tests, benchmarks).
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "offscreen") == 0 && !RequestedOffscreen()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(
            "no display: neither X11 nor Wayland could be reached (is DISPLAY or WAYLAND_DISPLAY set?)");
    }

    KeepLargeBlocksReturnable();
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    SetContextAttributes(options.stencilBits);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (window->window_ == nullptr)
        return fail(std::string("no window: ") + SDL_GetError());
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr)
        return fail(std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());
#ifndef __EMSCRIPTEN__  // a WebGL2 context is OpenGL ES 3.0 by definition
    if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return fail(std::string("no OpenGL ES 3.0 context: got ") +
                    (version != nullptr ? version : "nothing"));
    }
#endif
    if (const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
        window->rendererName_ = name;
    // The boot scene opens under a black cover: show that at once, before the shaders compile
    // and the content loads, as a phone shows its launch screen.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window->window_);

    window->renderer_ = std::make_unique<FrameRenderer>();
    std::string initError;
    const ProgramCache programs(options.programCache ? *options.programCache : ProgramCache::DefaultFolder());
    if (!window->renderer_->Init(programs, &initError))
        return fail("renderer: " + initError);
    if (TextRenderer* text = window->renderer_->text()) {
        Text::SetMeasureFunction([text](const Text& t, int size) { return text->Measure(t, size); });
    }
    // Typed characters arrive as text events (the developer panel's level field).
    SDL_StartTextInput();
    window->insets_ = options.safeAreaInsets;
    window->SyncSize();
    return window;
}

// Also runs for a half-built window when Open fails, hence the null checks on each part.
SdlWindow::~SdlWindow() {
    if (renderer_ != nullptr && renderer_->text() != nullptr)
        Text::SetMeasureFunction(nullptr);
    // Deleting GL objects acts on the current context, so this one has to be current while the
    // renderer is destroyed, and must outlive it.
    if (context_ != nullptr)
        SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();
    if (context_ != nullptr)
        SDL_GL_DeleteContext(context_);
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::SyncSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0)
        return;
    widthPixels_ = w;
    heightPixels_ = h;
    // The drawable is the truth: the camera and the UI layout read Screen.
    if (Screen::width() != w || Screen::height() != h)
        Screen::SetSize(w, h);
    Rect safe{static_cast<float>(insets_.left), static_cast<float>(insets_.bottom),
              static_cast<float>(std::max(1, w - insets_.left - insets_.right)),
              static_cast<float>(std::max(1, h - insets_.top - insets_.bottom))};
    Rect current = Screen::safeArea();
    if (current.x != safe.x || current.y != safe.y || current.width != safe.width ||
        current.height != safe.height)
        Screen::SetSafeArea(safe);
}

void SdlWindow::SetSafeAreaInsets(SafeAreaInsets insets) {
    insets_ = insets;
    SyncSize();
}

void SdlWindow::QueueKey(int sdlKey, bool down) {
    int key = -1;
    // SDL's key codes for lower-case letters and digits are their ASCII values, so they pass
    // through unchanged. The other supported keys are mapped by name, and the rest stay at -1 and
    // are dropped.
    if ((sdlKey >= 'a' && sdlKey <= 'z') || (sdlKey >= '0' && sdlKey <= '9')) {
        key = sdlKey;
    } else {
        switch (sdlKey) {
            case SDLK_ESCAPE:
                key = KeyEscape;
                break;
            case SDLK_SPACE:
                key = KeySpace;
                break;
            case SDLK_RETURN:
                key = KeyReturn;
                break;
            case SDLK_BACKSPACE:
                key = KeyBackspace;
                break;
            case SDLK_F1:
                key = KeyF1;
                break;
            case SDLK_F2:
                key = KeyF2;
                break;
            case SDLK_F12:
                key = KeyF12;
                break;
            default:
                break;
        }
    }
    if (key >= 0)
        Input::QueueKey(key, down);
}

bool SdlWindow::PumpEvents() {
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SyncSize();
    // Window points to drawable pixels, origin at the bottom-left.
    auto fromWindow = [&](int x, int y) {
        float sx = windowW > 0 ? static_cast<float>(widthPixels_) / static_cast<float>(windowW) : 1.0f;
        float sy = windowH > 0 ? static_cast<float>(heightPixels_) / static_cast<float>(windowH) : 1.0f;
        return Vector2{(static_cast<float>(x) + 0.5f) * sx,
                       static_cast<float>(heightPixels_) - (static_cast<float>(y) + 0.5f) * sy};
    };
    auto fromFinger = [&](float x, float y) {
        return Vector2{x * static_cast<float>(widthPixels_), (1.0f - y) * static_cast<float>(heightPixels_)};
    };

    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        SDL_GetWindowSize(window_, &windowW, &windowH);
                        SyncSize();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        hasFocus_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        hasFocus_ = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        minimized_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimized_ = false;
                        break;
                    default:
                        break;
                }
#ifndef __EMSCRIPTEN__  // a page follows its own visibility and focus (WebPage::FollowFocus)
                Application::SetFocused(hasFocus_ && !minimized_);
#endif
                // What is on screen was lost or uncovered: present a fresh frame.
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SHOWN ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED)
                    mustPresent_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events; SDL's mouse copies of them would tap twice.
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                    break;
                Input::QueuePointer(
                    event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                    fromWindow(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID)
                    break;
                Input::QueuePointer(PointerEvent::Type::Move, fromWindow(event.motion.x, event.motion.y));
                break;
            case SDL_FINGERDOWN:
                if (primaryFinger_ >= 0)
                    break;
                primaryFinger_ = static_cast<std::int64_t>(event.tfinger.fingerId);
                Input::QueuePointer(PointerEvent::Type::Down, fromFinger(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (static_cast<std::int64_t>(event.tfinger.fingerId) == primaryFinger_)
                    Input::QueuePointer(PointerEvent::Type::Move,
                                        fromFinger(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (static_cast<std::int64_t>(event.tfinger.fingerId) != primaryFinger_)
                    break;
                primaryFinger_ = -1;
                Input::QueuePointer(PointerEvent::Type::Up, fromFinger(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat == 0)
                    QueueKey(event.key.keysym.sym, true);
                break;
            case SDL_KEYUP:
                QueueKey(event.key.keysym.sym, false);
                break;
            case SDL_TEXTINPUT:
                Input::QueueText(event.text.text);
                break;
            default:
                break;
        }
    }
    return open;
}

bool SdlWindow::SetSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    SyncSize();
    return widthPixels_ == width && heightPixels_ == height;
}

bool SdlWindow::DrawFrame(bool skipUnchanged) {
    SDL_GL_MakeCurrent(window_, context_);
    SyncSize();
#ifndef __EMSCRIPTEN__  // in the browser a swap interval would retime the page's main loop
    int wanted = Application::vSyncCount() > 0 ? 1 : 0;
    if (wanted != swapInterval_) {
        SDL_GL_SetSwapInterval(wanted);
        swapInterval_ = wanted;
    }
#endif
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    bool skipped = false;
    int calls = renderer_->Draw(widthPixels_, heightPixels_, skipUnchanged, &skipped);
    if (!skipped)
        drawCalls_ = calls;
    return !skipped;
}

int SdlWindow::Draw() {
    DrawFrame(false);
    return drawCalls_;
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::Render() {
    bool drawn = DrawFrame(!mustPresent_);
    mustPresent_ = false;
    if (drawn) {
        SDL_GL_SwapWindow(window_);
        ++framesPresented_;
    }
}

bool SdlWindow::SavePng(const std::filesystem::path& path) {
    // The presented frame cannot be read back once swapped; drawing the same world again into
    // the back buffer gives the same picture.
    DrawFrame(false);
    const int w = widthPixels_, h = heightPixels_;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (surface == nullptr) {
        Log::Error(std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    SDL_LockSurface(surface);
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // GL rows start at the bottom.
        unsigned char* out =
            static_cast<unsigned char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        std::memcpy(out, pixels.data() + static_cast<std::size_t>(h - 1 - y) * row, row);
        for (int x = 0; x < w; ++x) out[x * 4 + 3] = 255;
    }
    SDL_UnlockSurface(surface);
    std::string error;
    bool saved = engine::sdl::SavePng(surface, path, &error);
    SDL_FreeSurface(surface);
    if (!saved) {
        Log::Error("screenshot: " + path.string() + ": " + error);
        return false;
    }
    return true;
}

std::size_t SdlWindow::textCacheBytes() const {
    TextRenderer* text = renderer_->text();
    return text != nullptr ? text->cachedBytes() : 0;
}

std::uint64_t SdlWindow::textsRasterised() const {
    TextRenderer* text = renderer_->text();
    return text != nullptr ? text->rasterised() : 0;
}

void SdlWindow::ObservePasses(const PassObserver& observer) {
    renderer_->ObservePasses(observer);
}

void SdlWindow::WaitForGpu() {
    SDL_GL_MakeCurrent(window_, context_);
    glFinish();
}

double SdlWindow::NowSeconds() const {
    // The counter's frequency is fixed while the program runs, so it is read once.
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

void SdlWindow::PaceFrame() {
    int target = Application::targetFrameRate();
    double period = 1.0 / static_cast<double>(target > 0 ? target : 60);
    double now = NowSeconds();
    // After a long stall start afresh instead of rushing to catch up.
    if (nextFrameSeconds_ == 0 || now - nextFrameSeconds_ > 0.25)
        nextFrameSeconds_ = now;
    nextFrameSeconds_ += period;
    // Sleeps the whole wait: the clock's own wake-up is precise to a fraction of a millisecond,
    // and spinning for the rest would keep a core busy on an idle board.
    double wait = nextFrameSeconds_ - now;
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace engine::sdl
