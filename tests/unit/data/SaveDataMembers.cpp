// The save record's defaults, its member table and setting members by name.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/SaveData.h"

using StandardAssets::SaveData;

namespace {

// Written out by hand so that the table is checked against the record's contract, not itself.
const std::vector<std::string> kMemberOrder = {
    "tutChainedShelf",
    "tutHiddenShelf",
    "tutHiddenStickman",
    "tutIcedStickman",
    "tutChainedStickman",
    "tutBlue",
    "tutYellow",
    "tutPurple",
    "tutPink",
    "tutBrown",
    "privacyPolicyAccepted",
    "shelfGlass",
    "cartType",
    "directlyToSlot",
    "collectibleItemOutline",
    "flyingItemOutline",
    "backStickmenDarkColor",
    "backItemDarkColor",
    "blackThinOutlineForEverything",
    "cameraType",
    "cartColor",
    "shelfSize",
    "itemType",
    "slotCount",
    "levelStarts",
    "level",
    "coins",
};
// A name absent from this set is expected to be a bool, which makes 9 ints and 18 bools of the 27
// members. A new int member therefore has to be entered both here and in kMemberOrder.
const std::set<std::string> kIntMembers = {"cartType",  "cameraType",  "cartColor", "shelfSize", "itemType",
                                           "slotCount", "levelStarts", "level",     "coins"};

}  // namespace

TEST(SaveDataRecord, NewRecordHasTheDefaults) {
    SaveData data;
    EXPECT_EQ(data.level, 0);
    EXPECT_EQ(data.coins, 0);
    EXPECT_EQ(data.slotCount, 5);
    EXPECT_EQ(data.cameraType, 1);
    EXPECT_TRUE(data.directlyToSlot);
    EXPECT_TRUE(data.collectibleItemOutline);
    EXPECT_TRUE(data.flyingItemOutline);
    EXPECT_TRUE(data.backStickmenDarkColor);

    // The members whose default is neither false nor 0; each has its own check above. A new member
    // with such a default must be added here, or the loop below fails on it.
    const std::set<std::string> notZero = {"slotCount",         "cameraType",
                                           "directlyToSlot",    "collectibleItemOutline",
                                           "flyingItemOutline", "backStickmenDarkColor"};
    // GetByName gives every value as text, so one condition covers both kinds: "false" for a bool
    // and "0" for an int.
    for (const SaveData::Member& member : SaveData::Members()) {
        if (notZero.count(std::string(member.name)) == 0) {
            EXPECT_TRUE(data.GetByName(member.name) == "false" || data.GetByName(member.name) == "0")
                << member.name << " is " << data.GetByName(member.name);
        }
    }
}

TEST(SaveDataRecord, MembersAreListedInDeclarationOrderWithTheirKinds) {
    const auto& members = SaveData::Members();
    // An ASSERT, because the loop indexes kMemberOrder by the table's size.
    ASSERT_EQ(members.size(), kMemberOrder.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i].name, kMemberOrder[i]);
        const bool isInt = kIntMembers.count(kMemberOrder[i]) != 0;
        EXPECT_EQ(members[i].kind, isInt ? SaveData::Kind::Int32 : SaveData::Kind::Bool) << kMemberOrder[i];
        // Exactly one of the two member pointers is set, the one that fits the kind. Code that
        // walks the table picks the pointer by kind and relies on this.
        EXPECT_EQ(members[i].boolField != nullptr, !isInt) << kMemberOrder[i];
        EXPECT_EQ(members[i].intField != nullptr, isInt) << kMemberOrder[i];
    }
}

// Changes one member in a fresh record and then compares all 27 with what they should hold. An
// entry that pointed at another member's field would show up here, because that other member would
// no longer have its default.
TEST(SaveDataRecord, EachMemberEntryAddressesItsOwnField) {
    for (const SaveData::Member& member : SaveData::Members()) {
        SaveData data;
        // An int member's highest value, or its lowest where that is its default.
        const std::int32_t top = data.GetByName(member.name) == std::to_string(member.maxValue)
                                     ? member.minValue
                                     : member.maxValue;
        // A bool is flipped and ignores top. An int takes top: slotCount, for example, goes from 5
        // to 8. Either way the new value differs from the default, without which the comparison
        // below would prove nothing.
        const std::string changed = member.kind == SaveData::Kind::Bool
                                        ? (data.GetByName(member.name) == "true" ? "false" : "true")
                                        : std::to_string(top);
        ASSERT_TRUE(data.SetByName(member.name, changed));
        for (const SaveData::Member& other : SaveData::Members()) {
            // Comparing addresses works only as long as Members() returns the same table on each
            // call.
            const std::string expected = &other == &member ? changed : SaveData{}.GetByName(other.name);
            EXPECT_EQ(data.GetByName(other.name), expected)
                << "setting " << member.name << " changed " << other.name;
        }
    }
}

