// Plays every shipped level's winning script headless and reports how much faster than real time
// the driver runs, and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/driver/Driver.h"
#include "app/driver/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

// Replays level scripts through the driver and turns the game time they cover into a speed figure.
// The benchmark gathers and sorts the script paths once, then each iteration plays every one in a
// new session and sums the game seconds. Each play first resets process state and empties the data
// folder, so no save carries over from the script before.
std::filesystem::path Root() {
    const char* dir = std::getenv("SHELF_SOURCE_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::current_path();
}

// Game seconds played by one script.
double PlayScript(const std::filesystem::path& script) {
    GameSession::ResetProcess();
    engine::Log::SetEcho(false);
    GameSession session;
    SessionOptions options;
    options.assets = Root() / "assets";
    options.dataDir = std::filesystem::temp_directory_path() / "shelfcrew-bench";
    std::filesystem::remove_all(*options.dataDir);
    // A failed preparation contributes 0 game seconds.
    if (!session.Prepare(options).empty()) return 0;
    std::ostringstream out, err;
    Driver driver(session, out, err);
    std::ifstream in(script);
    driver.Run(in);
    return engine::Time::unscaledTime();
}

void BM_PlayShippedLevels(benchmark::State& state) {
    std::vector<std::filesystem::path> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(Root() / "tests" / "levels")) {
        if (entry.path().extension() == ".txt") scripts.push_back(entry.path());
    }
    std::sort(scripts.begin(), scripts.end());
    double gameSeconds = 0;
    for (auto _ : state) {
        // Cleared on each pass, so after the loop it holds one pass, not the sum.
        gameSeconds = 0;
        for (const auto& s : scripts) gameSeconds += PlayScript(s);
    }
    state.counters["levels"] = static_cast<double>(scripts.size());
    state.counters["gameSeconds"] = gameSeconds;
    // kIsRate divides by the time of the whole run, hence the multiplication: 3 passes of 600 game
    // seconds in 2 s give 900.
    state.counters["realTimeFactor"] =
        benchmark::Counter(gameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux.
    state.counters["peakMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PlayShippedLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
