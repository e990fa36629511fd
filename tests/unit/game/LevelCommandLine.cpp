// The level command: what each subcommand writes, and bad input refused with a message and exit
// code 2.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>

#include "data/LevelLoader.h"
#include "data/LevelValidator.h"
#include "engine/core/Resources.h"
#include "level/authoring/LevelCommand.h"
#include "level/authoring/LevelNotation.h"
#include "tests/fixtures/TempDir.h"
#include "tests/support/TestGame.h"

namespace {

// What one run leaves behind. The two streams are kept apart so a test can tell the command's
// product, on `out`, from its messages, on `err`.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Runs the level command inside the test process. The resource root is shared by the whole
// process, so each test notes it at the start and puts it back at the end; otherwise a root set by
// one test would still hold in the next.
class LevelCommandLine : public ::testing::Test {
protected:
    void SetUp() override { previousRoot_ = engine::Resources::root(); }
    void TearDown() override { engine::Resources::SetRoot(previousRoot_); }

    static std::string Assets() { return (TestGame::SourceDir() / "assets").string(); }
    static std::string Fixture(const std::string& name) {
        return TestGame::Fixture("levels/" + name).string();
    }

    /// Runs the command on the shipped assets (given right after the command word).
    static Outcome Run(std::vector<std::string> args) {
        // {"solve", "--level", "2"} becomes {"solve", "--assets", <dir>, "--level", "2"}. An empty
        // list is passed on as it is: it has no command word to insert after, and the case of no
        // command at all needs it empty.
        if (!args.empty())
            args.insert(args.begin() + 1, {"--assets", Assets()});
        std::ostringstream out, err;
        const int code = LevelCommand::Run(args, out, err);
        return {code, out.str(), err.str()};
    }

    static const ItemDatas& Catalog() {
        // Loaded on the first call and shared by all later ones. The result is unwrapped without a
        // check, so the shipped catalogue has to load for these tests to run at all.
        static const ItemDatas catalog =
            std::move(*ItemDatas::LoadFromFile(TestGame::SourceDir() / "assets" / "ItemDatas.json").catalog);
        return catalog;
    }

    static LevelScript Load(const std::string& text) {
        auto level = LevelLoader::Parse(text, "output", Catalog());
        // A fatal ASSERT cannot be used in a function that returns a value, so a level that fails
        // to parse is recorded as a failure and an empty script is returned in its place.
        EXPECT_TRUE(level.level) << level.error;
        return level.level ? *level.level : LevelScript{};
    }

    // Each test gets its own fixture object and therefore its own directory, so equal file names
    // in different tests do not collide.
    TempDir dir_;
    std::filesystem::path previousRoot_;
};

TEST_F(LevelCommandLine, GeneratesABalancedLevelFromGoals) {
    const Outcome a = Run({"generate", "--goals", "RED,RED,BLUE,GREEN", "--top-width", "3", "--bottom-width",
                           "2", "--difficulty", "Hard", "--seed", "4"});
    ASSERT_EQ(a.code, 0) << a.err;
    const LevelScript level = Load(a.out);
    EXPECT_EQ(ValidateLevel(level), "");
    EXPECT_EQ(level.levelDifficulty, Difficulties::Hard);
    // Fatal, because the next check reads the fourth entry.
    ASSERT_EQ(level.stages[0].bottomList.size(), 4u);
    // With a bottom width of 2, entry 3 falls in column 3 % 2 = 1 and row 3 / 2 = 1.
    EXPECT_EQ(level.stages[0].bottomList[3].coor, engine::Vector2Int(1, 1)) << "two stickmen per row";
    EXPECT_EQ(Run({"generate", "--goals", "RED,RED,BLUE,GREEN", "--top-width", "3", "--bottom-width", "2",
                   "--difficulty", "Hard", "--seed", "4"})
                  .out,
              a.out)
        << "a seed gives the same level again";
}

TEST_F(LevelCommandLine, GeneratesFromTheGeneratorFieldsOfALevelFile) {
    // The file holds only the generator's fields, with no shelves or stickmen, so whatever the
    // result contains was generated.
    const auto file = dir_.Write("recipe.json", R"({"stages": [{"topWidth": 2, "bottomWidth": 2,
        "itemBased": true, "items": ["Apple", "Pear", "Grapes"]}]})");
    const Outcome made =
        Run({"generate", file.string(), "--seed", "1", "--out", (dir_ / "made.json").string()});
    ASSERT_EQ(made.code, 0) << made.err;
    // With --out the level goes to the file, and standard output has to stay empty.
    EXPECT_EQ(made.out, "");
    // The written file is read back by a separate run, which shows that it is complete and loads
    // as a level.
    const Outcome valid = Run({"validate", (dir_ / "made.json").string()});
    EXPECT_EQ(valid.code, 0) << valid.err;
    EXPECT_EQ(valid.out, (dir_ / "made.json").string() + ": ok\n");
}

