// Reading level assets: defaults for absent fields, every field when present, the messages of
// broken assets, level file names and counting the level files.
#include <gtest/gtest.h>

#include <string>

#include "data/LevelLoader.h"
#include "data/LevelWriter.h"
#include "tests/fixtures/TempDir.h"

namespace {

// The catalog is built once, on the first call, and the same object is returned afterwards. The
// tests compare item templates by address, so the loader and the expectations must look names up
// in one catalog. Kiwi, Nope and Aple are left out on purpose by the cases that need an unknown
// item.
const ItemDatas& Catalog() {
    static const ItemDatas catalog{{
        {"Apple", Colors::RED, 0, 1},
        {"Cherry", Colors::RED, 0, 1},
        {"Lemon", Colors::YELLOW, 0, 1},
        {"Grapes", Colors::PURPLE, 0, 1},
    }};
    return catalog;
}

// Each value here differs from what the defaults test expects for the same field: widths 3 and 2
// against 2 and 1, VeryHard against Normal, true against false. A field that the loader skipped
// would therefore show up as its default. Note that "chain" is a flag on a shelf but the name of a
// direction on a stickman.
const char* const kEveryField = R"({
  "levelDifficulty": "VeryHard", "topEditor": true, "bottomEditor": true,
  "stages": [ { "topWidth": 3, "bottomWidth": 2,
                "goalBased": true, "goals": ["RED", "PURPLE"], "itemBased": true, "items": ["Cherry", "Grapes"],
                "fromItem": "Apple", "toItem": "Cherry",
                "topList":    [ { "coor": {"x": 2, "y": 1}, "chain": true, "hidden": true,
                                  "items": ["Apple", "Apple", "Cherry"] } ],
                "bottomList": [ { "coor": {"x": 1, "y": 3}, "color": "DARKGREEN",
                                  "hidden": true, "ice": true, "chain": "LEFT" } ] } ] })";

}  // namespace

// This goes through LoadFile and a fixture on disk, while the next tests hand text straight to
// Parse. SHELF_SOURCE_DIR must expand to a string literal, since it is joined to the path by
// literal concatenation.
TEST(LevelDataLoader, AbsentFieldsTakeTheirDefaults) {
    LevelLoader::Result loaded =
        LevelLoader::LoadFile(SHELF_SOURCE_DIR "/tests/fixtures/levels/defaults_filled_in.json", Catalog());
    // A failed load leaves the level empty and the reason in the error. The assertion has to end
    // the test here, because the next line dereferences the level.
    ASSERT_TRUE(loaded.level) << loaded.error;
    const LevelScript& level = *loaded.level;
    EXPECT_EQ(level.levelDifficulty, Difficulties::Normal);
    EXPECT_FALSE(level.topEditor);
    EXPECT_FALSE(level.bottomEditor);
    // The size is asserted, not just expected, because stages[0] and stages[1] are indexed below.
    ASSERT_EQ(level.stages.size(), 2u);

    const LevelScript::StageData& stage = level.stages[0];
    EXPECT_EQ(stage.topWidth, 2);
    EXPECT_EQ(stage.bottomWidth, 1);
    EXPECT_FALSE(stage.goalBased);
    EXPECT_TRUE(stage.goals.empty());
    EXPECT_FALSE(stage.itemBased);
    EXPECT_TRUE(stage.items.empty());
    EXPECT_EQ(stage.fromItem, nullptr);
    EXPECT_EQ(stage.toItem, nullptr);

    ASSERT_EQ(stage.topList.size(), 2u);
    const ItemData* apple = Catalog().Find("Apple");
    // One comparison covers the cell, both flags and the items in order. The items are pointers,
    // so equality means the very templates of the catalog and not merely equal names.
    EXPECT_EQ(stage.topList[0], (ShelfData{{1, 0}, false, false, {apple, apple, apple}}));
    EXPECT_EQ(stage.topList[1], (ShelfData{{0, 0}, false, false, {Catalog().Find("Lemon")}}));
    ASSERT_EQ(stage.bottomList.size(), 2u);
    EXPECT_EQ(stage.bottomList[0], (ClickableData{{0, 0}, Colors::RED, false, false, ChainDirection::NONE}));
    EXPECT_EQ(stage.bottomList[1],
              (ClickableData{{0, 1}, Colors::YELLOW, false, true, ChainDirection::NONE}));

    // A stage read from the file must equal one built in code with no arguments. This ties the
    // loader's defaults to the member defaults of StageData, so changing one side alone fails
    // here.
    EXPECT_EQ(level.stages[1], LevelScript::StageData{});
}

