// The fullest shipped level in the window at 1080x1920, its board at rest:
//  - a whole frame (the world's step, drawing, presenting, the GPU finishing) and its parts, the
//    draw calls, the fragments shaded against the screen's pixels, in all and by part of the
//    frame (counted with the stencil buffer: every fragment that passes the depth test adds one;
//    one a shader discards, as a disc's corners, adds none), the allocations a frame makes;
//  - the share of one core an idle board costs, paced at 60 Hz as the program runs it.
// Runs without a display: SDL's offscreen driver with Mesa's software rasteriser
// (SDL_VIDEODRIVER=offscreen, LIBGL_ALWAYS_SOFTWARE=1 unless set otherwise). Built as a stub that
// reports an error when the window backend is not linked in (SHELF_HAS_WINDOW undefined).
// SHELF_BENCH_SCREENSHOT=FILE keeps a PNG of the frame.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Spawn.h"

#ifdef SHELF_HAS_WINDOW
#include <epoxy/gl.h>

#include "app/driver/Driver.h"
#include "app/driver/GameSession.h"
#include "data/SaveData.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/sdl/FrameRenderer.h"
#include "engine/platform/sdl/SdlWindow.h"
#endif

namespace {
// Every allocation of this program counts here (the driver's own go to malloc and are not).
std::atomic<std::uint64_t> allocations{0};
}  // namespace

// Pairs with the replacement below: what it allocates with malloc, these free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

#ifdef SHELF_HAS_WINDOW

std::filesystem::path Root() {
    return bench::SourceDir();
}

void PeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The window and the booted game, made once (the benchmark function runs several times) and
// never destroyed, so nothing depends on the order of static destruction at exit.
struct Stage {
    std::unique_ptr<engine::sdl::SdlWindow> window;
    GameSession session;
    std::filesystem::path level;
    int levelIndex = 0;
    int pieces = 0;
    std::string error;
};

Stage& TheStage() {
    static Stage* built = nullptr;
    if (built != nullptr)
        return *built;
    built = new Stage();
    Stage& stage = *built;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    stage.level = bench::FullestLevel(&stage.pieces);
    if (stage.level.empty()) {
        stage.error = "no level under assets/Levels";
        return stage;
    }
    GameSession::ResetProcess();
    engine::Log::SetEcho(false);
    engine::Resources::SetRoot(Root() / "assets");
    stage.window = engine::sdl::SdlWindow::Open(
        {.width = 1080, .height = 1920, .hidden = true, .stencilBits = 8}, &stage.error);
    if (stage.window == nullptr)
        return stage;
    SessionOptions options;
    options.assets = Root() / "assets";
    options.dataDir = std::filesystem::temp_directory_path() / "shelfcrew-bench-render";
    options.levelFile = stage.level;
    std::filesystem::remove_all(*options.dataDir);
    stage.error = stage.session.Prepare(options);
    if (!stage.error.empty())
        return stage;
    // A player who got this far has seen every lesson: the board is not covered by one.
    const int levelIndex = bench::LevelNumber(stage.level);
    stage.levelIndex = levelIndex;
    stage.session.Boot([levelIndex](StandardAssets::SaveData& save) {
        save.level = std::max(1, levelIndex - 1);
        save.privacyPolicyAccepted = true;
        for (bool StandardAssets::SaveData::*seen :
             {&StandardAssets::SaveData::tutChainedShelf, &StandardAssets::SaveData::tutHiddenShelf,
              &StandardAssets::SaveData::tutHiddenStickman, &StandardAssets::SaveData::tutIcedStickman,
              &StandardAssets::SaveData::tutChainedStickman, &StandardAssets::SaveData::tutBlue,
              &StandardAssets::SaveData::tutYellow, &StandardAssets::SaveData::tutPurple,
              &StandardAssets::SaveData::tutPink, &StandardAssets::SaveData::tutBrown}) {
            save.*seen = true;
        }
    });
    if (!stage.session.RunUntilPlayable(30)) {
        stage.error = "the game scene never became playable";
        return stage;
    }
    // Past the opening tweens, and every text and mesh uploaded once.
    for (int i = 0; i < 120; ++i) stage.session.Step();
    stage.window->Render();
    stage.window->WaitForGpu();
    return stage;
}

// Fragments that passed the depth test in drawn frames, over the screen's pixels: a frame is
// drawn with every passing fragment adding one to the stencil (in all its parts, or in one), then
// full-screen passes add 1/255 of red wherever the stencil holds at least k, for k up to
// kMaxLayers.
struct Fragments {
    double total = 0;
    double parts[static_cast<int>(engine::sdl::FramePass::kCount)] = {};
};