TEST_F(LevelCommandLine, ChangeItemRecoloursAndLogsTheCounts) {
    // One shelf of three apples goes with the red stickman and one of three pears with the green
    // one, so the level is balanced before the change.
    const auto file = dir_.Write("level.json", R"({"stages": [{"topWidth": 2, "bottomWidth": 2,
        "topList": [{"coor": {"x": 0, "y": 0}, "items": ["Apple", "Apple", "Apple"]},
                    {"coor": {"x": 1, "y": 0}, "items": ["Pear", "Pear", "Pear"]}],
        "bottomList": [{"coor": {"x": 0, "y": 0}, "color": "RED"}, {"coor": {"x": 1, "y": 0}, "color": "GREEN"}]}]})");
    const Outcome changed = Run({"change-item", file.string(), "--from", "Apple", "--to", "Grapes"});
    ASSERT_EQ(changed.code, 0) << changed.err;
    // Three items and one stickman were changed. The counts go to the error stream, which leaves
    // the output as pure level JSON for the parse below.
    EXPECT_EQ(changed.err.substr(0, 4), "3\n1\n");
    const LevelScript level = Load(changed.out);
    // The stickman has to follow the item's new colour. If only the shelf changed, three purple
    // items would face a red stickman and the level would no longer balance.
    EXPECT_EQ(level.stages[0].bottomList[0].color, Colors::PURPLE);
    EXPECT_EQ(ValidateLevel(level), "");
}

TEST_F(LevelCommandLine, ValidateReportsAsTheGameDoes) {
    // Goes over the shipped levels, so this also fails when one of them stops being valid.
    const Outcome all = Run({"validate", "--all"});
    EXPECT_EQ(all.code, 0) << all.err;
    // Two apples for one red stickman, where the balanced level in the test above has three items
    // for each. The file itself is well formed, so the loader accepts it and the validator is what
    // objects.
    const auto unbalanced = dir_.Write("unbalanced.json", R"({"stages": [{"topWidth": 1, "bottomWidth": 1,
        "topList": [{"coor": {"x": 0, "y": 0}, "items": ["Apple", "Apple"]}],
        "bottomList": [{"coor": {"x": 0, "y": 0}, "color": "RED"}]}]})");
    const Outcome bad = Run({"validate", unbalanced.string()});
    EXPECT_EQ(bad.code, 2);
    auto level = LevelLoader::LoadFile(unbalanced, Catalog());
    // The expected text is built from the validator's own answer, so the command has to repeat it
    // word for word behind the path.
    EXPECT_EQ(bad.err, "error: " + unbalanced.string() + ": " + ValidateLevel(*level.level) + "\n");
}

