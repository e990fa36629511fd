// Taking back a move: after every kind of tap the board an undo builds is the one the state showed
// before the tap, and it plays on as that board did; the free undo, then the paid ones; each
// refusal with its text; an undo asked while the board moves; the price in the settings.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/driver/Driver.h"
#include "app/driver/Recorder.h"
#include "board/FeedbackScript.h"
#include "board/GameManager.h"
#include "board/UndoHistory.h"
#include "data/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Text.h"
#include "framework/SA.h"
#include "tests/fixtures/TempDir.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;

namespace {

using Sets = std::vector<std::pair<std::string, std::string>>;

// Past the first level's guided lesson, with every lesson already seen so none covers the bar.
Sets Playing(Sets more = {}) {
    // The level must stay the first entry, because UndoShippedLevels erases the first one to let
    // its script choose the level. The caller's extras are appended after the defaults.
    Sets sets = {{"level", "3"},
                 {"tutChainedShelf", "true"},
                 {"tutHiddenShelf", "true"},
                 {"tutHiddenStickman", "true"},
                 {"tutIcedStickman", "true"},
                 {"tutChainedStickman", "true"},
                 {"tutBlue", "true"},
                 {"tutYellow", "true"},
                 {"tutPurple", "true"},
                 {"tutPink", "true"},
                 {"tutBrown", "true"}};
    sets.insert(sets.end(), more.begin(), more.end());
    return sets;
}

// A state line without what runs on regardless (time, the music's fade) and what was logged
// since the line before.
nlohmann::json Board(const std::string& line) {
    nlohmann::json s = nlohmann::json::parse(line);
    // Erasing a key that is absent does nothing. What stays is compared in full, including coins
    // and the refusal text, so a test in which those may change has to erase or overwrite them
    // itself.
    for (const char* key : {"time", "music", "log", "sounds", "haptics", "events"}) s.erase(key);
    return s;
}

// Without a feedback script this is an empty string, so a comparison with an expected text fails
// instead of crashing.
std::string ShownRefusal() {
    return FeedbackScript::Instance != nullptr ? FeedbackScript::Instance->ShownRefusal() : "";
}

// A history or label that is absent also gives an empty string, which matches neither "FREE" nor a
// number.
std::string PriceShown() {
    UndoHistory* history = UndoHistory::instance.get();
    return history != nullptr && history->txt_price != nullptr ? history->txt_price->text : "";
}

struct UndoCase {
    const char* name;
    const char* level;
    /// Extra save-record members.
    Sets sets;
    /// Lines played (each settled) before the move.
    std::vector<std::string> before;
    /// The move taken back.
    std::string move;
};

class UndoEveryMove : public ::testing::TestWithParam<UndoCase> {};

// Three boards are kept apart: the one before the move, the one after it, and the one the undo
// gives. The undo must equal the first, and repeating the move must equal the second, which
// catches state that looks right but plays on differently.
TEST_P(UndoEveryMove, ReturnsTheBoardBeforeItAndPlaysOnAlike) {
    const UndoCase& c = GetParam();
    TestGame game({.levelFile = c.level, .set = Playing(c.sets)});
    for (const std::string& line : c.before) {
        game.Do(line);
        game.Settle();
    }
    const nlohmann::json before = Board(game.State());
    game.Do(c.move);
    game.Settle();
    const nlohmann::json after = Board(game.State());
    // Guards the checks below: if the move did nothing, an undo that did nothing would pass as
    // well.
    ASSERT_NE(after, before) << "the move changed nothing";
    game.Do("undo");
    game.Settle();
    // The coins are part of this comparison, which works because the first undo of a level is
    // free. In BoughtSlot the balance goes from 60 to 10 with the purchase and must be back at 60
    // here.
    EXPECT_EQ(Board(game.State()), before) << "before the move:\n" << before.dump();
    EXPECT_TRUE(game.LogContains("UNDO: free"));
    // The same move again leads where it led the first time.
    game.Do(c.move);
    game.Settle();
    EXPECT_EQ(Board(game.State()), after) << "after the move:\n" << after.dump();
    EXPECT_TRUE(game.driverErrors().empty()) << game.driverErrors();
}

// Each case aims at one effect that an undo has to reverse. The earlier lines only bring the board
// to the right point, and cases that buy a slot start with 60 coins to cover its price of 50.
// Names become test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Moves, UndoEveryMove,
    ::testing::Values(
        UndoCase{"WalkToASlot", "shelf_column.json", {}, {}, "tap 1 0"},
        UndoCase{"CollectionAndAHiddenStickmanRevealed", "undo_holding.json", {}, {}, "tap 0 0"},
        UndoCase{"CascadeBesideAStickmanHoldingItems", "undo_holding.json", {}, {"tap 0 0"}, "tap 1 0"},
        UndoCase{"ChainedPair", "pair_right.json", {}, {}, "tap 1 0"},
        UndoCase{"ChainedPairBehindTheFront", "chained_pair.json", {}, {"tap 0 0"}, "tap 1 0"},
        UndoCase{"BoughtSlot", "needs_fifth_slot.json", {{"coins", "60"}}, {}, "tap-slot 4"},
        UndoCase{"TheTapThatLeftOnlyTheSlotToBuy",
                 "needs_fifth_slot.json",
                 {{"coins", "60"}},
                 {"tap 0 0", "tap 0 0", "tap 0 0"},
                 "tap 0 0"},
        UndoCase{"BoughtSlotTheHintPointedAt",
                 "needs_fifth_slot.json",
                 {{"coins", "60"}},
                 {"tap 0 0", "tap 0 0", "tap 0 0", "tap 0 0"},
                 "tap-slot 4"},
        UndoCase{
            "TapAfterABoughtSlot", "needs_fifth_slot.json", {{"coins", "60"}}, {"tap-slot 4"}, "tap 0 0"},
        UndoCase{"IceCountedDown", "refusals.json", {}, {}, "tap 0 0"},
        UndoCase{"IceCountedDownOnAStickmanThatStepsForward", "ice_step.json", {}, {}, "tap 0 0"},
        UndoCase{"ShelfEmptiedAndItsColumnMovedUp", "shelf_column.json", {}, {}, "tap 0 0"},
        UndoCase{"ShelfChainsCounted", "shelf_chains.json", {}, {}, "tap 2 0"},
        UndoCase{"GlassBrokenOnTheWayForward", "glass_chain.json", {{"shelfGlass", "true"}}, {}, "tap 0 0"},
        UndoCase{"CoveredShelfRevealed", "shelf_covers.json", {}, {}, "tap 0 0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShippedUndo {
    int number;
    /// Extra save-record members: the looks that build the board differently.
    Sets sets;
};

// GoogleTest finds this function through the type's namespace, so both must stay in the same one.
// Without it, a failure would print the raw bytes of the struct.
void PrintTo(const ShippedUndo& c, std::ostream* os) {
    *os << "level " << c.number;
}

class UndoShippedLevels : public ::testing::TestWithParam<ShippedUndo> {};

// Each tap of the level's winning script but the last is taken back and made again: the undo
// returns the board before it, the tap again leads where it led, and the level is still won.
TEST_P(UndoShippedLevels, EveryTapTakenBackAndMadeAgainStillWins) {
    const ShippedUndo& c = GetParam();
    std::ifstream in(TestGame::SourceDir() / "tests" / "levels" /
                     ("level_" + std::to_string(c.number) + ".txt"));
    // Reports the level number when its script cannot be opened, as the path is not printed.
    ASSERT_TRUE(in) << c.number;
    Sets sets;
    std::vector<std::string> moves;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string command, member, value;
        words >> command >> member >> value;
        // Only settings and moves are taken from the script; its other lines are skipped, since
        // the test settles the board itself after each move. A move is kept as the whole line so
        // that it can be played again unchanged.
        if (command == "set")
            sets.emplace_back(member, value);
        else if (command == "tap" || command == "tap-slot")
            moves.push_back(line);
    }
    ASSERT_FALSE(moves.empty());
    // From the second one on, each undo costs coins, and a long script takes back dozens of moves.
    // The balance is large so that none of them is refused for lack of money.
    sets.emplace_back("coins", "100000");
    sets.insert(sets.end(), c.sets.begin(), c.sets.end());
    Sets all = Playing(sets);
    // Relies on Playing putting its level first. The script's own level line is among the
    // remaining entries.
    all.erase(all.begin());  // the script's own level
    TestGame game({.set = all});
    game.Settle();
    // The last move is left out because it wins the level, and an undo is refused after that.
    // Writing i + 1 < size also avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < moves.size(); ++i) {
        nlohmann::json before = Board(game.State());
        game.Do(moves[i]);
        game.Settle();
        nlohmann::json after = Board(game.State());
        game.Do("undo");
        game.Settle();
        nlohmann::json undone = Board(game.State());
        // Paid undos lower the balance; the rest is as it was.
        before.erase("coins");
        // All boards must lose the key, or the comparison would fail on it being present on one
        // side only.
        after.erase("coins");
        undone.erase("coins");
        // Stops at the first difference, because the moves that follow would start from a wrong
        // board and fail for no reason of their own.
        ASSERT_EQ(undone, before) << "after undoing " << moves[i] << " (tap " << i << ")";
        game.Do(moves[i]);
        game.Settle();
        nlohmann::json again = Board(game.State());
        again.erase("coins");
        ASSERT_EQ(again, after) << "after making " << moves[i] << " (tap " << i << ") again";
    }
    // The winning move is made once, on a board that has been through an undo and a repeat of
    // every move before it.
    game.Do(moves.back());
    game.Settle();
    EXPECT_EQ(nlohmann::json::parse(game.State())["result"], "win");
    EXPECT_TRUE(game.driverErrors().empty()) << game.driverErrors();
}

