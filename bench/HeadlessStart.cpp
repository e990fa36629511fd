// Headless start to the first state line: `shelfcrew --headless` with a script that only asks
// for the state, against the floor, a C++ program that parses the same command line and prints
// a line (bench/floor/StartFloor.cpp). Both run as fresh processes, alternately, so that the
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
    std::vector<double> game, floor, gameFaults, floorFaults;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        bench::ChildRun f = bench::Spawn(args(SHELF_START_FLOOR));
        bench::ChildRun g = bench::Spawn(args(SHELF_PROGRAM));
        if (f.exitCode != 0 || g.exitCode != 0) {
            state.SkipWithError("a program failed to run");
            break;
        }
        floor.push_back(f.seconds);
        game.push_back(g.seconds);
        floorFaults.push_back(static_cast<double>(f.pageFaults));
        gameFaults.push_back(static_cast<double>(g.pageFaults));
        state.SetIterationTime(g.seconds);
    }
    std::filesystem::remove_all(scratch);
    double gameMs = bench::Median(game) * 1000, floorMs = bench::Median(floor) * 1000;
    state.counters["gameMs"] = gameMs;
    state.counters["floorMs"] = floorMs;
    state.counters["xFloor"] = floorMs > 0 ? gameMs / floorMs : 0;
    state.counters["gameFaults"] = bench::Median(gameFaults);
    state.counters["floorFaults"] = bench::Median(floorFaults);
    state.SetLabel("medians; limit 2.0x the floor");
}
BENCHMARK(BM_HeadlessStartToFirstState)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