Fragments FragmentsPerScreenPixel(engine::sdl::SdlWindow& window) {
    constexpr int kMaxLayers = 32;
    static const char* kVertex =
        "#version 300 es\n"
        "void main() {\n"
        "  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
        "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
        "}\n";
    static const char* kFragment =
        "#version 300 es\n"
        "precision mediump float;\n"
        "out vec4 color;\n"
        "void main() { color = vec4(1.0 / 255.0, 0.0, 0.0, 0.0); }\n";
    auto compile = [](GLenum kind, const char* source) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    const int w = window.widthPixels(), h = window.heightPixels();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);

    // -1 counts every part of the frame; otherwise only that FramePass.
    auto count = [&](int only) {
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, only < 0 ? GL_INCR : GL_KEEP);
        window.ObservePasses({only < 0 ? nullptr
                                       : +[](engine::sdl::FramePass pass, void* target) {
                                             glStencilOp(GL_KEEP, GL_KEEP,
                                                         static_cast<int>(pass) == *static_cast<int*>(target)
                                                             ? GL_INCR
                                                             : GL_KEEP);
                                         },
                              &only});
        window.Draw();
        window.ObservePasses({});

        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilMask(0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glUseProgram(program);
        glBindVertexArray(vertexArray);
        for (int k = 1; k <= kMaxLayers; ++k) {
            glStencilFunc(GL_LEQUAL, k, 0xFF);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        double fragments = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) fragments += pixels[i];
        glBindVertexArray(0);
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return fragments / (static_cast<double>(w) * static_cast<double>(h));
    };
    Fragments result;
    for (int pass = 0; pass < static_cast<int>(engine::sdl::FramePass::kCount); ++pass)
        result.parts[pass] = count(pass);
    result.total = count(-1);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
    return result;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_RenderFullestLevel(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.error.empty() || stage.window == nullptr) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    engine::sdl::SdlWindow& window = *stage.window;
    std::chrono::steady_clock::duration step{}, draw{};
    std::uint64_t allocationsBefore = allocations.load();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        stage.session.Step();
        auto t1 = std::chrono::steady_clock::now();
        window.Draw();
        window.Present();
        window.WaitForGpu();
        auto t2 = std::chrono::steady_clock::now();
        step += t1 - t0;
        draw += t2 - t1;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocationsPerFrame"] =
        static_cast<double>(allocations.load() - allocationsBefore) / frames;
    // The whole frame is the Time column; these are its two parts.
    state.counters["stepMs"] = Milliseconds(step) / frames;
    state.counters["drawPresentGpuMs"] = Milliseconds(draw) / frames;
    state.counters["drawCalls"] = window.drawCallsLastFrame();
    state.counters["levelPieces"] = stage.pieces;
    // The whole frame's, then each part's (they add up to the whole).
    Fragments fragments = FragmentsPerScreenPixel(window);
    state.counters["fragmentsPerPixel"] = fragments.total;
    const char* parts[] = {"opaque",      "outlines",       "contactShadows",
                           "transparent", "worldParticles", "screenUi"};
    static_assert(std::size(parts) == std::size(Fragments{}.parts));
    for (std::size_t i = 0; i < std::size(parts); ++i)
        state.counters[std::string("fragments.") + parts[i]] = fragments.parts[i];
    if (const char* shot = std::getenv("SHELF_BENCH_SCREENSHOT"))
        window.SavePng(shot);
    state.SetLabel(stage.level.filename().string() + " on " + window.rendererName() +
                   "; limits: fragmentsPerPixel <= 1.25, allocationsPerFrame 0");
    PeakMemory(state);
}
BENCHMARK(BM_RenderFullestLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The program's own loop on a board at rest: step, present what changed, sleep to the next frame.
void BM_IdleBoardShareOfACore(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.error.empty() || stage.window == nullptr) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    engine::sdl::SdlWindow& window = *stage.window;
    auto cpu = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    double cpuBefore = cpu();
    auto wallBefore = std::chrono::steady_clock::now();
    for (auto _ : state) {
        stage.session.Step();
        window.Render();
        window.PaceFrame();
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    state.counters["coreShare"] = wall > 0 ? (cpu() - cpuBefore) / wall : 0;
    state.SetLabel("60 Hz; limit: coreShare <= 0.10");
}
BENCHMARK(BM_IdleBoardShareOfACore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(180);

// The fullest level's winning script played through in the window, every frame drawn: the text
// cache's largest size and how many text rasters it made (praise and labels popping in). Runs
// last: it replaces the booted game with its own session.
void BM_FullestLevelPlayedInTheWindow(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.error.empty() || stage.window == nullptr) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    engine::sdl::SdlWindow& window = *stage.window;
    std::size_t largest = 0;
    std::uint64_t rasterisedBefore = window.textsRasterised();
    std::string result;
    for (auto _ : state) {
        GameSession::ResetProcess();
        GameSession session;
        SessionOptions options;
        options.assets = Root() / "assets";
        options.dataDir = std::filesystem::temp_directory_path() / "shelfcrew-bench-render-play";
        std::filesystem::remove_all(*options.dataDir);
        if (std::string error = session.Prepare(options); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        session.afterFrame = [&] {
            window.Render();
            largest = std::max(largest, window.textCacheBytes());
        };
        std::ostringstream out, err;
        Driver driver(session, out, err);
        std::ifstream script(Root() / "tests" / "levels" /
                             ("level_" + std::to_string(stage.levelIndex) + ".txt"));
        driver.Run(script);
        result = out.str() + err.str();
    }
    state.counters["textCacheMB"] = static_cast<double>(largest) / (1024.0 * 1024.0);
    state.counters["textsRasterised"] = static_cast<double>(window.textsRasterised() - rasterisedBefore);
    state.SetLabel(result.find("\"result\":\"win\"") != std::string::npos
                       ? "won; limit: textCacheMB a few"
                       : "the script did not win: " + result.substr(0, 300));
}
BENCHMARK(BM_FullestLevelPlayedInTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

#else

void BM_RenderFullestLevel(benchmark::State& state) {
    for (auto _ : state) {
    }
    state.SkipWithError("built without the window backend (link shelf_sdl, define SHELF_HAS_WINDOW)");
}
BENCHMARK(BM_RenderFullestLevel);

#endif

}  // namespace

BENCHMARK_MAIN();