// Gives 40 cases: the 30 levels from 5 to 150 in steps of 5, and the 10 multiples of 15 among them
// a second time with other looks.
std::vector<ShippedUndo> EveryFifthLevel() {
    std::vector<ShippedUndo> levels;
    for (int n = 5; n <= 150; n += 5) {
        levels.push_back({n, {}});
        // With the looks that change the shelves' panes, the carts and the walks.
        if (n % 15 == 0)
            levels.push_back({n, {{"shelfGlass", "true"}, {"cartType", "2"}, {"directlyToSlot", "false"}}});
    }
    return levels;
}

INSTANTIATE_TEST_SUITE_P(Levels, UndoShippedLevels, ::testing::ValuesIn(EveryFifthLevel()),
                         [](const ::testing::TestParamInfo<ShippedUndo>& info) {
                             // The suffix keeps the names unique, as GoogleTest requires: level 15
                             // appears as both Level15 and Level15_looks.
                             return "Level" + std::to_string(info.param.number) +
                                    (info.param.sets.empty() ? "" : "_looks");
                         });

// With 25 coins the undos run as follows: the first is free and leaves 25, the second leaves 15,
// the third leaves 5, and the fourth is refused because 5 is less than 10.
TEST(UndoPrice, TheFirstIsFreeThenEachCostsItsPriceUntilTheCoinsRunOut) {
    TestGame game({.levelFile = "shelf_column.json", .set = Playing({{"coins", "25"}})});
    EXPECT_EQ(PriceShown(), "FREE");
    // Each round ends on the board it began with, so the same tap is valid again in the next one.
    auto walkAndUndo = [&] {
        game.Tap(1, 0);
        game.Settle();
        game.Do("undo");
        game.Settle();
    };
    walkAndUndo();
    EXPECT_EQ(SA::SaveData.coins, 25);
    EXPECT_EQ(PriceShown(), "10");
    walkAndUndo();
    EXPECT_EQ(SA::SaveData.coins, 15);
    EXPECT_TRUE(game.LogContains("UNDO: 10 coins"));
    walkAndUndo();
    EXPECT_EQ(SA::SaveData.coins, 5);
    game.MarkLog();
    game.Tap(1, 0);
    game.Settle();
    game.Do("undo");
    // The text is read right after the command, before the board is settled.
    EXPECT_EQ(ShownRefusal(), "10 coins needed");
    EXPECT_TRUE(game.LogContains("NOT ENOUGH COINS!"));
    game.Settle();
    EXPECT_EQ(SA::SaveData.coins, 5);
    const nlohmann::json state = nlohmann::json::parse(game.State());
    // The walked stickman still stands in the first slot, so the refusal came before anything was
    // changed.
    EXPECT_FALSE(state["slots"][0]["stickman"].is_null()) << "the refused undo took nothing back";
}

