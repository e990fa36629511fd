// The level generator and the item replacement: balanced boards from goals or items, the split
// into shelves of 1 to 3, the two random sources, and the error lines with the state they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "data/ItemDatas.h"
#include "data/LevelScript.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "tests/fixtures/TempDir.h"

namespace {

// The number of templates per colour matters: three RED ones make the random pick visible, the
// single GREEN one makes it certain, and PINK has none, which a test below uses as a goal that
// cannot be met.
constexpr const char* kCatalog = R"({"AllItems": [
  {"name": "Apple", "color": "RED"}, {"name": "Cherry", "color": "RED"}, {"name": "Tomato", "color": "RED"},
  {"name": "Water Bottle", "color": "BLUE"}, {"name": "Blueberries", "color": "BLUE"},
  {"name": "Pear", "color": "GREEN"}]})";

/// The resource folder holds a catalog (or none) for the length of one test.
class Generation : public ::testing::Test {
protected:
    // The order counts. The old root is saved before it is replaced, and the catalog is written
    // before it is loaded by its name without extension. The log is marked last, so that lines
    // from the setup do not turn up in Errors or Infos. If the catalog fails to load, the
    // assertion keeps the test body from running with a null pointer.
    void SetUp() override {
        previousRoot_ = engine::Resources::root();
        engine::Log::SetEcho(false);
        dir_.Write("ItemDatas.json", kCatalog);
        engine::Resources::SetRoot(dir_.path());
        catalog_ = ItemDatas::Load("ItemDatas");
        ASSERT_NE(catalog_, nullptr);
        mark_ = engine::Log::Mark();
    }
    // The resource root is shared by the whole program, so it is put back before the temporary
    // folder goes away with the fixture.
    void TearDown() override { engine::Resources::SetRoot(previousRoot_); }

    const ItemData* Item(const char* name) const { return catalog_->Find(name); }

    // Gives the texts of the error lines logged since SetUp, oldest first. Reading does not move
    // the mark, so a test that generates twice sees the lines of both runs together.
    std::vector<std::string> Errors() const {
        std::vector<std::string> lines;
        for (const auto& e : engine::Log::Since(mark_)) {
            if (e.level == engine::LogLevel::Error)
                lines.push_back(e.text);
        }
        return lines;
    }
    std::vector<std::string> Infos() const {
        std::vector<std::string> lines;
        for (const auto& e : engine::Log::Since(mark_)) {
            if (e.level == engine::LogLevel::Info)
                lines.push_back(e.text);
        }
        return lines;
    }

    // Builds one goal-based stage and leaves the level's own random source unseeded; a test that
    // wants another shuffle seeds it before generating.
    static LevelScript GoalLevel(std::vector<Colors> goals, int topWidth = 3, int bottomWidth = 3) {
        LevelScript level;
        level.stages.emplace_back();
        level.stages[0].goalBased = true;
        level.stages[0].goals = std::move(goals);
        level.stages[0].topWidth = topWidth;
        level.stages[0].bottomWidth = bottomWidth;
        return level;
    }

    // Joins the shelves of the first stage in list order, so that items can be counted without
    // regard to how they were split.
    static std::vector<const ItemData*> ShelfItems(const LevelScript& level) {
        std::vector<const ItemData*> items;
        for (const ShelfData& shelf : level.stages[0].topList)
            items.insert(items.end(), shelf.items.begin(), shelf.items.end());
        return items;
    }

    TempDir dir_;
    std::filesystem::path previousRoot_;
    const ItemDatas* catalog_ = nullptr;
    std::uint64_t mark_ = 0;
};