// The second argument of Parse is only a name for messages; no file called "Level 1.json" has to
// exist.
TEST(LevelDataLoader, ReadsEveryFieldWhenPresent) {
    LevelLoader::Result loaded = LevelLoader::Parse(kEveryField, "Level 1.json", Catalog());
    ASSERT_TRUE(loaded.level) << loaded.error;
    const LevelScript& level = *loaded.level;
    const ItemDatas& c = Catalog();
    EXPECT_EQ(level.levelDifficulty, Difficulties::VeryHard);
    EXPECT_TRUE(level.topEditor);
    EXPECT_TRUE(level.bottomEditor);
    ASSERT_EQ(level.stages.size(), 1u);
    const LevelScript::StageData& stage = level.stages[0];
    EXPECT_EQ(stage.topWidth, 3);
    EXPECT_EQ(stage.bottomWidth, 2);
    EXPECT_TRUE(stage.goalBased);
    EXPECT_EQ(stage.goals, (std::vector<Colors>{Colors::RED, Colors::PURPLE}));
    EXPECT_TRUE(stage.itemBased);
    EXPECT_EQ(stage.items, (std::vector<const ItemData*>{c.Find("Cherry"), c.Find("Grapes")}));
    EXPECT_EQ(stage.fromItem, c.Find("Apple"));
    EXPECT_EQ(stage.toItem, c.Find("Cherry"));
    ASSERT_EQ(stage.topList.size(), 1u);
    EXPECT_EQ(stage.topList[0],
              (ShelfData{{2, 1}, true, true, {c.Find("Apple"), c.Find("Apple"), c.Find("Cherry")}}));
    ASSERT_EQ(stage.bottomList.size(), 1u);
    EXPECT_EQ(stage.bottomList[0],
              (ClickableData{{1, 3}, Colors::DARKGREEN, true, true, ChainDirection::LEFT}));
}

// Null is accepted for a replacement template and reads the same as an absent field, whereas null
// inside an items array is refused by the ItemAsNull case below. Reading "toItem" from the same
// object shows that the null does not end the reading of the stage.
TEST(LevelDataLoader, NullStandsForNoTemplate) {
    LevelLoader::Result loaded = LevelLoader::Parse(R"({"stages": [{"fromItem": null, "toItem": "Lemon"}]})",
                                                    "Level 1.json", Catalog());
    ASSERT_TRUE(loaded.level) << loaded.error;
    EXPECT_EQ(loaded.level->stages[0].fromItem, nullptr);
    EXPECT_EQ(loaded.level->stages[0].toItem, Catalog().Find("Lemon"));
}

// The writer and the loader are checked against each other: text to level, level to text, and back
// to a level that must equal the first. A field added to the loader but not to the writer is
// caught only if kEveryField gives it a value other than its default.
TEST(LevelDataLoader, WrittenLevelsReadBackEqual) {
    LevelLoader::Result original = LevelLoader::Parse(kEveryField, "Level 1.json", Catalog());
    ASSERT_TRUE(original.level) << original.error;
    const std::string text = LevelWriter::ToJson(*original.level);
    LevelLoader::Result again = LevelLoader::Parse(text, "written.json", Catalog());
    ASSERT_TRUE(again.level) << again.error << "\n" << text;
    EXPECT_EQ(*again.level, *original.level);

    // The other extreme is a level with nothing set, whose written form must still be accepted by
    // the loader and give back a default level.
    LevelLoader::Result empty =
        LevelLoader::Parse(LevelWriter::ToJson(LevelScript{}), "empty.json", Catalog());
    ASSERT_TRUE(empty.level) << empty.error;
    EXPECT_EQ(*empty.level, LevelScript{});
}

