// Playability of level data: a valid two-colour level and a table of faults, each refused with
// one sentence naming the entry at fault.
#include <gtest/gtest.h>

#include <string>

#include "data/ItemDatas.h"
#include "data/LevelValidator.h"

namespace {

// The catalog lives as long as the program, so the template pointers kept in the levels below stay
// valid. Ghost exists only to give a shelf an item without a colour.
const ItemDatas& Catalog() {
    static const ItemDatas catalog{{
        {"Apple", Colors::RED, 0, 1},
        {"Water Bottle", Colors::BLUE, 0, 1},
        {"Ghost", Colors::NULL_, 0, 1},
    }};
    return catalog;
}

const ItemData* Apple() {
    return Catalog().Find("Apple");
}
const ItemData* Water() {
    return Catalog().Find("Water Bottle");
}

/// Two shelves with three RED and three BLUE items between them, and a chained RED-BLUE pair.
LevelScript ValidLevel() {
    LevelScript level;
    LevelScript::StageData stage;
    stage.topWidth = 2;
    stage.bottomWidth = 2;
    // RED comes to 2 + 1 and BLUE to 1 + 2, which is the three items that one stickman of each
    // colour needs.
    stage.topList = {
        ShelfData{{0, 0}, false, false, {Apple(), Apple(), Water()}},
        ShelfData{{1, 0}, true, false, {Water(), Water(), Apple()}},
    };
    // A chained pair faces each other: the RIGHT half at x 0 and the LEFT half at x 1 of the same
    // row. The cases below break this pair from either side.
    stage.bottomList = {
        ClickableData{{0, 0}, Colors::RED, false, false, ChainDirection::RIGHT},
        ClickableData{{1, 0}, Colors::BLUE, false, true, ChainDirection::LEFT},
    };
    level.stages.push_back(stage);
    return level;
}

// This returns a reference into the level, so edits through it reach the level itself. The stage
// must exist, and adding a stage may invalidate the reference.
LevelScript::StageData& Stage0(LevelScript& level) {
    return level.stages[0];
}

}  // namespace

// An empty string means that no fault was found.
TEST(LevelDataValidator, AcceptsABalancedLevel) {
    EXPECT_EQ(ValidateLevel(ValidLevel()), "");
}

// The added stage has a lone Apple and no stickmen, which in the first stage would be refused.
// Later stages are still checked for other faults, as the last row of the table below shows.
TEST(LevelDataValidator, LaterStagesNeedNotBalance) {
    LevelScript level = ValidLevel();
    LevelScript::StageData extra;
    extra.topWidth = 1;
    extra.bottomWidth = 1;
    extra.topList = {ShelfData{{0, 0}, false, false, {Apple()}}};
    level.stages.push_back(extra);
    EXPECT_EQ(ValidateLevel(level), "");
}

// Each row starts from a fresh valid level, which spoil changes in place, and gives the full
// sentence expected in return.
struct Fault {
    const char* label;
    void (*spoil)(LevelScript&);
    const char* message;
};

class LevelDataFault : public ::testing::TestWithParam<Fault> {};

// The whole answer is compared, so when an edit breaks several rules, the expected message also
// fixes which of them is reported.
TEST_P(LevelDataFault, IsNamedInOneSentence) {
    LevelScript level = ValidLevel();
    GetParam().spoil(level);
    EXPECT_EQ(ValidateLevel(level), GetParam().message);
}