// The result depends on random draws, so the rules are checked over 40 fixed seeds, which give the
// same boards on every run.
TEST_F(Generation, GoalsShareOneTemplatePerColour) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        LevelScript level = GoalLevel({Colors::RED, Colors::RED, Colors::BLUE});
        level.rand.Seed(seed);
        level.GenerateLevel();
        const auto items = ShelfItems(level);
        // Each goal brings three items, so three goals make 9.
        ASSERT_EQ(items.size(), 9u);
        std::map<const ItemData*, int> counts;
        for (const ItemData* item : items) ++counts[item];
        // Had the second RED goal drawn a template of its own, some seeds would give three
        // different templates. Sharing one gives 6 items of a single RED template and 3 of the
        // BLUE one.
        ASSERT_EQ(counts.size(), 2u) << "the second RED reuses the first RED's template";
        for (auto [item, count] : counts) EXPECT_EQ(count, item->color == Colors::RED ? 6 : 3);
        for (const ShelfData& shelf : level.stages[0].topList) {
            EXPECT_GE(shelf.items.size(), 1u);
            EXPECT_LE(shelf.items.size(), 3u);
            EXPECT_FALSE(shelf.chain);
            EXPECT_FALSE(shelf.hidden);
        }
        const auto& men = level.stages[0].bottomList;
        ASSERT_EQ(men.size(), 3u);
        EXPECT_EQ(std::count_if(men.begin(), men.end(),
                                [](const ClickableData& c) { return c.color == Colors::RED; }),
                  2);
        for (std::size_t i = 0; i < men.size(); ++i) {
            // Three stickmen on a width of 3 just fill row 0, so the index is the column.
            EXPECT_EQ(men[i].coor, engine::Vector2Int(static_cast<int>(i), 0));
            EXPECT_FALSE(men[i].hidden || men[i].ice || men[i].chain != ChainDirection::NONE);
        }
    }
}

TEST_F(Generation, ItemsGiveOneStickmanEachInRandomOrder) {
    std::set<std::vector<Colors>> orders;
    std::set<std::size_t> shelfCounts;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        engine::Random::InitState(seed);
        LevelScript level;
        level.stages.emplace_back();
        // The reference is used again after GenerateLevel, which relies on that call not replacing
        // the elements of the stages vector.
        auto& stage = level.stages[0];
        stage.itemBased = true;
        stage.items = {Item("Apple"), Item("Water Bottle")};
        stage.bottomWidth = 2;
        stage.topWidth = 3;
        level.rand.Seed(seed);
        level.GenerateLevel();
        ASSERT_EQ(stage.bottomList.size(), 2u);
        EXPECT_EQ(stage.bottomList[0].coor, engine::Vector2Int(0, 0));
        EXPECT_EQ(stage.bottomList[1].coor, engine::Vector2Int(1, 0));
        orders.insert({stage.bottomList[0].color, stage.bottomList[1].color});
        // Two stickmen bring 6 items. Shelves of 3 make at least 2 shelves, and shelves of 1 make
        // at most 6.
        ASSERT_GE(stage.topList.size(), 2u);
        ASSERT_LE(stage.topList.size(), 6u);
        shelfCounts.insert(stage.topList.size());
        for (std::size_t i = 0; i < stage.topList.size(); ++i) {
            // Shelves fill row by row on a width of 3, so the fifth one, index 4, stands at (1,
            // 1).
            EXPECT_EQ(stage.topList[i].coor,
                      engine::Vector2Int(static_cast<int>(i % 3), static_cast<int>(i / 3)));
        }
        EXPECT_EQ(ShelfItems(level).size(), 6u);
    }
    EXPECT_EQ(orders.size(), 2u) << "both colour orders occur";
    // Five shelf counts are possible, from 2 to 6, and at least three of them must turn up over
    // the 60 seeds.
    EXPECT_GT(shelfCounts.size(), 2u) << "the split varies";
}

