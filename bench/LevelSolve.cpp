// The level solver on the board model: proving every shipped level winnable, the hardest proof,
// and an exhaustive count of every board a level can reach.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "level/authoring/LevelProof.h"
#include "level/authoring/LevelRating.h"
#include "level/authoring/ShippedLevels.h"

namespace {

std::filesystem::path Root() {
    const char* dir = std::getenv("SHELF_SOURCE_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::current_path();
}

const ShippedLevels& Content() {
    static const ShippedLevels shipped = [] {
        engine::Log::SetEcho(false);
        return ShippedLevels::Load(Root() / "assets");
    }();
    return shipped;
}

LevelProof Proof(int number) {
    const ShippedLevels& s = Content();
    return LevelProof(s.settings, s.levels[static_cast<std::size_t>(number - 1)], number, false);
}

/// The shipped level whose proof searches the most boards.
int Hardest() {
    int hardest = 1;
    std::size_t most = 0;
    for (int n = 1; n <= static_cast<int>(Content().levels.size()); ++n) {
        const std::size_t nodes = Proof(n).Solve().nodes;
        if (nodes > most) {
            most = nodes;
            hardest = n;
        }
    }
    return hardest;
}

void BM_ProveShippedLevels(benchmark::State& state) {
    std::size_t nodes = 0;
    for (auto _ : state) {
        nodes = 0;
        for (int n = 1; n <= static_cast<int>(Content().levels.size()); ++n) nodes += Proof(n).Solve().nodes;
    }
    state.counters["levels"] = static_cast<double>(Content().levels.size());
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["nodes/s"] = benchmark::Counter(
        static_cast<double>(nodes) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProveShippedLevels)->Unit(benchmark::kMillisecond);

void BM_ProveHardestLevel(benchmark::State& state) {
    const int number = Hardest();
    const LevelProof proof = Proof(number);
    std::size_t nodes = 0;
    for (auto _ : state) nodes = proof.Solve().nodes;
    state.counters["level"] = number;
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["nodes/s"] = benchmark::Counter(
        static_cast<double>(nodes) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProveHardestLevel)->Unit(benchmark::kMicrosecond);

/// Every board each shipped level can reach, and whether each still wins: the whole search space.
void BM_ExhaustShippedLevels(benchmark::State& state) {
    std::size_t nodes = 0, boards = 0;
    RatingOptions options;
    options.playouts = 0;
    for (auto _ : state) {
        nodes = boards = 0;
        for (int n = 1; n <= static_cast<int>(Content().levels.size()); ++n) {
            const LevelRating rating = RateLevel(Proof(n).start(), options);
            nodes += rating.nodes;
            boards += rating.boards;
        }
    }
    state.counters["boards"] = static_cast<double>(boards);
    state.counters["nodes/s"] = benchmark::Counter(
        static_cast<double>(nodes) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExhaustShippedLevels)->Unit(benchmark::kMillisecond);

/// A board of `stickmen` stickmen in six colours from the level generator, with a fixed seed.
BoardModel Generated(int stickmen) {
    const ShippedLevels& s = Content();
    engine::Resources::SetRoot(Root() / "assets");
    LevelScript level;
    level.stages.emplace_back();
    LevelScript::StageData& stage = level.stages[0];
    const Colors colours[] = {Colors::RED,    Colors::BLUE,   Colors::GREEN,
                              Colors::YELLOW, Colors::PURPLE, Colors::ORANGE};
    for (int i = 0; i < stickmen; ++i) stage.goals.push_back(colours[i % 6]);
    stage.goalBased = true;
    stage.itemBased = false;
    stage.topWidth = stage.bottomWidth = stickmen <= 8 ? 4 : 8;
    level.rand.Seed(3);
    engine::Random::InitState(3);
    level.GenerateLevel();
    return LevelProof(s.settings, level, 0, false).start();
}

/// The exhaustive count on generated boards of growing size, bounded at a few seconds each (the
/// larger boards reach millions of boards): boards counted per second and table bytes per board.
void BM_RateGeneratedBoard(benchmark::State& state) {
    const BoardModel start = Generated(static_cast<int>(state.range(0)));
    RatingOptions options;
    options.playouts = 0;
    options.maxBoards = 1'000'000'000;
    options.bounds.maxSeconds = 5;
    LevelRating rating;
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        rating = RateLevel(start, options);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["boards"] = static_cast<double>(rating.boards);
    state.counters["complete"] = rating.progress.stop == SearchStop::None ? 1 : 0;
    state.counters["boards/s"] = static_cast<double>(rating.boards) / seconds;
    state.counters["nodes/s"] = static_cast<double>(rating.nodes) / seconds;
    state.counters["bytes/board"] = static_cast<double>(rating.progress.memoryBytes) /
                                    static_cast<double>(std::max<std::size_t>(rating.boards, 1));
}
BENCHMARK(BM_RateGeneratedBoard)
    ->Arg(8)
    ->Arg(16)
    ->Arg(32)
    ->Arg(64)
    ->Arg(128)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