// The balance goes 70, then 20 after the slot is bought for 50. The free undo of the tap leaves
// 20. The paid undo of the purchase takes 10 and gives back 50, so 60 remain, and buying again
// leaves 10.
TEST(UndoPrice, AnUndoneSlotIsLockedAgainWithItsPriceBackAndAPaidUndoStaysPaid) {
    TestGame game({.levelFile = "needs_fifth_slot.json", .set = Playing({{"coins", "70"}})});
    const nlohmann::json start = Board(game.State());
    game.TapSlot(4);
    game.Settle();
    EXPECT_EQ(SA::SaveData.coins, 20);
    game.Tap(0, 0);
    game.Settle();
    game.Do("undo");  // the free one: the tap
    game.Settle();
    EXPECT_EQ(SA::SaveData.coins, 20);
    game.Do("undo");  // a paid one: the purchase
    game.Settle();
    EXPECT_EQ(SA::SaveData.coins, 60);
    nlohmann::json now = Board(game.State());
    EXPECT_FALSE(now["slots"][4]["active"].get<bool>());
    // The paid undo leaves the balance 10 short of the start, so the coins are made equal by hand
    // and the rest must match exactly.
    now["coins"] = start["coins"];
    EXPECT_EQ(now, start);
    // The slot is bought again as the first time.
    game.TapSlot(4);
    game.Settle();
    EXPECT_EQ(SA::SaveData.coins, 10);
    EXPECT_TRUE(nlohmann::json::parse(game.State())["slots"][4]["active"].get<bool>());
}

