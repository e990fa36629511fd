// The save record's defaults, its member table and setting members by name.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/SaveData.h"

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
// The integer members by name. Everything in kMemberOrder that is missing here is expected to be a
// bool, so a new integer member has to be added to both lists.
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

    // The members whose default is not zero or false. The loop below requires zero or false from
    // everything else, so a new member with another default fails until it is listed here and
    // given its own check above.
    const std::set<std::string> notZero = {"slotCount",         "cameraType",
                                           "directlyToSlot",    "collectibleItemOutline",
                                           "flyingItemOutline", "backStickmenDarkColor"};
    for (const SaveData::Member& member : SaveData::Members()) {
        if (notZero.count(std::string(member.name)) == 0) {
            EXPECT_TRUE(data.GetByName(member.name) == "false" || data.GetByName(member.name) == "0")
                << member.name << " is " << data.GetByName(member.name);
        }
    }
}

TEST(SaveDataRecord, MembersAreListedInDeclarationOrderWithTheirKinds) {
    const auto& members = SaveData::Members();
    // Stops on a size mismatch, because the loop uses one index for both lists and would otherwise
    // run past the shorter one.
    ASSERT_EQ(members.size(), kMemberOrder.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i].name, kMemberOrder[i]);
        const bool isInt = kIntMembers.count(kMemberOrder[i]) != 0;
        EXPECT_EQ(members[i].kind, isInt ? SaveData::Kind::Int32 : SaveData::Kind::Bool) << kMemberOrder[i];
        // Each entry carries exactly one usable field pointer, matching its kind; the other must
        // be null. Code that walks the table picks the pointer by kind and dereferences it without
        // a further check.
        EXPECT_EQ(members[i].boolField != nullptr, !isInt) << kMemberOrder[i];
        EXPECT_EQ(members[i].intField != nullptr, isInt) << kMemberOrder[i];
    }
}

TEST(SaveDataRecord, EachMemberEntryAddressesItsOwnField) {
    for (const SaveData::Member& member : SaveData::Members()) {
        // A fresh record for each member, so that a change made for one entry cannot hide a
        // mistake in the next.
        SaveData data;
        // The new value must differ from the default, or a write to the wrong field could go
        // unnoticed. Bools are flipped, and 123 differs from the integer defaults 0, 1 and 5.
        const std::string changed = member.kind == SaveData::Kind::Bool
                                        ? (data.GetByName(member.name) == "true" ? "false" : "true")
                                        : "123";
        ASSERT_TRUE(data.SetByName(member.name, changed));
        for (const SaveData::Member& other : SaveData::Members()) {
            // Entries are told apart by address, which works because both loops walk the same
            // table object. If Members() returned a copy, the two addresses would never match and
            // the changed member would be compared with its default.
            const std::string expected = &other == &member ? changed : SaveData{}.GetByName(other.name);
            EXPECT_EQ(data.GetByName(other.name), expected)
                << "setting " << member.name << " changed " << other.name;
        }
    }
}

// One call of SetByName with its expected outcome. The meaning of the last field depends on
// accepted.
struct SetCase {
    const char* name;
    const char* value;
    bool accepted;
    const char* expected;  // the member's value afterwards, or a fragment of the error
};

class SaveDataSetByName : public ::testing::TestWithParam<SetCase> {};

TEST_P(SaveDataSetByName, SetsTheMemberOrExplainsTheRefusal) {
    const SetCase& c = GetParam();
    SaveData data;
    std::string error;
    // The result is checked first, then either the stored value with no error text, or the error
    // text with an untouched record.
    EXPECT_EQ(data.SetByName(c.name, c.value, &error), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(data.GetByName(c.name), c.expected);
        EXPECT_TRUE(error.empty());
    } else {
        // Only a fragment is searched for, so most cases do not pin the full wording of the
        // message.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(data, SaveData{}) << "a refused value must leave the record unchanged";
    }
}

// Integers are accepted up to both 32-bit limits; 2147483648 is one past the upper limit and is
// refused, not wrapped. Parsing is strict: trailing letters, a leading space and a plus sign are
// refused. Bools accept the exact words true and false, so "1" and "TRUE" fail, and member names
// are case-sensitive, so "SlotCount" is unknown.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDataSetByName,
    ::testing::Values(SetCase{"tutBlue", "true", true, "true"},
                      SetCase{"directlyToSlot", "false", true, "false"}, SetCase{"level", "42", true, "42"},
                      SetCase{"coins", "-7", true, "-7"}, SetCase{"coins", "2147483647", true, "2147483647"},
                      SetCase{"coins", "-2147483648", true, "-2147483648"},
                      SetCase{"coins", "2147483648", false,
                              "coins takes a 32-bit integer, not \"2147483648\""},
                      SetCase{"slotCount", "abc", false, "32-bit integer"},
                      SetCase{"slotCount", "", false, "32-bit integer"},
                      SetCase{"slotCount", "5x", false, "32-bit integer"},
                      SetCase{"slotCount", " 5", false, "32-bit integer"},
                      SetCase{"slotCount", "+5", false, "32-bit integer"},
                      SetCase{"slotCount", "true", false, "32-bit integer"},
                      SetCase{"tutBlue", "1", false, "tutBlue takes true or false, not \"1\""},
                      SetCase{"tutBlue", "TRUE", false, "true or false"},
                      SetCase{"noSuchMember", "1", false, "unknown save member \"noSuchMember\""},
                      SetCase{"SlotCount", "5", false, "unknown save member"}));

TEST(SaveDataRecord, GetByNameOfAnUnknownMemberIsEmpty) {
    EXPECT_EQ(SaveData{}.GetByName("nope"), "");
}