// Columns count from 0, so shrinking a width to 1 leaves x 1 outside. A fourth Apple on the first
// shelf also upsets the RED balance, 4 items against 3, but the capacity of the shelf is what must
// be named.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDataFault,
    ::testing::Values(
        Fault{"NoStages", [](LevelScript& l) { l.stages.clear(); }, "The level has no stages."},
        Fault{"NoStickmen",
              [](LevelScript& l) {
                  // The shelves are emptied too, so that no items are left without a collector and
                  // the missing stickmen are the only fault.
                  Stage0(l).bottomList.clear();
                  Stage0(l).topList.clear();
              },
              "stages[0] has no stickmen."},
        Fault{"UnbalancedColour",
              [](LevelScript& l) {
                  // The newcomer is unchained and takes a free cell, so only the balance suffers:
                  // 2 RED stickmen need 2 x 3 = 6 items and the shelves hold 3.
                  Stage0(l).bottomList.push_back({{0, 1}, Colors::RED, false, false, ChainDirection::NONE});
              },
              "stages[0] holds 3 RED items on its shelves, but its 2 RED stickmen need exactly 6."},
        Fault{"ColourWithTooFewItems", [](LevelScript& l) { Stage0(l).topList[1].items.pop_back(); },
              "stages[0] holds 2 RED items on its shelves, but its 1 RED stickman needs exactly 3."},
        Fault{"ItemsOfAColourNobodyCollects",
              [](LevelScript& l) {
                  // The three extra Apples match the second RED stickman made on the next line, 6
                  // items for 2. RED stays balanced, and the 3 BLUE items are left with nobody to
                  // collect them.
                  Stage0(l).topList.push_back({{0, 1}, false, false, {Apple(), Apple(), Apple()}});
                  Stage0(l).bottomList[1].color = Colors::RED;
              },
              "stages[0] holds 3 BLUE items on its shelves but has no BLUE stickman to collect them."},
        Fault{"StickmenSharingACell",
              [](LevelScript& l) {
                  // A second BLUE stickman would also need three more BLUE items, so this row
                  // requires a shared cell to be reported ahead of the balance.
                  Stage0(l).bottomList.push_back({{0, 0}, Colors::BLUE, false, false, ChainDirection::NONE});
              },
              "stages[0].bottomList[2] at (0, 0) shares its cell with stages[0].bottomList[0]."},
        Fault{"ShelvesSharingACell",
              [](LevelScript& l) {
                  Stage0(l).topList[1].coor = {0, 0};
              },
              "stages[0].topList[1] at (0, 0) shares its cell with stages[0].topList[0]."},
        Fault{"RightWithoutPartner",
              [](LevelScript& l) { Stage0(l).bottomList[1].chain = ChainDirection::NONE; },
              "stages[0].bottomList[0] at (0, 0) is chained RIGHT but no LEFT-chained stickman stands at (1, "
              "0)."},
        Fault{"LeftWithoutPartner",
              [](LevelScript& l) { Stage0(l).bottomList[0].chain = ChainDirection::NONE; },
              "stages[0].bottomList[1] at (1, 0) is chained LEFT but no RIGHT-chained stickman stands at (0, "
              "0)."},
        Fault{"PartnerInAnotherRow",
              [](LevelScript& l) {
                  // The cell is free and within the width, so only the row is wrong. Both halves
                  // have now lost their partner, and the first in the list is the one named.
                  Stage0(l).bottomList[1].coor = {1, 1};
              },
              "stages[0].bottomList[0] at (0, 0) is chained RIGHT but no LEFT-chained stickman stands at (1, "
              "0)."},
        Fault{"PartnersFacingTheSameWay",
              [](LevelScript& l) { Stage0(l).bottomList[1].chain = ChainDirection::RIGHT; },
              "stages[0].bottomList[0] at (0, 0) is chained RIGHT but no LEFT-chained stickman stands at (1, "
              "0)."},
        Fault{"StickmanBeyondWidth", [](LevelScript& l) { Stage0(l).bottomWidth = 1; },
              "stages[0].bottomList[1] at (1, 0) lies beyond bottomWidth 1."},
        Fault{"ShelfBeyondWidth", [](LevelScript& l) { Stage0(l).topWidth = 1; },
              "stages[0].topList[1] at (1, 0) lies beyond topWidth 1."},
        Fault{"NegativeCoordinate",
              [](LevelScript& l) {
                  Stage0(l).topList[0].coor = {0, -1};
              },
              "stages[0].topList[0] at (0, -1) has a negative coordinate."},
        Fault{"ZeroWidth", [](LevelScript& l) { Stage0(l).topWidth = 0; },
              "stages[0].topWidth is 0; a stage needs at least one column."},
        Fault{"ZeroBottomWidth", [](LevelScript& l) { Stage0(l).bottomWidth = 0; },
              "stages[0].bottomWidth is 0; a stage needs at least one column."},
        Fault{"TooManyItemsOnAShelf", [](LevelScript& l) { Stage0(l).topList[0].items.push_back(Apple()); },
              "stages[0].topList[0] at (0, 0) holds 4 items; a shelf holds 1 to 3."},
        Fault{"EmptyShelf", [](LevelScript& l) { Stage0(l).topList[0].items.clear(); },
              "stages[0].topList[0] at (0, 0) holds 0 items; a shelf holds 1 to 3."},
        Fault{"MissingTemplate", [](LevelScript& l) { Stage0(l).topList[1].items[1] = nullptr; },
              "stages[0].topList[1] at (1, 0) has no item template at items[1]."},
        Fault{"ItemOfNoColour",
              [](LevelScript& l) { Stage0(l).topList[1].items[2] = Catalog().Find("Ghost"); },
              "stages[0].topList[1] at (1, 0) holds \"Ghost\" of the colour NULL."},
        Fault{"StickmanOfNoColour", [](LevelScript& l) { Stage0(l).bottomList[1].color = Colors::NULL_; },
              "stages[0].bottomList[1] at (1, 0) has the colour NULL."},
        Fault{"FaultInALaterStage",
              [](LevelScript& l) {
                  // The stage is copied before it is added, so nothing refers into the vector
                  // while it grows. The copy's second stickman moves onto its first, and both
                  // entries in the message must carry stage index 1.
                  LevelScript::StageData extra = l.stages[0];
                  extra.bottomList[1].coor = {0, 0};
                  l.stages.push_back(extra);
              },
              "stages[1].bottomList[1] at (0, 0) shares its cell with stages[1].bottomList[0]."}),
    [](const auto& info) { return std::string(info.param.label); });

// The messages above spell out "1 to 3", so they have to change along with this constant. The
// loader is more lenient and reads up to 16 items on a shelf.
TEST(LevelDataValidator, ShelfCapacityMatchesTheShelfTemplate) {
    EXPECT_EQ(kMaxShelfItems, 3);
}