// One row of the table of broken assets. The label becomes part of the test's name, so it has to
// be unique within the table and made of letters and digits.
struct BrokenLevel {
    const char* label;
    const char* json;
    const char* message;  // the message after "assets/Levels/Level 3.json: "
};

class LevelDataBrokenAsset : public ::testing::TestWithParam<BrokenLevel> {};

// The file name is given as a path that need not exist, and it must come back unchanged at the
// front of the error, ahead of the path to the field.
TEST_P(LevelDataBrokenAsset, NamesTheFileAndTheField) {
    LevelLoader::Result loaded = LevelLoader::Parse(GetParam().json, "assets/Levels/Level 3.json", Catalog());
    EXPECT_FALSE(loaded.level);
    const std::string expected = std::string("assets/Levels/Level 3.json: ") + GetParam().message;
    // Only the beginning of the error is compared, because the malformed JSON rows leave out the
    // parser's own wording that follows the colon. If the error is shorter than expected, substr
    // returns what there is and the comparison fails without throwing.
    EXPECT_EQ(loaded.error.substr(0, expected.size()), expected) << loaded.error;
}

// Indexes in the messages count from 0, and empty objects are put in front to prove that the
// position is tracked: "REDD" sits in the third stickman, hence bottomList[2]. Numbers are not
// converted silently: 2.5 is no integer, 1 is no flag, and 3000000000 exceeds the 32-bit maximum
// of 2147483647. A name in the wrong case, such as "topwidth", is an unknown field and not an
// absent one, so a typing slip cannot turn into a default.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDataBrokenAsset,
    ::testing::Values(
        BrokenLevel{"UnknownColour", R"({"stages": [{"bottomList": [{}, {}, {"color": "REDD"}]}]})",
                    "stages[0].bottomList[2].color: unknown colour \"REDD\""},
        BrokenLevel{"UnknownDifficulty", R"({"levelDifficulty": "Easy"})",
                    "levelDifficulty: unknown difficulty \"Easy\""},
        BrokenLevel{"UnknownChainDirection", R"({"stages": [{"bottomList": [{"chain": "UP"}]}]})",
                    "stages[0].bottomList[0].chain: unknown chain direction \"UP\""},
        BrokenLevel{"UnknownShelfItem",
                    R"({"stages": [{"topList": [{}, {"items": ["Apple", "Apple", "Aple"]}]}]})",
                    "stages[0].topList[1].items[2]: unknown item \"Aple\""},
        BrokenLevel{"UnknownGeneratorItem", R"({"stages": [{}, {"items": ["Kiwi"]}]})",
                    "stages[1].items[0]: unknown item \"Kiwi\""},
        BrokenLevel{"UnknownReplacementItem", R"({"stages": [{"fromItem": "Nope"}]})",
                    "stages[0].fromItem: unknown item \"Nope\""},
        BrokenLevel{"UnknownGoalColour", R"({"stages": [{"goals": ["RED", "TEAL"]}]})",
                    "stages[0].goals[1]: unknown colour \"TEAL\""},
        BrokenLevel{"GoalAsNumber", R"({"stages": [{"goals": ["RED", 5]}]})",
                    "stages[0].goals[1]: expected a string, found the integer 5"},
        BrokenLevel{"ItemAsNull", R"({"stages": [{"topList": [{"items": [null]}]}]})",
                    "stages[0].topList[0].items[0]: expected a string, found null"},
        BrokenLevel{"WidthAsText", R"({"stages": [{"topWidth": "3"}]})",
                    "stages[0].topWidth: expected an integer, found a string"},
        BrokenLevel{"WidthWithFraction", R"({"stages": [{"topWidth": 2.5}]})",
                    "stages[0].topWidth: expected an integer, found the number 2.5"},
        BrokenLevel{"WidthBeyondThirtyTwoBits", R"({"stages": [{"bottomWidth": 3000000000}]})",
                    "stages[0].bottomWidth: 3000000000 is outside the 32-bit integer range"},
        BrokenLevel{"CoordinateBeyondThirtyTwoBits",
                    R"({"stages": [{"bottomList": [{"coor": {"x": -3000000000}}]}]})",
                    "stages[0].bottomList[0].coor.x: -3000000000 is outside the 32-bit integer range"},
        BrokenLevel{"FlagAsNumber", R"({"stages": [{"topList": [{"hidden": 1}]}]})",
                    "stages[0].topList[0].hidden: expected true or false, found the integer 1"},
        BrokenLevel{"EditorFlagAsText", R"({"topEditor": "yes"})",
                    "topEditor: expected true or false, found a string"},
        BrokenLevel{"StagesNotAnArray", R"({"stages": {"topWidth": 1}})",
                    "stages: expected an array, found an object"},
        BrokenLevel{"StageNotAnObject", R"({"stages": [[]]})",
                    "stages[0]: expected an object, found an array"},
        BrokenLevel{"CoorAsArray", R"({"stages": [{"topList": [{"coor": [0, 1]}]}]})",
                    "stages[0].topList[0].coor: expected an object, found an array"},
        BrokenLevel{"MisspeltStageField", R"({"stages": [{"topwidth": 3}]})",
                    "stages[0].topwidth: unknown field"},
        BrokenLevel{"MisspeltStickmanField", R"({"stages": [{"bottomList": [{"colour": "RED"}]}]})",
                    "stages[0].bottomList[0].colour: unknown field"},
        BrokenLevel{"UnknownCoordinate", R"({"stages": [{"topList": [{"coor": {"x": 0, "z": 1}}]}]})",
                    "stages[0].topList[0].coor.z: unknown field"},
        BrokenLevel{"TopLevelNotAnObject", "[]", "expected an object, found an array"},
        BrokenLevel{"Malformed", R"({"stages": [)", "malformed JSON: "},
        BrokenLevel{"Empty", "", "malformed JSON: "},
        BrokenLevel{"TrailingGarbage", R"({} x)", "malformed JSON: "}),
    [](const auto& info) { return std::string(info.param.label); });