TEST(UndoPrice, IsReportedToAnalyticsWithItsCost) {
    TestGame game({.levelFile = "shelf_column.json", .set = Playing({{"coins", "30"}})});
    game.Tap(1, 0);
    game.Settle();
    // Read only to use up the events of the start and the tap, so that the next report holds just
    // the one for the undo.
    game.State();
    game.Do("undo");
    game.Settle();
    const nlohmann::json events = nlohmann::json::parse(game.State())["events"];
    ASSERT_EQ(events.size(), 1u) << events.dump();
    EXPECT_EQ(events[0]["event"], "move_undone");
    EXPECT_EQ(events[0]["cost"], 0);
    // The saved level is 3 and the event says 4: analytics gets the number one above the saved
    // one.
    EXPECT_EQ(events[0]["level"], 4);
}

struct Refused {
    const char* name;
    const char* level;
    /// Lines played (each settled) before the undo.
    std::vector<std::string> before;
    // The text shown to the player, which is worded differently from the line expected in the log
    // below.
    const char* text;
    const char* line;
};

class UndoRefusals : public ::testing::TestWithParam<Refused> {};

TEST_P(UndoRefusals, ShowTheirReasonWithTheRefusalSound) {
    const Refused& r = GetParam();
    TestGame game({.levelFile = r.level, .set = Playing()});
    for (const std::string& line : r.before) {
        game.Do(line);
        game.Settle();
    }
    // In the Lost case no line has been played, so the level must already be lost as it stands at
    // the start.
    const nlohmann::json before = Board(game.State());
    game.MarkLog();
    // The button's own handler: once the level is decided the bar may be gone already.
    ASSERT_NE(UndoHistory::instance, nullptr);
    UndoHistory::instance->Undo();
    EXPECT_EQ(ShownRefusal(), r.text);
    EXPECT_TRUE(game.LogContains(r.line));
    const nlohmann::json state = nlohmann::json::parse(game.State());
    EXPECT_NE(state["sounds"].dump().find("refusal"), std::string::npos) << state["sounds"].dump();
    nlohmann::json after = Board(game.State());
    // The refusal text is the one thing a refused undo may change on the board, so it is taken out
    // of both sides.
    after.erase("refusal");
    nlohmann::json was = before;
    was.erase("refusal");
    EXPECT_EQ(after, was);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, UndoRefusals,
    ::testing::Values(
        Refused{"NothingTapped", "shelf_column.json", {}, "Nothing to undo!", "NOTHING TO UNDO!"},
        Refused{"Won", "single.json", {"tap 0 0"}, "Level over!", "LEVEL IS OVER!"},
        Refused{"Lost", "dead_start.json", {}, "Level over!", "LEVEL IS OVER!"}),
    [](const auto& info) { return std::string(info.param.name); });

