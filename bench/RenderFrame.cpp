// Draws the fullest shipped level in the window at 1080x1920 and reports milliseconds per frame,
// draw calls per frame and the process's peak memory. Runs without a display: SDL's offscreen
// driver with Mesa's software rasteriser (SDL_VIDEODRIVER=offscreen, LIBGL_ALWAYS_SOFTWARE=1
// unless set otherwise). Built as a stub that reports an error when the window backend is not
// linked in (SHELF_HAS_WINDOW undefined). SHELF_BENCH_SCREENSHOT=FILE keeps a PNG of the frame.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#ifdef SHELF_HAS_WINDOW
#include "app/driver/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "framework/SaveData.h"
#endif

namespace {

#ifdef SHELF_HAS_WINDOW

std::filesystem::path Root() {
    const char* dir = std::getenv("SHELF_SOURCE_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::current_path();
}

// The shipped level with the most stickmen, shelves and items over all its stages.
std::filesystem::path FullestLevel(int* pieces) {
    std::filesystem::path best;
    *pieces = -1;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Root() / "assets" / "Levels", ec)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
        if (level.is_discarded() || !level.contains("stages"))
            continue;
        int count = 0;
        for (const auto& stage : level["stages"]) {
            count += static_cast<int>(stage.value("bottomList", nlohmann::json::array()).size());
            for (const auto& shelf : stage.value("topList", nlohmann::json::array())) {
                count += 1 + static_cast<int>(shelf.value("items", nlohmann::json::array()).size());
            }
        }
        if (count > *pieces) {
            *pieces = count;
            best = entry.path();
        }
    }
    return best;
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
    stage.level = FullestLevel(&stage.pieces);
    if (stage.level.empty()) {
        stage.error = "no level under assets/Levels";
        return stage;
    }
    GameSession::ResetProcess();
    engine::Log::SetEcho(false);
    engine::Resources::SetRoot(Root() / "assets");
    stage.window =
        engine::sdl::SdlWindow::Open({.width = 1080, .height = 1920, .hidden = true}, &stage.error);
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
    int levelIndex = 0;
    std::sscanf(stage.level.filename().string().c_str(), "Level %d", &levelIndex);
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

void BM_RenderFullestLevel(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.error.empty() || stage.window == nullptr) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    engine::sdl::SdlWindow& window = *stage.window;
    for (auto _ : state) {
        window.Render();
        window.WaitForGpu();
    }
    state.counters["drawCalls"] = window.drawCallsLastFrame();
    state.counters["levelPieces"] = stage.pieces;
    if (const char* shot = std::getenv("SHELF_BENCH_SCREENSHOT"))
        window.SavePng(shot);
    state.SetLabel(stage.level.filename().string() + " on " + window.rendererName());
    PeakMemory(state);
}

#else

void BM_RenderFullestLevel(benchmark::State& state) {
    for (auto _ : state) {
    }
    state.SkipWithError("built without the window backend (link shelf_sdl, define SHELF_HAS_WINDOW)");
}

#endif

BENCHMARK(BM_RenderFullestLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