TEST_F(Generation, EveryShelfTakesAtMostWhatIsLeft) {
    // One stickman: three items split as 3, 2+1, 1+2 or 1+1+1; never more than remains.
    std::set<std::vector<std::size_t>> splits;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::InitState(seed);
        // GREEN has a single template, so the split is all that varies. The level's own source is
        // not seeded here, so the variety has to come from the engine's. The widths of 0 make sure
        // that the placement does not divide by the width as it stands.
        LevelScript level = GoalLevel({Colors::GREEN}, 0, 0);
        level.GenerateLevel();
        std::vector<std::size_t> sizes;
        // Counts down the items still to be placed. Each shelf must fit into the rest, and the
        // rest must end at 0.
        std::size_t left = 3;
        for (const ShelfData& shelf : level.stages[0].topList) {
            ASSERT_LE(shelf.items.size(), left);
            left -= shelf.items.size();
            sizes.push_back(shelf.items.size());
            EXPECT_EQ(shelf.coor.y, 0) << "a width of 0 keeps everything in row 0";
        }
        EXPECT_EQ(left, 0u);
        splits.insert(sizes);
    }
    // Comparing the sets checks both ways: each of the four splits occurs within the 200 seeds,
    // and no other one does.
    EXPECT_EQ(splits, (std::set<std::vector<std::size_t>>{{3}, {2, 1}, {1, 2}, {1, 1, 1}}));
}

TEST_F(Generation, ShufflesFollowTheLevelsOwnSource) {
    // Same picks (engine seed), different shuffle seeds: the boards differ; same both: they agree.
    auto generate = [](std::uint32_t shuffleSeed, bool seedIt) {
        // The engine's source starts from the same seed in every call, so the templates and the
        // split stay the same, and only the level's own source can make two boards differ.
        engine::Random::InitState(5);
        LevelScript level =
            GoalLevel({Colors::RED, Colors::BLUE, Colors::GREEN, Colors::RED, Colors::BLUE}, 3, 5);
        if (seedIt)
            level.rand.Seed(shuffleSeed);
        level.GenerateLevel();
        return level.stages[0];
    };
    EXPECT_EQ(generate(0, false), generate(0, false)) << "a new level starts from the default seed";
    EXPECT_EQ(generate(9, true), generate(9, true));
    int differing = 0;
    // Ten pairs of seeds are compared. Two shuffles may give the same board by chance, so more
    // than five differing pairs are asked for and not all ten.
    for (std::uint32_t seed = 10; seed < 20; ++seed)
        differing += generate(seed, true) == generate(seed + 100, true) ? 0 : 1;
    EXPECT_GT(differing, 5);
}

TEST_F(Generation, PicksFollowTheEnginesSource) {
    std::set<const ItemData*> reds;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        engine::Random::InitState(seed);
        LevelScript level = GoalLevel({Colors::RED});
        level.GenerateLevel();
        // With one goal all three items share a template, so the first item of the first shelf
        // tells which one was picked.
        reds.insert(level.stages[0].topList[0].items[0]);
    }
    EXPECT_EQ(reds.size(), 3u) << "each of the three RED templates is drawn";
}

TEST_F(Generation, GoalBasedWinsOverItemBased) {
    LevelScript level = GoalLevel({Colors::BLUE});
    level.stages[0].itemBased = true;
    // The item is RED and the goal BLUE, so the colour of the stickman tells which of the two
    // lists was used.
    level.stages[0].items = {Item("Apple")};
    level.GenerateLevel();
    ASSERT_EQ(level.stages[0].bottomList.size(), 1u);
    EXPECT_EQ(level.stages[0].bottomList[0].color, Colors::BLUE);
}

TEST_F(Generation, NeitherModeLeavesBothListsEmpty) {
    LevelScript level = GoalLevel({Colors::BLUE});
    // The first run fills both lists, so finding them empty at the end proves that the refused
    // second run cleared them.
    level.GenerateLevel();
    level.stages[0].goalBased = false;
    level.GenerateLevel();
    EXPECT_EQ(Errors(), (std::vector<std::string>{"SELECT GOAL BASED OR ITEM BASED"}));
    EXPECT_TRUE(level.stages[0].topList.empty());
    EXPECT_TRUE(level.stages[0].bottomList.empty());
}