TEST_F(LevelCommandLine, SolvePrintsAScriptForTheDriver) {
    const Outcome solved = Run({"solve", "--level", "2"});
    ASSERT_EQ(solved.code, 0) << solved.err;
    std::istringstream lines(solved.out);
    std::string first, second, third;
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    // rfind with position 0 tests for a prefix: it can only match at the very start of the line.
    EXPECT_EQ(first.rfind("# Level 2:", 0), 0u);
    EXPECT_EQ(second, "set privacyPolicyAccepted true");
    // The script's setting is one lower than the number on the command line: --level 2 becomes
    // level 1.
    EXPECT_EQ(third, "set level 1");
    // The newline in front asks for a line that begins with the word, and the space after it keeps
    // "tap-slot" from matching.
    EXPECT_NE(solved.out.find("\ntap "), std::string::npos);
}

TEST_F(LevelCommandLine, SolveTellsALevelThatNeedsTheFifthSlot) {
    const Outcome without = Run({"solve", Fixture("needs_fifth_slot.json")});
    // Code 1 means the command ran and its answer is no; code 2 is kept for bad input.
    EXPECT_EQ(without.code, 1);
    EXPECT_NE(without.err.find("cannot be won without buying the fifth slot"), std::string::npos)
        << without.err;
    const Outcome with = Run({"solve", Fixture("needs_fifth_slot.json"), "--buy"});
    ASSERT_EQ(with.code, 0) << with.err;
    // The coins have to come directly before the tap that spends them. Slots count from 0, so slot
    // 4 is the fifth.
    EXPECT_NE(with.out.find("set coins 50\ntap-slot 4\n"), std::string::npos) << with.out;
}

TEST_F(LevelCommandLine, RateWritesOneLinePerLevel) {
    // Uses the level that the test above shows can only be won by buying, hence --buy.
    const Outcome rated =
        Run({"rate", Fixture("needs_fifth_slot.json"), "--buy", "--playouts", "20", "--taps"});
    ASSERT_EQ(rated.code, 0) << rated.err;
    EXPECT_NE(rated.out.find("1/1"), std::string::npos) << rated.out;
    EXPECT_NE(rated.out.find("    tap 0 0 can win"), std::string::npos) << rated.out;
}

TEST_F(LevelCommandLine, ShowAndComposeRoundTrip) {
    const Outcome shown = Run({"show", "--level", "30"});
    ASSERT_EQ(shown.code, 0) << shown.err;
    const auto board = dir_.Write("board.txt", shown.out);
    const Outcome composed = Run({"compose", board.string(), "--out", (dir_ / "composed.json").string()});
    ASSERT_EQ(composed.code, 0) << composed.err;
    // Level to text, text to level and back to text: whatever `show` prints has to survive
    // `compose`, or the two texts differ.
    EXPECT_EQ(Run({"show", (dir_ / "composed.json").string()}).out, shown.out);
}

TEST_F(LevelCommandLine, ComposeReadsOnlyARegularFile) {
    const auto fifo = dir_ / "board.fifo";
    // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
    // does here. The command has to look at the kind of file first, or this test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Outcome outcome = Run({"compose", fifo.string()});
    EXPECT_EQ(outcome.code, 2);
    EXPECT_EQ(outcome.err, "error: " + fifo.string() + ": is not a regular file\n");
}

// One command line and a piece of the message it should give. The search bounds further down use
// the same type, so the expected exit code belongs to the test and not to the case.
struct BadInput {
    const char* name;
    // Words may be placeholders, FIXTURE:<name> or BOARD, which the test bodies replace with real
    // paths before the run.
    std::vector<std::string> args;
    std::string message;
};

/// `count` goals of one colour, "RED,RED,...".
std::string Goals(int count) {
    // The list starts with one goal and the loop adds count - 1 more, so Goals(3) is
    // "RED,RED,RED".
    std::string list = "RED";
    for (int i = 1; i < count; ++i) list += ",RED";
    return list;
}

// Takes WithParamInterface and not TestWithParam, because the latter brings its own Test base and
// the fixture already has one.
class LevelCommandBadInput : public LevelCommandLine, public ::testing::WithParamInterface<BadInput> {};

