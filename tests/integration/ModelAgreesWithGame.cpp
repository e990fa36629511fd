// The board model predicts the game: random taps played through the headless game and through the
// model give the same settled boards, the same results and the same board events in the same
// frames, on every shipped level and on random boards with every obstacle and look switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>
#include "board/GameManager.h"
#include "data/GameContent.h"
#include "data/LevelLoader.h"
#include "data/LevelValidator.h"
#include "data/LevelWriter.h"
#include "framework/SA.h"
#include "level/authoring/LevelSolver.h"
#include "level/authoring/ModelRulesOf.h"
#include "tests/support/ModelState.h"
#include "tests/support/TestGame.h"

namespace {

using nlohmann::json;

std::string MoveText(const ModelMove& move) {
    if (move.kind == ModelMove::Kind::BuySlot)
        return "tap-slot " + std::to_string(move.x);
    return "tap " + std::to_string(move.x) + " " + std::to_string(move.y);
}

/// The move that lets a stickman take the most items at once (deeper games than random taps).
ModelMove Greedy(const BoardModel& model, const std::vector<ModelMove>& moves) {
    ModelMove best = moves.front();
    int most = -1;
    for (const ModelMove& move : moves) {
        if (move.kind != ModelMove::Kind::Tap)
            continue;
        for (int i : model.Grid()) {
            const ModelStickman& m = model.stickmen()[static_cast<std::size_t>(i)];
            if (m.x == move.x && m.y == move.y && model.ReachableItems(i) > most) {
                most = model.ReachableItems(i);
                best = move;
            }
        }
    }
    return best;
}

/// The board events of one side, kept while it plays a move; the level's start and finish are
/// the game's alone.
struct EventLog final : BoardEventSink {
    std::vector<BoardEvent> events;
    void Emit(const BoardEvent& e) override {
        if (e.kind != BoardEventKind::LevelStarted && e.kind != BoardEventKind::LevelFinished &&
            e.kind != BoardEventKind::LevelBuilt)
            events.push_back(e);
    }
};

/// Listens to the game's board for as long as it lives.
struct GameEvents {
    GameEvents() {
        subscription.Listen([this](const BoardEvent& e) { log.Emit(e); });
    }
    EventLog log;
    BoardSubscription subscription;
};

/// The first event where the two runs of one move part, "" when none: kinds and subjects, and
/// frames counted from the move's first event.
std::string FirstDifference(const std::vector<BoardEvent>& game, const std::vector<BoardEvent>& model) {
    const std::int32_t start = game.empty() ? 0 : game.front().frame;
    const std::size_t n = std::max(game.size(), model.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= game.size())
            return "the game has no event " + std::to_string(i) +
                   "; the model: " + BoardEvents::Describe(model[i]);
        BoardEvent g = game[i];
        g.frame -= start;
        if (i >= model.size())
            return "the model has no event " + std::to_string(i) + "; the game: " + BoardEvents::Describe(g);
        if (!g.SameAs(model[i]) || g.frame != model[i].frame) {
            return "event " + std::to_string(i) + ": the game " + BoardEvents::Describe(g) + ", the model " +
                   BoardEvents::Describe(model[i]);
        }
    }
    return "";
}

/// Plays moves on both until the level is decided, from `line` while it lasts, then random and
/// greedy ones; every failure names the moves so far.
void PlayAlongside(TestGame& game, BoardModel model, std::uint64_t seed, std::vector<ModelMove> line = {},
                   int maxMoves = 60) {
    std::mt19937_64 random(seed);
    std::string played;
    GameEvents gameEvents;
    EventLog modelEvents;
    auto compare = [&](const char* when) {
        const json state = json::parse(game.State());
        ASSERT_EQ(state.at("movingStickmen").get<int>(), 0) << when;
        const std::string difference = BoardDifference(GameBoardState(state), ModelState(model));
        ASSERT_EQ(difference, "") << when << " after: " << played;
    };
    compare("at the start");
    for (int n = 0; n < maxMoves && model.result() == ModelResult::None; ++n) {
        std::vector<ModelMove> moves = model.Moves();
        // Now and then a tap the rules refuse (on a stickman, on the locked slot the coins cannot
        // pay for): the model must leave the board as the game does.
        if (random() % 5 == 0) {
            for (int i : model.Grid()) {
                const ModelStickman& m = model.stickmen()[static_cast<std::size_t>(i)];
                if (!model.CanTap(m.x, m.y)) {
                    moves.push_back({ModelMove::Kind::Tap, m.x, m.y});
                    break;
                }
            }
            const std::vector<ModelSlot>& slots = model.slots();
            for (std::size_t i = 0; i < slots.size(); ++i) {
                if (!slots[i].active && slots[i].cost > model.coins())
                    moves.push_back({ModelMove::Kind::BuySlot, static_cast<std::int8_t>(i), 0});
            }
        }
        if (moves.empty())
            break;
        ModelMove move = random() % 2 == 0 ? Greedy(model, moves) : moves[random() % moves.size()];
        if (static_cast<std::size_t>(n) < line.size())
            move = line[static_cast<std::size_t>(n)];
        played += MoveText(move) + "; ";
        gameEvents.log.events.clear();
        modelEvents.events.clear();
        game.MarkLog();
        game.Do(MoveText(move));
        game.Settle();
        model.Apply(move, &modelEvents);
        // A tap that an element of the interface drawn over the stickman takes never reaches the
        // board; both still run the end check.
        std::vector<BoardEvent>& predicted = modelEvents.events;
        if (game.LogContains("CAN'T CLICK - UI!") && !predicted.empty() &&
            predicted.front().kind == BoardEventKind::Refused) {
            predicted.erase(predicted.begin());
        }
        ASSERT_EQ(FirstDifference(gameEvents.log.events, predicted), "") << "after: " << played;
        compare("after a move");
        if (::testing::Test::HasFatalFailure())
            return;
    }
    if (!line.empty()) {
        EXPECT_EQ(model.result(), ModelResult::Win) << "the winning line: " << played;
    }
}

