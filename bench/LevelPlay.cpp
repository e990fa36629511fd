// Plays every shipped level's winning script (tests/levels/level_N.txt) headless and reports how
// much faster than real time the driver runs: in one process, and as one process per script,
// start-up included, all on one core, beside the floor of as many starts of a trivial program.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Spawn.h"
#include "app/driver/Driver.h"
#include "app/driver/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

// tests/levels/level_N.txt, the winning scripts, in level order.
std::vector<std::filesystem::path> Scripts() {
    // Keeping the number beside the path sorts by value, so level_2 comes before level_10, which
    // sorting by name would reverse.
    std::vector<std::pair<int, std::filesystem::path>> found;
    for (const auto& entry : std::filesystem::directory_iterator(bench::SourceDir() / "tests" / "levels")) {
        std::string name = entry.path().filename().string();
        if (name.rfind("level_", 0) != 0 || entry.path().extension() != ".txt")
            continue;
        // The 10 is the length of "level_" plus ".txt": "level_12.txt" has 12 characters, so two
        // are taken from position 6, giving "12".
        std::string digits = name.substr(6, name.size() - 10);
        // The test for empty is needed because all_of is true for an empty range, and stoi throws
        // on an empty string.
        if (digits.empty() ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        found.emplace_back(std::stoi(digits), entry.path());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::filesystem::path> scripts;
    for (auto& [n, path] : found) scripts.push_back(path);
    return scripts;
}

// Game seconds played by one script, in this process.
double PlayScript(const std::filesystem::path& script, const std::filesystem::path& data) {
    // The scripts share one process, so each run starts by resetting what the one before it left.
    GameSession::ResetProcess();
    engine::Log::SetEcho(false);
    GameSession session;
    SessionOptions options;
    options.assets = bench::SourceDir() / "assets";
    options.dataDir = data;
    // Removed before Prepare, so that no script starts from the data saved by another.
    std::filesystem::remove_all(data);
    // A session that cannot be prepared adds no game seconds to the total.
    if (!session.Prepare(options).empty())
        return 0;
    std::ostringstream out, err;
    Driver driver(session, out, err);
    std::ifstream in(script);
    driver.Run(in);
    return engine::Time::unscaledTime();
}

double GameSecondsOfAll(const std::vector<std::filesystem::path>& scripts,
                        const std::filesystem::path& data) {
    double seconds = 0;
    for (const auto& s : scripts) seconds += PlayScript(s, data);
    return seconds;
}

void BM_PlayShippedLevels(benchmark::State& state) {
    std::vector<std::filesystem::path> scripts = Scripts();
    std::filesystem::path data = bench::ScratchDir("shelfcrew-bench-play");
    double gameSeconds = 0;
    // Each iteration replaces the total rather than adding to it; the rate below multiplies by the
    // iteration count instead.
    for (auto _ : state) gameSeconds = GameSecondsOfAll(scripts, data);
    std::filesystem::remove_all(data);
    state.counters["levels"] = static_cast<double>(scripts.size());
    state.counters["gameSeconds"] = gameSeconds;
    // kIsRate divides by the measured time: 600 game seconds over 3 iterations in 0.3 seconds
    // would give 6000.
    state.counters["realTimeFactor"] = benchmark::Counter(
        gameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes, hence the division. It is the peak of the whole
    // process so far, not of this benchmark alone.
    state.counters["peakMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PlayShippedLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps this process and its children on the first core it may use.
void PinToOneCore() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // If the mask cannot be read, the process simply stays unpinned.
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return;
    // Searches the allowed mask instead of assuming core 0: where only cores 4 to 7 are allowed,
    // it picks 4. Child processes inherit the mask.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof(one), &one);
            return;
        }
    }
}

void BM_PlayShippedLevelsAsProcesses(benchmark::State& state) {
    std::vector<std::filesystem::path> scripts = Scripts();
    std::filesystem::path data = bench::ScratchDir("shelfcrew-bench-processes");
    // Played once in this process, before the pinning and outside the timing, to learn how much
    // game time the scripts cover.
    const double gameSeconds = GameSecondsOfAll(scripts, data);
    PinToOneCore();
    const std::string assets = (bench::SourceDir() / "assets").string();
    std::vector<double> game, floor;
    double peakMB = 0;
    for (auto _ : state) {
        double gameTotal = 0, floorTotal = 0;
        for (const auto& script : scripts) {
            std::filesystem::remove_all(data);
            // The empty first entry is filled in below with each program in turn, so both get
            // identical arguments.
            std::vector<std::string> args{"",           "--headless",  "--script", script.string(),
                                          "--data-dir", data.string(), "--assets", assets};
            args[0] = SHELF_START_FLOOR;
            floorTotal += bench::Spawn(args).seconds;
            args[0] = SHELF_PROGRAM;
            bench::ChildRun run = bench::Spawn(args);
            if (run.exitCode != 0) {
                state.SkipWithError(("failed: " + script.filename().string()).c_str());
                return;
            }
            gameTotal += run.seconds;
            peakMB = std::max(peakMB, run.peakMB);
        }
        game.push_back(gameTotal);
        floor.push_back(floorTotal);
        // Only the game's processes count as the iteration's time; the floor's total is reported
        // beside it.
        state.SetIterationTime(gameTotal);
    }
    std::filesystem::remove_all(data);
    double seconds = bench::Median(game);
    state.counters["levels"] = static_cast<double>(scripts.size());
    state.counters["gameSeconds"] = gameSeconds;
    // With 600 game seconds and a median of 0.1 seconds this gives 6000; the test avoids dividing
    // by zero.
    state.counters["realTimeFactor"] = seconds > 0 ? gameSeconds / seconds : 0;
    state.counters["floorMs"] = bench::Median(floor) * 1000;
    state.counters["peakMB"] = peakMB;
    state.SetLabel("one core; limit: realTimeFactor >= 5000");
}
BENCHMARK(BM_PlayShippedLevelsAsProcesses)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