TEST_F(Generation, NoCatalogLeavesBothListsEmpty) {
    LevelScript level = GoalLevel({Colors::BLUE});
    level.GenerateLevel();
    ASSERT_FALSE(level.stages[0].topList.empty());
    TempDir empty;
    // From here the root is a folder without a catalog. The error requires GenerateLevel to look
    // under the current root and not go on with the catalog it found before.
    engine::Resources::SetRoot(empty.path());
    level.GenerateLevel();
    EXPECT_EQ(Errors(), (std::vector<std::string>{"NO DATA!"}));
    EXPECT_TRUE(level.stages[0].topList.empty());
    EXPECT_TRUE(level.stages[0].bottomList.empty());
}

TEST_F(Generation, NothingToPlaceIsAnError) {
    LevelScript noGoals = GoalLevel({});
    noGoals.GenerateLevel();
    // RED could be served, but PINK has no template. One goal that cannot be met must leave the
    // whole board empty, not a board with only the RED part.
    LevelScript noTemplate = GoalLevel({Colors::RED, Colors::PINK});
    noTemplate.GenerateLevel();
    EXPECT_EQ(Errors(), (std::vector<std::string>{"NO GOALS!", "NO ITEM OF COLOR PINK!"}));
    EXPECT_TRUE(noTemplate.stages[0].topList.empty());
    EXPECT_TRUE(noTemplate.stages[0].bottomList.empty());
}

/// Six Apples on the shelves, three RED stickmen and a BLUE one.
class ChangeItem : public Generation {
protected:
    LevelScript Level(int apples) const {
        LevelScript level;
        level.stages.emplace_back();
        auto& stage = level.stages[0];
        stage.topList = {ShelfData{{0, 0}, false, false, {Item("Apple"), Item("Pear")}},
                         ShelfData{{1, 0}, false, false, {Item("Cherry")}},
                         ShelfData{{2, 0}, false, false, {}}};
        // Spreads the added Apples over two shelves: an even i goes to index 2, an odd one to
        // index 0. With 5, the empty third shelf gets three and the first gets two besides the one
        // it has, six in total.
        for (int i = 0; i < apples; ++i) stage.topList[2 - (i % 2) * 2].items.push_back(Item("Apple"));
        // The BLUE stickman comes first, so recolouring has to search by colour and cannot just
        // take the head of the list.
        stage.bottomList = {ClickableData{{0, 0}, Colors::BLUE}, ClickableData{{1, 0}, Colors::RED},
                            ClickableData{{2, 0}, Colors::RED}, ClickableData{{3, 0}, Colors::RED}};
        return level;
    }
};

// The number of Apples is the total on the shelves, including the one Level always places. An
// empty info list means that the log lines are not checked for that row.
struct Replacement {
    const char* name;
    int apples;
    const char* to;
    int recoloured;
    std::vector<std::string> info;
};

// ChangeItem already derives from the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class ChangeItemTable : public ChangeItem, public ::testing::WithParamInterface<Replacement> {};

TEST_P(ChangeItemTable, RecoloursEnoughStickmen) {
    const Replacement& r = GetParam();
    LevelScript level = Level(r.apples - 1);  // one Apple already stands on the first shelf
    auto& stage = level.stages[0];
    stage.fromItem = Item("Apple");
    stage.toItem = Item(r.to);
    // Starts below zero by the number of target items already on the shelves, so that the later
    // count leaves just the new ones. For Pear that is -1 before and 4 after, which makes 3.
    int replaced = 0;
    for (const ShelfData& shelf : stage.topList) {
        replaced -= static_cast<int>(std::count(shelf.items.begin(), shelf.items.end(), Item(r.to)));
    }
    level.ChangeItem();
    int apples = 0;
    for (const ShelfData& shelf : stage.topList) {
        apples += static_cast<int>(std::count(shelf.items.begin(), shelf.items.end(), Item("Apple")));
        replaced += static_cast<int>(std::count(shelf.items.begin(), shelf.items.end(), Item(r.to)));
    }
    EXPECT_EQ(apples, 0);
    EXPECT_EQ(replaced, r.apples);
    std::vector<Colors> colours;
    for (const ClickableData& c : stage.bottomList) colours.push_back(c.color);
    std::vector<Colors> expected = {Colors::BLUE, Colors::RED, Colors::RED, Colors::RED};
    // Index 0 is the BLUE stickman, so the recoloured ones start at index 1. With 6 Apples to
    // BLUE, two change and the last one stays RED.
    for (int i = 0; i < r.recoloured; ++i) expected[static_cast<std::size_t>(1 + i)] = Item(r.to)->color;
    EXPECT_EQ(colours, expected) << "the first RED stickmen of the list take the new colour";
    if (!r.info.empty()) {
        const auto infos = Infos();
        ASSERT_GE(infos.size(), 2u);
        // Only the first two lines are compared: the number of items replaced and the number of
        // stickmen recoloured. Further lines may follow.
        EXPECT_EQ(std::vector<std::string>(infos.begin(), infos.begin() + 2), r.info);
    }
    EXPECT_TRUE(Errors().empty());
}