ModelRules RulesOfTheGame() {
    return ModelRulesOf(GameContent::settings, StandardAssets::SA::SaveData);
}

class ShippedLevelAgrees : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelAgrees, OnRandomTaps) {
    const int number = GetParam();
    for (std::uint64_t run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        TestGame game({.set = {{"level", std::to_string(number - 1)}, {"coins", run == 2 ? "50" : "0"}}});
        auto level = LevelLoader::LoadLevelByNumber(GameContent::assetsDir, number, GameContent::catalog);
        ASSERT_TRUE(level.level) << level.error;
        const BoardModel start =
            BoardModel::FromLevel(*level.level, RulesOfTheGame(), StandardAssets::SA::SaveData.coins);
        // The first run follows a winning line all the way.
        std::vector<ModelMove> line;
        if (run == 0)
            line = LevelSolver::Solve(start, {.allowBuy = true, .bounds = {}}).moves;
        PlayAlongside(game, start, static_cast<std::uint64_t>(number) * 97 + run, line);
        if (HasFatalFailure())
            return;
    }
}

std::vector<int> ShippedLevels() {
    std::vector<int> numbers;
    const int count = LevelLoader::CountLevelFiles(TestGame::SourceDir() / "assets");
    for (int n = 1; n <= count; ++n) numbers.push_back(n);
    return numbers;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelAgrees, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

/// Boards that end early: dead from the first frame, or waiting on the coins for the locked slot.
struct Fixture {
    const char* file;
    int coins;
};
class FixtureAgrees : public ::testing::TestWithParam<Fixture> {};

TEST_P(FixtureAgrees, OnRandomTaps) {
    for (int level : {0, 3}) {
        SCOPED_TRACE("level index " + std::to_string(level));
        TestGame game(
            {.levelFile = GetParam().file,
             .set = {{"level", std::to_string(level)}, {"coins", std::to_string(GetParam().coins)}}});
        auto loaded = LevelLoader::LoadFile(TestGame::Fixture(std::string("levels/") + GetParam().file),
                                            GameContent::catalog);
        ASSERT_TRUE(loaded.level) << loaded.error;
        PlayAlongside(game, BoardModel::FromLevel(*loaded.level, RulesOfTheGame(), GetParam().coins),
                      static_cast<std::uint64_t>(level) + 1);
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(EndingEarly, FixtureAgrees,
                         ::testing::Values(Fixture{"dead_start.json", 0}, Fixture{"dead_start.json", 50},
                                           Fixture{"full_row.json", 0}, Fixture{"full_row.json", 50},
                                           Fixture{"iced_front.json", 0}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '_');
                             return name + "Coins" + std::to_string(info.param.coins);
                         });

/// Random boards in batches, each board with its own look switches.
class RandomBoardAgrees : public ::testing::TestWithParam<int> {};

TEST_P(RandomBoardAgrees, OnRandomTaps) {
    auto catalog = ItemDatas::LoadFromFile(TestGame::SourceDir() / "assets" / "ItemDatas.json");
    ASSERT_TRUE(catalog.catalog);
    // Its own folder: the test game clears folders named like TempDir's.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("shelfcrew-boards-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    std::filesystem::create_directories(dir);
    struct Cleanup {
        std::filesystem::path path;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } cleanup{dir};
    for (int k = 0; k < 25; ++k) {
        const std::uint64_t seed =
            static_cast<std::uint64_t>(GetParam()) * 1000 + static_cast<std::uint64_t>(k);
        SCOPED_TRACE("board seed " + std::to_string(seed));
        const LevelScript level = RandomBoard(seed, *catalog.catalog);
        ASSERT_EQ(ValidateLevel(level), "");
        const std::filesystem::path file = dir / ("board_" + std::to_string(seed) + ".json");
        std::ofstream(file) << LevelWriter::ToJson(level);
        std::mt19937_64 random(seed);
        TestGameOptions options{.levelFile = file.string()};
        options.set = {{"level", std::to_string(random() % 4 == 0 ? 0 : 1 + random() % 30)},
                       {"coins", random() % 3 == 0 ? "60" : "0"},
                       {"shelfGlass", random() % 2 == 0 ? "true" : "false"},
                       {"directlyToSlot", random() % 4 == 0 ? "false" : "true"},
                       {"shelfSize", std::to_string(random() % 3)},
                       {"slotCount", std::to_string(4 + random() % 2)}};
        TestGame game(options);
        auto loaded = LevelLoader::LoadFile(file, GameContent::catalog);
        ASSERT_TRUE(loaded.level) << loaded.error;
        PlayAlongside(
            game, BoardModel::FromLevel(*loaded.level, RulesOfTheGame(), StandardAssets::SA::SaveData.coins),
            seed);
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Batches, RandomBoardAgrees, ::testing::Range(1, 13));

}  // namespace