struct SetCase {
    const char* name;
    const char* value;
    bool accepted;
    const char* expected;  // the member's value afterwards, or a fragment of the error
};

class SaveDataSetByName : public ::testing::TestWithParam<SetCase> {};

// An accepted value must read back exactly and leave the error empty. For a refused one only a
// fragment of the error is compared, so a row can give as much of the text as matters to it.
TEST_P(SaveDataSetByName, SetsTheMemberOrExplainsTheRefusal) {
    const SetCase& c = GetParam();
    SaveData data;
    std::string error;
    EXPECT_EQ(data.SetByName(c.name, c.value, &error), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(data.GetByName(c.name), c.expected);
        EXPECT_TRUE(error.empty());
    } else {
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // The record started out as a new one, so comparing with a new one shows that nothing was
        // written.
        EXPECT_EQ(data, SaveData{}) << "a refused value must leave the record unchanged";
    }
}

// The whole text must be a number: a leading space, a plus sign, trailing letters and an empty
// string are all refused. 2147483648 is one more than an Int32 holds and must give the range error
// instead of wrapping round. Bools take only lower-case true and false, and member names are
// case-sensitive. Bytes that cannot be printed appear in the message as \x escapes.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDataSetByName,
    ::testing::Values(
        SetCase{"tutBlue", "true", true, "true"}, SetCase{"directlyToSlot", "false", true, "false"},
        SetCase{"level", "42", true, "42"}, SetCase{"coins", "2147483647", true, "2147483647"},
        SetCase{"coins", "0", true, "0"}, SetCase{"slotCount", "1", true, "1"},
        SetCase{"slotCount", "8", true, "8"}, SetCase{"cameraType", "3", true, "3"},
        // Values the save file's decoder would refuse are refused here too.
        SetCase{"slotCount", "0", false, "slotCount takes a whole number from 1 to 8, not \"0\""},
        SetCase{"slotCount", "9", false, "slotCount takes a whole number from 1 to 8, not \"9\""},
        SetCase{"slotCount", "2147483647", false, "from 1 to 8"},
        SetCase{"level", "-1", false, "level takes a whole number from 0 to 2147483647, not \"-1\""},
        SetCase{"coins", "-1", false, "coins takes a whole number from 0 to 2147483647"},
        SetCase{"coins", "-2147483648", false, "from 0 to 2147483647"},
        SetCase{"cameraType", "4", false, "cameraType takes a whole number from 0 to 3, not \"4\""},
        SetCase{"cartColor", "2", false, "from 0 to 1"},
        SetCase{"coins", "2147483648", false,
                "coins takes a whole number from 0 to 2147483647, not \"2147483648\""},
        SetCase{"slotCount", "abc", false, "from 1 to 8, not \"abc\""},
        SetCase{"slotCount", "", false, "from 1 to 8, not \"\""},
        SetCase{"slotCount", "5x", false, "from 1 to 8"}, SetCase{"slotCount", " 5", false, "from 1 to 8"},
        SetCase{"slotCount", "+5", false, "from 1 to 8"}, SetCase{"slotCount", "true", false, "from 1 to 8"},
        SetCase{"tutBlue", "1", false, "tutBlue takes true or false, not \"1\""},
        SetCase{"tutBlue", "TRUE", false, "true or false"},
        SetCase{"tutBlue", "\xff\x01", false, "tutBlue takes true or false, not \"\\xFF\\x01\""},
        SetCase{"noSuchMember", "1", false, "unknown save member \"noSuchMember\""},
        SetCase{"SlotCount", "5", false, "unknown save member"}));

// The typed counterpart of SetByName: it takes the table entry and a number, and its message shows
// the refused number without quotes.
TEST(SaveDataRecord, SetIntKeepsToTheMembersRange) {
    SaveData data;
    std::string error;
    const SaveData::Member& slotCount = *SaveData::FindMember("slotCount");
    EXPECT_TRUE(data.SetInt(slotCount, 8, &error));
    EXPECT_EQ(data.slotCount, 8);
    EXPECT_FALSE(data.SetInt(slotCount, 9, &error));
    EXPECT_EQ(error, "slotCount takes a whole number from 1 to 8, not 9");
    // 8 is what the accepted call stored, so the refused 9 neither overwrote it nor put the
    // default 5 back.
    EXPECT_EQ(data.slotCount, 8) << "a refused value leaves the member as it was";
}

// An empty string cannot be mistaken for a value, since a bool reads as true or false and an int
// as digits.
TEST(SaveDataRecord, GetByNameOfAnUnknownMemberIsEmpty) {
    EXPECT_EQ(SaveData{}.GetByName("nope"), "");
}