// An undo asked during a walk is put off, not dropped. Until it has run, taps are turned away; if
// one got through, it would change the board that is about to be replaced.
TEST(UndoWhileMoving, WaitsForTheBoardToSettleHoldingTaps) {
    TestGame game({.levelFile = "shelf_column.json", .set = Playing()});
    const nlohmann::json before = Board(game.State());
    game.Tap(0, 0);
    game.Frames(2);
    game.Do("undo");
    ASSERT_NE(UndoHistory::instance, nullptr);
    EXPECT_TRUE(UndoHistory::instance->Waiting());
    game.Tap(2, 0);  // held: the orange stickman stays where it is
    EXPECT_TRUE(game.LogContains("CAN'T CLICK - GAMEMANAGER!"));
    game.Settle();
    EXPECT_FALSE(UndoHistory::instance->Waiting());
    EXPECT_EQ(Board(game.State()), before);
    // The tap refused a moment ago now works, which shows that the hold on taps ends together with
    // the undo.
    game.Tap(2, 0);
    EXPECT_FALSE(nlohmann::json::parse(game.State())["slots"][0]["stickman"].is_null());
}

// A step in the history reaches from one settled board to the next. The second and third taps
// overlap, so one undo takes back both, and the next one takes back the first tap alone.
TEST(UndoWhileMoving, ATapMadeBeforeTheBoardSettledGoesBackWithTheOneBeforeIt) {
    TestGame game({.levelFile = "close_up.json", .set = Playing({{"coins", "20"}})});
    nlohmann::json start = Board(game.State());
    game.Tap(2, 0);
    game.Settle();
    const nlohmann::json afterFirst = Board(game.State());
    game.Tap(0, 0);
    game.Frames(3);
    game.Tap(2, 0);  // while the red stickman still walks
    game.Settle();
    // The level must still be open, or the undos below would be refused.
    ASSERT_EQ(nlohmann::json::parse(game.State())["result"], "none");
    game.Do("undo");
    game.Settle();
    EXPECT_EQ(Board(game.State()), afterFirst);
    game.Do("undo");
    game.Settle();
    // The start had 20 coins; the first undo was free and the second took 10.
    start["coins"] = 10;  // the second undo is paid
    EXPECT_EQ(Board(game.State()), start);
}

// The undo is asked while the winning move is still running, so it can be judged only when the
// board settles, and by then the level is over. Being refused must also clear the waiting state
// and let taps through again, or later input would stay blocked.
TEST(UndoWhileMoving, AnUndoStillWaitingWhenTheLevelIsWonIsRefused) {
    TestGame game({.levelFile = "single.json", .set = Playing()});
    game.Tap(0, 0);
    game.Frames(2);
    game.Do("undo");
    ASSERT_TRUE(UndoHistory::instance->Waiting());
    game.Settle();
    EXPECT_FALSE(UndoHistory::instance->Waiting());
    EXPECT_TRUE(game.LogContains("LEVEL IS OVER!"));
    EXPECT_TRUE(GameManager::canClick);
    EXPECT_EQ(nlohmann::json::parse(game.State())["result"], "win");
}

TEST(UndoThenPlay, ReachesTheWin) {
    TestGame game({.levelFile = "shelf_column.json", .set = Playing({{"coins", "40"}})});
    game.Tap(1, 0);
    game.Settle();
    game.Do("undo");
    game.Settle();
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}}) {
        game.Tap(x, y);
        game.Settle();
    }
    const nlohmann::json state = nlohmann::json::parse(game.State());
    EXPECT_EQ(state["result"], "win") << state.dump();
    // The win's reward on the balance the undo left.
    EXPECT_EQ(SA::SaveData.coins, 45);
}