TEST_P(LevelCommandBadInput, IsRefusedWithExitCode2) {
    std::vector<std::string> args;
    for (const std::string& a : GetParam().args) {
        std::string word = a;
        // The cases are listed outside the class, where the protected Fixture() cannot be called,
        // so they carry a marker that is resolved here. The 8 is the length of "FIXTURE:".
        if (auto at = word.find("FIXTURE:"); at != std::string::npos)
            word = Fixture(word.substr(at + 8));
        args.push_back(word);
    }
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.code, 2);
    EXPECT_NE(outcome.err.find(GetParam().message), std::string::npos) << outcome.err;
}

// The stage limits are tried before and after generating. 600 goals exceed 512 and are refused as
// "the level to generate"; 450 pass that check, and the shelves made from them are refused as "the
// generated level". With a bottom width of 0 the 17 stickmen stand in one row, so the last has x =
// 16, one past the final column, 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCommandBadInput,
    ::testing::Values(
        BadInput{"NoCommand", {}, "error: no command given"},
        BadInput{"UnknownCommand", {"solv"}, "error: unknown command \"solv\""},
        BadInput{"UnknownOption", {"solve", "--level", "2", "--fast"}, "unknown option --fast for solve"},
        BadInput{"MissingValue", {"rate", "--all", "--playouts"}, "--playouts needs a value"},
        BadInput{"BadNumber",
                 {"generate", "--goals", "RED", "--top-width", "three"},
                 "--top-width takes a whole number"},
        BadInput{"UnknownColour", {"generate", "--goals", "RED,REDD"}, "--goals: unknown colour \"REDD\""},
        BadInput{"UnknownItem", {"generate", "--items", "Apple,Kiwi"}, "--items: unknown item \"Kiwi\""},
        BadInput{"BothModes",
                 {"generate", "--goals", "RED", "--items", "Apple"},
                 "give --goals or --items, not both"},
        BadInput{"NothingToGenerate", {"generate", "--top-width", "2"}, "SELECT GOAL BASED OR ITEM BASED"},
        BadInput{"MissingFile", {"validate", "no/such/level.json"}, "no/such/level.json"},
        BadInput{"BadSet", {"solve", "--level", "2", "--set", "lives=3"}, "--set lives=3"},
        BadInput{"NoLevel", {"solve"}, "solve needs a level file"},
        BadInput{"TwoLevels",
                 {"solve", "FIXTURE:single.json", "FIXTURE:single.json"},
                 "solve takes one level file"},
        BadInput{"ItemNotThere",
                 {"change-item", "FIXTURE:single.json", "--from", "Grapes", "--to", "Apple"},
                 "FROM ITEM COULDN'T FIND"},
        BadInput{"BadBoard", {"compose", "FIXTURE:single.json"}, "line 1: unknown line"},
        BadInput{"SetOutOfRange",
                 {"solve", "--level", "2", "--set", "slotCount=0"},
                 "--set slotCount=0: slotCount takes a whole number from 1 to 8, not \"0\""},
        BadInput{"BadSeconds",
                 {"solve", "--level", "2", "--max-seconds", "soon"},
                 "--max-seconds takes a number of seconds above 0, not \"soon\""},
        BadInput{"ZeroSeconds",
                 {"rate", "--level", "2", "--max-seconds", "0"},
                 "--max-seconds takes a number of seconds above 0"},
        BadInput{"ZeroMemory",
                 {"rate", "--level", "2", "--max-memory", "0"},
                 "--max-memory takes a whole number from 1 to"},
        BadInput{"SetNegative",
                 {"solve", "--level", "2", "--set", "coins=-1"},
                 "--set coins=-1: coins takes a whole number from 0 to 2147483647, not \"-1\""},
        // generate writes only what the game's loader would load, with the loader's messages.
        BadInput{"TopWiderThanAStage",
                 {"generate", "--goals", "RED", "--top-width", "17"},
                 "--top-width takes a whole number from 0 to 16, not \"17\""},
        BadInput{"BottomWiderThanAStage",
                 {"generate", "--goals", "RED", "--bottom-width", "64"},
                 "--bottom-width takes a whole number from 0 to 16, not \"64\""},
        BadInput{
            "MoreGoalsThanAStage",
            {"generate", "--goals", Goals(600), "--top-width", "16", "--bottom-width", "16"},
            "error: the level to generate: stages[0].goals: 600 goals, more than the 512 a stage may have"},
        BadInput{
            "MoreShelvesThanAStage",
            {"generate", "--goals", Goals(450), "--top-width", "16", "--bottom-width", "16", "--seed", "1"},
            "error: the generated level: stages[0].topList: "},
        BadInput{"AStickmanRowWiderThanAStage",
                 {"generate", "--goals", Goals(17), "--top-width", "3", "--bottom-width", "0", "--seed", "1"},
                 "error: the generated level: stages[0].bottomList[16].coor.x: 16 is beyond the 16 columns a "
                 "stage may have"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return info.param.name; });