// One stickman goes with three items, rounded down: 6 give 2, 3 give 1, and 2 give 0. Apple to
// Tomato stays within RED, so no stickman changes although all six items do.
INSTANTIATE_TEST_SUITE_P(Cases, ChangeItemTable,
                         ::testing::Values(Replacement{"SixToBlue", 6, "Water Bottle", 2, {"6", "2"}},
                                           Replacement{"TwoToBlue", 2, "Water Bottle", 0, {"2", "0"}},
                                           Replacement{"SameColour", 6, "Tomato", 0, {}},
                                           Replacement{"ThreeToGreen", 3, "Pear", 1, {"3", "1"}}),
                         [](const ::testing::TestParamInfo<Replacement>& info) { return info.param.name; });

// A null name stands for a template that is not set on the stage.
struct Refusal {
    const char* name;
    const char* from;
    const char* to;
    const char* line;
};

class ChangeItemRefusals : public ChangeItem, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ChangeItemRefusals, LeaveTheLevelAsItWas) {
    const Refusal& r = GetParam();
    LevelScript level = Level(5);
    // A null name is kept away from Item, which looks its argument up in the catalog.
    level.stages[0].fromItem = r.from != nullptr ? Item(r.from) : nullptr;
    level.stages[0].toItem = r.to != nullptr ? Item(r.to) : nullptr;
    // The copy is taken after both templates are set, so the comparison at the end covers them
    // along with the shelves and the stickmen.
    const LevelScript before = level;
    level.ChangeItem();
    EXPECT_EQ(Errors(), (std::vector<std::string>{r.line}));
    EXPECT_EQ(level, before);
}

// Blueberries is in the catalog but on none of the shelves that Level builds, so the template is
// valid and the search on the shelves is what fails.
INSTANTIATE_TEST_SUITE_P(Cases, ChangeItemRefusals,
                         ::testing::Values(Refusal{"NoFrom", nullptr, "Pear", "FROM ITEM IS NULL"},
                                           Refusal{"NoTo", "Apple", nullptr, "TO ITEM IS NULL"},
                                           Refusal{"NotOnAnyShelf", "Blueberries", "Pear",
                                                   "FROM ITEM COULDN'T FIND"}),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST_F(ChangeItem, TooFewStickmenOfTheOldColourChangesNothing) {
    LevelScript level = Level(8);  // nine Apples: three stickmen to recolour, but the BLUE one is not RED
    // This leaves two RED stickmen where 9 / 3 = 3 are needed. As the level must come out
    // unchanged, the shortage has to be found before any item is replaced or any stickman
    // recoloured.
    level.stages[0].bottomList[1].color = Colors::GREEN;
    level.stages[0].fromItem = Item("Apple");
    level.stages[0].toItem = Item("Water Bottle");
    const LevelScript before = level;
    level.ChangeItem();
    EXPECT_EQ(Errors(), (std::vector<std::string>{"NOT ENOUGH RED STICKMEN TO RECOLOR!"}));
    EXPECT_EQ(level, before);
}

}  // namespace
