// Headless start to the first state line: `shelfcrew --headless` with a script that only asks
// for the state, against the floor, a C++ program that parses the same command line and prints
// a line (bench/floor/StartFloor.cpp), each timed from its spawn to its first line of output.
// Both run as fresh processes, alternately, so that the
// machine's load hits both alike; the data folder is fresh for every start, in memory. Beside the
// times, the pages each faulted in (instructions and allocations need valgrind: see
// docs/performance.md).
#include <benchmark/benchmark.h>

#include <fstream>

#include "Spawn.h"

namespace {

void BM_HeadlessStartToFirstState(benchmark::State& state) {
    const std::filesystem::path scratch = bench::ScratchDir("shelfcrew-bench-start");
    std::filesystem::create_directories(scratch);
    const std::filesystem::path script = scratch / "first-state.txt";
    std::ofstream(script) << "set privacyPolicyAccepted true\nstate\nquit\n";
    const std::filesystem::path data = scratch / "data";
    auto args = [&](const char* program) {
        return std::vector<std::string>{
            program,      "--headless",  "--script", script.string(),
            "--data-dir", data.string(), "--assets", (bench::SourceDir() / "assets").string()};
    };
    std::vector<double> game, floor, exitGame, exitFloor, gameFaults, floorFaults;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        // Timed to the first line, as the figure is named: what follows it (the game's teardown,
        // the floor's exit) is no part of the start.
        double floorFirst = 0, gameFirst = 0;
        bench::ChildRun f = bench::Spawn(args(SHELF_START_FLOOR), {}, &floorFirst);
        bench::ChildRun g = bench::Spawn(args(SHELF_PROGRAM), {}, &gameFirst);
        if (f.exitCode != 0 || g.exitCode != 0 || floorFirst <= 0 || gameFirst <= 0) {
            state.SkipWithError("a program failed to run or printed no line");
            break;
        }
        floor.push_back(floorFirst);
        game.push_back(gameFirst);
        exitGame.push_back(g.seconds);
        exitFloor.push_back(f.seconds);
        floorFaults.push_back(static_cast<double>(f.pageFaults));
        gameFaults.push_back(static_cast<double>(g.pageFaults));
        state.SetIterationTime(gameFirst);
    }
    std::filesystem::remove_all(scratch);
    double gameMs = bench::Median(game) * 1000, floorMs = bench::Median(floor) * 1000;
    state.counters["gameMs"] = gameMs;
    state.counters["floorMs"] = floorMs;
    state.counters["xFloor"] = floorMs > 0 ? gameMs / floorMs : 0;
    // For reference: to the process's exit, the game's teardown included.
    state.counters["gameExitMs"] = bench::Median(exitGame) * 1000;
    state.counters["floorExitMs"] = bench::Median(exitFloor) * 1000;
    state.counters["gameFaults"] = bench::Median(gameFaults);
    state.counters["floorFaults"] = bench::Median(floorFaults);
    state.SetLabel("medians; limit 2.0x the floor");
}
BENCHMARK(BM_HeadlessStartToFirstState)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