namespace {

/// `count` copies of `entry`, comma-separated.
std::string Repeat(const std::string& entry, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        // JSON allows no trailing comma, so the comma goes before each entry but the first: three
        // copies of {} give {},{},{}. A count of 0 gives an empty string, which still makes a
        // valid empty array.
        if (i > 0)
            out += ',';
        out += entry;
    }
    return out;
}

/// A stage whose `count` stickmen each stand in their own cell of a 16-column grid.
std::string StickmenStage(std::size_t count) {
    std::string list;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            list += ',';
        // The remainder gives the column and the quotient the row, so no two stickmen share a
        // cell. Entry 17 stands at (1, 1), entry 511 at (15, 31), and entry 512 would start row
        // 32.
        list += R"({"coor": {"x": )" + std::to_string(i % 16) + R"(, "y": )" + std::to_string(i / 16) + "}}";
    }
    // The width is set to 16, the most columns a stage may have, so that the largest x of 15 still
    // lies inside the stage.
    return R"({"bottomWidth": 16, "bottomList": [)" + list + "]}";
}

// The text is made by a function and not stored, so that the large strings, one of them over 4 MB,
// are built only when their case runs. The pointer type takes lambdas without captures that return
// exactly std::string, which is why rows made of a bare literal wrap it in one.
struct OversizedLevel {
    const char* label;
    std::string (*json)();
    const char* message;
};

class LevelDataOversized : public ::testing::TestWithParam<OversizedLevel> {};

// Here the whole error is compared, unlike the broken assets above, since the limit messages hold
// no text from the JSON parser.
TEST_P(LevelDataOversized, IsRefusedNamingTheLimit) {
    LevelLoader::Result loaded = LevelLoader::Parse(GetParam().json(), "Level 9.json", Catalog());
    EXPECT_FALSE(loaded.level);
    EXPECT_EQ(loaded.error, std::string("Level 9.json: ") + GetParam().message);
}