/// A 64-stickman board from the generator: far too many boards for the bounds below to let through.
class LevelSearchBounds : public LevelCommandLine, public ::testing::WithParamInterface<BadInput> {
protected:
    // Has to be called from a test body, because it writes into the test's own directory. The
    // fixed seed gives the same board in each case.
    std::string Board() {
        std::string goals;
        const char* colours[] = {"RED", "BLUE", "GREEN", "YELLOW", "PURPLE", "ORANGE"};
        // Goes round the six colours: 64 is 10 full rounds and 4 more, so the first four colours
        // get 11 goals and the last two get 10. A comma precedes each goal but the first.
        for (int i = 0; i < 64; ++i) goals += std::string(i ? "," : "") + colours[i % 6];
        const std::string path = (dir_ / "big.json").string();
        const Outcome made = Run({"generate", "--goals", goals, "--top-width", "8", "--bottom-width", "8",
                                  "--seed", "3", "--out", path});
        EXPECT_EQ(made.code, 0) << made.err;
        return path;
    }
};

TEST_P(LevelSearchBounds, StopsWithAReportAndExitCode1) {
    std::vector<std::string> args = GetParam().args;
    // Works on a copy, since the parameter is const, and builds the board only for a case that
    // names it.
    for (std::string& word : args) {
        if (word == "BOARD")
            word = Board();
    }
    const Outcome outcome = Run(args);
    // Running into a bound is an outcome of the search and not bad input, hence 1 and not 2.
    EXPECT_EQ(outcome.code, 1) << outcome.err;
    EXPECT_NE(outcome.err.find(GetParam().message), std::string::npos) << outcome.err;
    // The figures depend on the machine and the moment, so only the fixed words around them are
    // looked for.
    EXPECT_NE(outcome.err.find(" boards searched, depth "), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find(" MB"), std::string::npos) << outcome.err;
}

// Both commands that search are tried against both bounds, each set so low that the search cannot
// finish first. With --playouts 0, `rate` has no playouts to run, which leaves the search to reach
// the bound.
INSTANTIATE_TEST_SUITE_P(
    Bounds, LevelSearchBounds,
    ::testing::Values(BadInput{"RateSeconds",
                               {"rate", "BOARD", "--playouts", "0", "--max-seconds", "0.001"},
                               "stopped at --max-seconds 0.001: "},
                      BadInput{"RateMemory",
                               {"rate", "BOARD", "--playouts", "0", "--max-memory", "1"},
                               "stopped at --max-memory 1: "},
                      // Three slots: the board cannot be won, so the search has to refute every line.
                      BadInput{"SolveSeconds",
                               {"solve", "BOARD", "--set", "slotCount=3", "--max-seconds", "0.001"},
                               "stopped at --max-seconds 0.001: "},
                      BadInput{"SolveMemory",
                               {"solve", "BOARD", "--set", "slotCount=3", "--max-memory", "1"},
                               "stopped at --max-memory 1: "}),
    [](const auto& info) { return info.param.name; });

}  // namespace
