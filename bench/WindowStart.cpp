// The window's start and memory against the floor, a trivial SDL2 + OpenGL ES 3.0 program that
// clears and swaps (bench/floor/WindowFloor.cpp), both run as fresh processes:
//  - the first presented frame (a preloaded shim notes the first SDL_GL_SwapWindow), and for the
//    game the moment its board takes taps (its script's first state line), less the fixed fades;
//  - the peak memory over a whole level played in the window (the fullest level's script), against
//    the floor that draws: one textured quad with one shader program compiled (--shader; with
//    Mesa's software rasteriser, compiling any shader brings in LLVM's compiler). Beside it, for
//    reference, the floor that only clears, and the drawing floor with its program loaded from the
//    driver's binary as the game loads its own programs on every start after the first.
// It uses the display in force: under Xvfb set SDL_VIDEODRIVER=x11; without one SDL's offscreen
// driver is asked for. Mesa's software rasteriser unless LIBGL_ALWAYS_SOFTWARE says otherwise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>

#include "Spawn.h"

namespace {

// The boot scene's timer (0.25 s), its fade out and the game scene's fade in (0.25 + 0.5 s).
constexpr double kFixedFadesMs = 1000;

void UseSomeDisplay() {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
}

double FirstSwapMs(const bench::ChildRun& run, const std::filesystem::path& file) {
    std::ifstream in(file);
    long long at = 0;
    if (!(in >> at))
        return 0;
    return static_cast<double>(at - run.startNanoseconds) / 1e6;
}

void BM_WindowFirstFrameAndTappableBoard(benchmark::State& state) {
    UseSomeDisplay();
    const std::filesystem::path scratch = bench::ScratchDir("shelfcrew-bench-window");
    std::filesystem::create_directories(scratch);
    const std::filesystem::path script = scratch / "tappable.txt", swap = scratch / "first-swap";
    std::ofstream(script) << "set privacyPolicyAccepted true\nstate\nquit\n";
    const std::vector<std::string> env{std::string("LD_PRELOAD=") + SHELF_FIRST_SWAP,
                                       "SHELF_FIRST_SWAP_FILE=" + swap.string()};
    std::vector<double> floorFirst, gameFirst, tappable;
    for (auto _ : state) {
        std::filesystem::remove_all(scratch / "data");
        std::filesystem::remove(swap);
        bench::ChildRun f = bench::Spawn({SHELF_WINDOW_FLOOR, "--frames", "3"}, env);
        double f1 = FirstSwapMs(f, swap);
        std::filesystem::remove(swap);
        double line = 0;
        bench::ChildRun g =
            bench::Spawn({SHELF_PROGRAM, "--script", script.string(), "--data-dir",
                          (scratch / "data").string(), "--assets", (bench::SourceDir() / "assets").string()},
                         env, &line);
        double g1 = FirstSwapMs(g, swap);
        if (f.exitCode != 0 || g.exitCode != 0 || f1 <= 0 || g1 <= 0 || line <= 0) {
            state.SkipWithError("a window program failed (is there a display?)");
            break;
        }
        floorFirst.push_back(f1);
        gameFirst.push_back(g1);
        tappable.push_back(line * 1000);
        state.SetIterationTime(g1 / 1000);
    }
    std::filesystem::remove_all(scratch);
    double floorMs = bench::Median(floorFirst), gameMs = bench::Median(gameFirst),
           board = bench::Median(tappable);
    state.counters["firstFrameMs"] = gameMs;
    state.counters["floorFirstFrameMs"] = floorMs;
    state.counters["overFloorMs"] = gameMs - floorMs;
    state.counters["tappableMs"] = board;
    state.counters["afterFadesMs"] = board - kFixedFadesMs;
    state.SetLabel("medians; limits: overFloorMs <= 30, afterFadesMs <= 150");
}
BENCHMARK(BM_WindowFirstFrameAndTappableBoard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_WindowPeakMemoryOverALevel(benchmark::State& state) {
    UseSomeDisplay();
    const std::filesystem::path scratch = bench::ScratchDir("shelfcrew-bench-window-memory");
    int pieces = 0;
    const int level = bench::LevelNumber(bench::FullestLevel(&pieces));
    const std::filesystem::path script =
        bench::SourceDir() / "tests" / "levels" / ("level_" + std::to_string(level) + ".txt");
    // The game's own window size, and a phone's full resolution.
    const int width = static_cast<int>(state.range(0));
    const std::string size = std::to_string(width) + "x" + std::to_string(width * 16 / 9);
    // Each run's figures side by side: the game's peak moves by a few tenths of a megabyte from run
    // to run (the driver's threads), so the medians are reported with the spread of the difference.
    std::vector<double> gameMB, floorMB, shaderFloorMB, binaryFloorMB, overMB;
    for (auto _ : state) {
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        const std::string binary = (scratch / "floor-program.bin").string();
        bench::ChildRun f = bench::Spawn({SHELF_WINDOW_FLOOR, "--frames", "120", "--size", size});
        bench::ChildRun s = bench::Spawn({SHELF_WINDOW_FLOOR, "--frames", "120", "--size", size, "--shader"});
        bench::Spawn({SHELF_WINDOW_FLOOR, "--frames", "1", "--size", size, "--shader", "--binary", binary});
        bench::ChildRun b = bench::Spawn(
            {SHELF_WINDOW_FLOOR, "--frames", "120", "--size", size, "--shader", "--binary", binary});
        bench::ChildRun g = bench::Spawn({SHELF_PROGRAM, "--script", script.string(), "--data-dir",
                                          (scratch / "data").string(), "--assets",
                                          (bench::SourceDir() / "assets").string(), "--size", size});
        if (f.exitCode != 0 || s.exitCode != 0 || b.exitCode != 0 || g.exitCode != 0) {
            state.SkipWithError("a window program failed (is there a display?)");
            break;
        }
        gameMB.push_back(g.peakMB);
        floorMB.push_back(f.peakMB);
        shaderFloorMB.push_back(s.peakMB);
        binaryFloorMB.push_back(b.peakMB);
        overMB.push_back(g.peakMB - s.peakMB);
        state.SetIterationTime(g.seconds);
    }
    std::filesystem::remove_all(scratch);
    if (overMB.empty())
        return;
    state.counters["peakMB"] = bench::Median(gameMB);
    state.counters["floorPeakMB"] = bench::Median(shaderFloorMB);
    state.counters["overFloorMB"] = bench::Median(overMB);
    state.counters["overFloorMinMB"] = *std::min_element(overMB.begin(), overMB.end());
    state.counters["overFloorMaxMB"] = *std::max_element(overMB.begin(), overMB.end());
    state.counters["clearFloorPeakMB"] = bench::Median(floorMB);
    state.counters["binaryShaderFloorPeakMB"] = bench::Median(binaryFloorMB);
    state.SetLabel(size + ", level " + std::to_string(level) + " (the fullest) played whole; medians of " +
                   std::to_string(overMB.size()) +
                   " runs; floor: one shader compiled; limit: overFloorMB <= 15");
}
BENCHMARK(BM_WindowPeakMemoryOverALevel)
    ->Arg(540)
    ->Arg(1080)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