TEST(UndoButton, APressIsRecordedAsAnUndoLineThatReplays) {
    std::ostringstream script;
    std::string played;
    {
        TestGame game({.levelFile = "shelf_column.json", .set = Playing()});
        Recorder recorder(script);
        recorder.Start();
        // Presses as a finger would: down for 3 frames, then up, then 200 frames for the result to
        // play out before the next press. Each frame is wrapped in the recorder's two calls,
        // because the recorder has to see both sides of it.
        auto press = [&](float sx, float sy) {
            engine::Input::QueuePointer(engine::PointerEvent::Type::Down, {sx, sy});
            for (int i = 0; i < 3; ++i) {
                recorder.BeforeFrame();
                game.Frames(1);
                recorder.AfterFrame();
            }
            engine::Input::QueuePointer(engine::PointerEvent::Type::Up, {sx, sy});
            for (int i = 0; i < 200; ++i) {
                recorder.BeforeFrame();
                game.Frames(1);
                recorder.AfterFrame();
            }
        };
        float sx = 0, sy = 0;
        ASSERT_TRUE(Driver::StickmanScreenPoint(1, 0, &sx, &sy));
        press(sx, sy);
        ASSERT_TRUE(Driver::UiScreenPoint("btn_undo", &sx, &sy));
        press(sx, sy);
        recorder.Finish();
        // The report is taken while the first game still exists, as the replay runs after this
        // block has ended.
        played = game.State();
        EXPECT_TRUE(game.LogContains("UNDO: free"));
    }
    const std::string text = script.str();
    // The newlines on both sides demand a line of its own. The press must be written as the
    // command, not as a click on the button, which the next check rules out.
    EXPECT_NE(text.find("\nundo\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("btn_undo"), std::string::npos) << text;
    // This game is not started here and gets no settings, so the recorded lines alone must start
    // it and bring it to the same board.
    TestGame replay({.levelFile = "shelf_column.json", .boot = false});
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) replay.Do(line);
    EXPECT_TRUE(replay.LogContains("UNDO: free"));
    EXPECT_EQ(Board(replay.State()), Board(played));
}

TEST(UndoButton, IsHiddenDuringTheFirstLevelsGuidedLesson) {
    TestGame game({.set = {{"level", "0"}}});
    game.Frames(2);
    ASSERT_NE(UndoHistory::instance, nullptr);
    ASSERT_NE(UndoHistory::instance->button, nullptr);
    EXPECT_FALSE(UndoHistory::instance->button->activeSelf());
    TestGame later({.levelFile = "shelf_column.json", .set = Playing()});
    later.Frames(2);
    // The instance is looked up again because it now has to be the one of the second game.
    EXPECT_TRUE(UndoHistory::instance->button->activeInHierarchy());
}

TEST(UndoSettings, ThePriceIsReadAndANegativeOneStopsTheLoad) {
    std::ifstream in(TestGame::SourceDir() / "assets" / "GameSettings.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    std::string error;
    TempDir dir;
    // The shipped settings go through a temporary copy, so the same document can be spoiled below
    // without touching the real file.
    auto shipped = GameSettings::Load(dir.Write("GameSettings.json", doc.dump()), &error);
    ASSERT_TRUE(shipped) << error;
    // Compared with the document and not with a fixed number, so a new price passes here. The
    // UndoPrice tests do have the price of 10 written into them.
    EXPECT_EQ(shipped->undoCost, doc.at("undoCost").get<int>());
    doc["undoCost"] = -5;
    const auto file = dir.Write("GameSettings.json", doc.dump());
    EXPECT_FALSE(GameSettings::Load(file, &error));
    // Searching backwards from position 0 finds only a match at the very start, so this checks
    // that the message begins with the file's path.
    EXPECT_EQ(error.rfind(file.string(), 0), 0u) << error;
    EXPECT_NE(error.find("undoCost: must be 0 or more"), std::string::npos) << error;
}

}  // namespace