// Most rows go just past a limit: 9 stages against 8, 17 columns against 16, 513 stickmen against
// 512. Coordinates count from 0, so x 16 and y 512 are already the first values outside. The
// column row sets no topWidth, so its limit is the general 16 and not the width of that stage. The
// Text row is 4194305 spaces and no JSON at all: its message requires the size to be checked
// before parsing, or it would be reported as malformed.
INSTANTIATE_TEST_SUITE_P(
    Bounds, LevelDataOversized,
    ::testing::Values(
        OversizedLevel{"Stages", [] { return R"({"stages": [)" + Repeat("{}", 9) + "]}"; },
                       "stages: 9 stages, more than the 8 a level may have"},
        OversizedLevel{"ShelfColumns", [] { return std::string(R"({"stages": [{"topWidth": 17}]})"); },
                       "stages[0].topWidth: 17 columns, more than the 16 a stage may have"},
        OversizedLevel{"StickmanColumns",
                       [] { return std::string(R"({"stages": [{}, {"bottomWidth": 4000}]})"); },
                       "stages[1].bottomWidth: 4000 columns, more than the 16 a stage may have"},
        OversizedLevel{
            "ColumnOfAShelf",
            [] { return std::string(R"({"stages": [{"topList": [{"coor": {"x": 16, "y": 0}}]}]})"); },
            "stages[0].topList[0].coor.x: 16 is beyond the 16 columns a stage may have"},
        OversizedLevel{
            "RowOfAStickman",
            [] { return std::string(R"({"stages": [{"bottomList": [{"coor": {"x": 0, "y": 512}}]}]})"); },
            "stages[0].bottomList[0].coor.y: 512 is beyond the 512 rows a stage may have"},
        OversizedLevel{"Stickmen", [] { return R"({"stages": [)" + StickmenStage(513) + "]}"; },
                       "stages[0].bottomList: 513 stickmen, more than the 512 a stage may have"},
        OversizedLevel{"Shelves", [] { return R"({"stages": [{"topList": [)" + Repeat("{}", 600) + "]}]}"; },
                       "stages[0].topList: 600 shelves, more than the 512 a stage may have"},
        OversizedLevel{
            "ItemsOfAShelf",
            [] { return R"({"stages": [{"topList": [{"items": [)" + Repeat(R"("Apple")", 17) + "]}]}]}"; },
            "stages[0].topList[0].items: 17 items, more than the 16 a shelf may have"},
        OversizedLevel{"Goals",
                       [] { return R"({"stages": [{"goals": [)" + Repeat(R"("RED")", 513) + "]}]}"; },
                       "stages[0].goals: 513 goals, more than the 512 a stage may have"},
        OversizedLevel{"Text", [] { return std::string((4u << 20) + 1, ' '); },
                       "4194305 bytes, more than the 4194304 bytes allowed for this file"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace

// The counterpart of the cases above: 8 stages, 512 stickmen in each and 16 columns sit exactly on
// their limits and must pass. The 4096 entries take under 30 characters each, so the text stays
// far below the 4194304 bytes allowed.
TEST(LevelDataLoader, ALevelAtEveryBoundLoads) {
    std::string stages;
    for (int s = 0; s < 8; ++s) {
        if (s > 0)
            stages += ',';
        stages += StickmenStage(512);
    }
    LevelLoader::Result loaded =
        LevelLoader::Parse(R"({"stages": [)" + stages + "]}", "Level 9.json", Catalog());
    ASSERT_TRUE(loaded.level) << loaded.error;
    EXPECT_EQ(loaded.level->stages.size(), 8u);
    // The last stickman has index 511, and 511 is 31 rows of 16 plus 15. Looking at the end of the
    // last stage shows that nothing was cut off on the way.
    EXPECT_EQ(loaded.level->stages[7].bottomList.back().coor, engine::Vector2Int(15, 31));
}

TEST(LevelDataLoader, AFolderOrADeviceIsNotALevelFile) {
    TempDir dir;
    // The folder carries the exact name of a level file, so a check that the path exists would not
    // be enough to tell them apart.
    std::filesystem::create_directories(dir / "Levels/Level 2.json");
    EXPECT_EQ(LevelLoader::LoadLevelByNumber(dir.path(), 2, Catalog()).error,
              (dir / "Levels/Level 2.json").string() + ": is a folder, not a file");
    // The device exists and is no folder, but reading it never reaches an end. It has to be turned
    // away by its kind, as neither its contents nor its size would stop the loader.
    EXPECT_EQ(LevelLoader::LoadFile("/dev/zero", Catalog()).error, "/dev/zero: is not a regular file");
}

TEST(LevelDataLoader, AFileTooLargeIsRefusedBeforeItIsRead) {
    TempDir dir;
    // The file is 4194304 + 10 = 4194314 bytes long, and the message must give that true length.
    // The spaces are no JSON, so an error about malformed text would mean that the size was not
    // looked at first.
    const auto path = dir.Write("Levels/Level 4.json", std::string((4u << 20) + 10, ' '));
    EXPECT_EQ(LevelLoader::LoadFile(path, Catalog()).error,
              path.string() + ": 4194314 bytes, more than the 4194304 bytes allowed for this file");
}

// Nothing is written to the folder, so even the Levels directory is absent. The error must still
// name the full path of the level asked for.
TEST(LevelDataLoader, AMissingFileIsAnErrorNamingIt) {
    TempDir dir;
    LevelLoader::Result loaded = LevelLoader::LoadLevelByNumber(dir.path(), 13, Catalog());
    EXPECT_FALSE(loaded.level);
    EXPECT_EQ(loaded.error, (dir / "Levels/Level 13.json").string() + ": no such file");
}

TEST(LevelDataLoader, LevelsAreFoundByNumber) {
    TempDir dir;
    // The asset holds no stages and still loads. Whether a level can be played is decided by
    // ValidateLevel, not by the loader.
    dir.Write("Levels/Level 12.json", R"({"levelDifficulty": "Hard"})");
    LevelLoader::Result loaded = LevelLoader::LoadLevelByNumber(dir.path(), 12, Catalog());
    ASSERT_TRUE(loaded.level) << loaded.error;
    EXPECT_EQ(loaded.level->levelDifficulty, Difficulties::Hard);

    // The resource name has neither root nor extension, while LevelPath adds both.
    EXPECT_EQ(LevelLoader::ResourceName(12), "Levels/Level 12");
    EXPECT_EQ(LevelLoader::LevelPath("assets", 3), std::filesystem::path("assets/Levels/Level 3.json"));
    // Level numbers start at 1, so 0 must give no level.
    EXPECT_FALSE(LevelLoader::LoadLevelByNumber(dir.path(), 0, Catalog()).level);
}

// The prefix that Parse takes as an argument is here the path built from root and number, and the
// field path follows it just as for text in memory.
TEST(LevelDataLoader, ErrorsInAFileOnDiskNameItAsItsPathReads) {
    TempDir dir;
    dir.Write("Levels/Level 3.json", R"({"stages": [{"bottomList": [{"color": "REDD"}]}]})");
    LevelLoader::Result loaded = LevelLoader::LoadLevelByNumber(dir.path(), 3, Catalog());
    EXPECT_EQ(loaded.error, (dir / "Levels/Level 3.json").string() +
                                ": stages[0].bottomList[0].color: unknown colour \"REDD\"");
}

TEST(LevelDataLoader, CountsConsecutiveLevelFilesFromOne) {
    TempDir dir;
    EXPECT_EQ(LevelLoader::CountLevelFiles(dir.path()), 0) << "no Levels folder";
    // Number 4 is left out, so the run from 1 ends at 3 although a Level 5 exists.
    for (int n : {1, 2, 3, 5}) {
        dir.Write("Levels/Level " + std::to_string(n) + ".json", "{}");
    }
    // A padded number is a different file name and must not fill the gap at 4.
    dir.Write("Levels/Level 04.json", "{}");
    EXPECT_EQ(LevelLoader::CountLevelFiles(dir.path()), 3);
    // A link to a file is a level file; a folder with a level's name is not.
    std::filesystem::create_symlink("Level 1.json", dir / "Levels/Level 4.json");
    std::filesystem::create_directory(dir / "Levels/Level 6.json");
    // The link's target is relative to the Levels folder, where the link itself stands, so it
    // leads to Level 1. With 4 filled, the run goes on through 5, and the folder named like level
    // 6 ends it there.
    EXPECT_EQ(LevelLoader::CountLevelFiles(dir.path()), 5);

    // Without a first level the run never starts, whatever comes later.
    TempDir noFirst;
    noFirst.Write("Levels/Level 2.json", "{}");
    EXPECT_EQ(LevelLoader::CountLevelFiles(noFirst.path()), 0);
}
