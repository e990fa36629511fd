// The save file's MS-NRBF bytes: the exact encoding of a record and a decoder that matches
// members by name and refuses damaged input without reading past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/SaveFile.h"

using StandardAssets::SaveData;
using StandardAssets::SaveFile;

namespace {

using Bytes = std::vector<std::uint8_t>;

// MS-NRBF primitive type codes, which stand in a member's additional type info when its binary
// type is 0, a primitive.
constexpr std::uint8_t kBoolean = 1;
constexpr std::uint8_t kInt32 = 8;

/// One member as it stands in a file: name, binary type, additional type info and value bytes.
struct FileMember {
    std::string name;
    // 0 marks a primitive. The damage cases below put other codes here, and those decide what
    // typeInfo has to hold.
    std::uint8_t binaryType = 0;
    Bytes typeInfo;
    Bytes value;
};

// Writes the lowest byte first. The cast to unsigned makes the shift work on the plain bit
// pattern, so -1 comes out as four 0xFF bytes.
void PutI32(Bytes& out, std::int32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
}

// The length goes first, seven bits to a byte with the lowest bits first, and a set top bit says
// that another byte follows. A length of 200 gives 0xC8 (72 plus the top bit) and then 0x01, as 72
// + 128 = 200. The loop runs at least once, so an empty text still gets its length byte 0.
void PutString(Bytes& out, std::string_view text) {
    std::size_t n = text.size();
    do {
        std::uint8_t low = n & 0x7F;
        n >>= 7;
        out.push_back(n != 0 ? (low | 0x80) : low);
    } while (n != 0);
    out.insert(out.end(), text.begin(), text.end());
}

FileMember Bool(std::string name, bool v) {
    return {std::move(name), 0, {kBoolean}, {std::uint8_t(v ? 1 : 0)}};
}

FileMember Int(std::string name, std::int32_t v) {
    FileMember m{std::move(name), 0, {kInt32}, {}};
    PutI32(m.value, v);
    return m;
}

/// A whole file built from the published record layout, independently of the encoder.
Bytes BuildFile(const std::vector<FileMember>& members, std::string_view library = SaveFile::kLibraryName,
                std::string_view className = "StandardAssets.SaveData") {
    // The stream header, 17 bytes: record type 0, root object id 1, header id -1 and format
    // version 1.0.
    Bytes out = {0};
    PutI32(out, 1);
    PutI32(out, -1);
    PutI32(out, 1);
    PutI32(out, 0);
    // The library record: type 12, the library's id 2 and its name.
    out.push_back(12);
    PutI32(out, 2);
    PutString(out, library);
    // The class record: type 5 and object id 1, which is the root id the header names.
    out.push_back(5);
    PutI32(out, 1);
    PutString(out, className);
    PutI32(out, static_cast<std::int32_t>(members.size()));
    // Names, binary types, type infos and values are four separate runs over all the members, so
    // they cannot be written member by member.
    for (const FileMember& m : members) {
        PutString(out, m.name);
    }
    for (const FileMember& m : members) {
        out.push_back(m.binaryType);
    }
    for (const FileMember& m : members) {
        out.insert(out.end(), m.typeInfo.begin(), m.typeInfo.end());
    }
    // Ties the class to the library record above, so it has to equal the id written there.
    PutI32(out, 2);
    for (const FileMember& m : members) {
        out.insert(out.end(), m.value.begin(), m.value.end());
    }
    // The message end record, a single byte.
    out.push_back(11);
    return out;
}

/// The 27 members of a new record, in order, written out from the record's contract.
std::vector<FileMember> NewRecordMembers() {
    // Order and values both count here, because the encoder's output is compared with this list
    // byte for byte.
    return {Bool("tutChainedShelf", false),
            Bool("tutHiddenShelf", false),
            Bool("tutHiddenStickman", false),
            Bool("tutIcedStickman", false),
            Bool("tutChainedStickman", false),
            Bool("tutBlue", false),
            Bool("tutYellow", false),
            Bool("tutPurple", false),
            Bool("tutPink", false),
            Bool("tutBrown", false),
            Bool("privacyPolicyAccepted", false),
            Bool("shelfGlass", false),
            Int("cartType", 0),
            Bool("directlyToSlot", true),
            Bool("collectibleItemOutline", true),
            Bool("flyingItemOutline", true),
            Bool("backStickmenDarkColor", true),
            Bool("backItemDarkColor", false),
            Bool("blackThinOutlineForEverything", false),
            Int("cameraType", 1),
            Int("cartColor", 0),
            Int("shelfSize", 0),
            Int("itemType", 0),
            Int("slotCount", 5),
            Int("levelStarts", 0),
            Int("level", 0),
            Int("coins", 0)};
}

/// Every member away from its default and at the top of its range: bools flipped, ints at their
/// largest usable value.
SaveData EveryMemberChanged() {
    // Turns directlyToSlot to false and slotCount to 8, for instance. Tests build on the fact that
    // no member keeps its default, since a member the decoder lost would otherwise go unnoticed;
    // the round-trip test checks it.
    SaveData data;
    for (const SaveData::Member& m : SaveData::Members()) {
        if (m.kind == SaveData::Kind::Bool) {
            data.*(m.boolField) = !(data.*(m.boolField));
        } else {
            data.*(m.intField) = m.maxValue;
        }
    }
    return data;
}

/// `data` as file members, in declaration order.
std::vector<FileMember> MembersOf(const SaveData& data) {
    // Reads the fields through the table's member pointers, so it does not depend on GetByName or
    // the encoder.
    std::vector<FileMember> members;
    for (const SaveData::Member& m : SaveData::Members()) {
        members.push_back(m.kind == SaveData::Kind::Bool ? Bool(std::string(m.name), data.*(m.boolField))
                                                         : Int(std::string(m.name), data.*(m.intField)));
    }
    return members;
}

// Where the first value byte stands: 17 bytes of header, 6 for the library's type, id and length
// byte, the library name, and 462 for the class record up to and including its library id. Holds
// only for a library name under 128 bytes, whose length fits one byte.
std::size_t ValuesOffset(std::size_t libraryLength) {
    return 17 + 6 + libraryLength + 462;
}

}  // namespace

TEST(SaveFileEncoding, NewRecordIsExactlyTheFourRecords) {
    const Bytes bytes = SaveFile::Encode(SaveData{});
    const std::size_t L = SaveFile::kLibraryName.size();
    // The fixed offsets below count on a one-byte length prefix.
    ASSERT_LT(L, 128u);
    // The 54 value bytes (18 bools and 9 ints of four bytes) and the end record follow the values
    // offset: 17 + 6 + 462 + 54 + 1 = 540.
    EXPECT_EQ(bytes.size(), 540 + L);
    EXPECT_EQ(bytes, BuildFile(NewRecordMembers()));

    // Spot checks against the record layout, in case the builder and the encoder agree on a mistake.
    const Bytes header = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 17), header);
    EXPECT_EQ(bytes[17], 12);
    EXPECT_EQ(bytes[22], L);
    EXPECT_EQ(bytes[23 + L], 5);
    const std::size_t values = ValuesOffset(L);
    // Steps back over the library id (4), the type infos (27) and the binary types (27).
    const std::size_t types = values - 4 - 27 - 27;
    for (std::size_t i = 0; i < 27; ++i) {
        EXPECT_EQ(bytes[types + i], 0) << "binary type of member " << i;
    }
    EXPECT_EQ(bytes[types + 27], kBoolean);     // tutChainedShelf
    EXPECT_EQ(bytes[types + 27 + 12], kInt32);  // cartType
    // Twelve bools and the four bytes of cartType come first, so directlyToSlot is at 16. Six
    // bools on is cameraType at 22, and four ints on is slotCount at 38. An int's low byte comes
    // first, so a small value can be read from that one byte.
    EXPECT_EQ(bytes[values + 16], 1);           // directlyToSlot
    EXPECT_EQ(bytes[values + 22], 1);           // cameraType
    EXPECT_EQ(bytes[values + 38], 5);           // slotCount
    EXPECT_EQ(bytes[values + 54], 11);
}

TEST(SaveFileEncoding, LengthIsFiveHundredFortyPlusTheLibraryName) {
    EXPECT_EQ(SaveFile::Encode(SaveData{}, "X").size(), 541u);
    EXPECT_EQ(SaveFile::Encode(SaveData{}, "").size(), 540u);
    // 127 is the longest name whose length still fits in one byte.
    EXPECT_EQ(SaveFile::Encode(SaveData{}, std::string(127, 'a')).size(), 667u);
}

TEST(SaveFileDecoding, RoundTripsARecordWithEveryMemberChanged) {
    const SaveData data = EveryMemberChanged();
    // Makes sure the record really has no default left in it, as a member the decoder skipped
    // would otherwise pass the comparison.
    for (const SaveData::Member& m : SaveData::Members()) {
        ASSERT_NE(data.GetByName(m.name), SaveData{}.GetByName(m.name)) << m.name;
    }
    SaveFile::DecodeResult decoded = SaveFile::Decode(SaveFile::Encode(data));
    ASSERT_TRUE(decoded.data) << decoded.error;
    EXPECT_EQ(*decoded.data, data);
}

TEST(SaveFileDecoding, MissingMembersTakeTheirDefaultsWithAWarning) {
    std::vector<FileMember> members = MembersOf(EveryMemberChanged());
    // Both members held something other than their default, 8 and false, so the defaults found
    // below can only come from their absence.
    std::erase_if(members,
                  [](const FileMember& m) { return m.name == "slotCount" || m.name == "directlyToSlot"; });
    SaveFile::DecodeResult decoded = SaveFile::Decode(BuildFile(members));
    ASSERT_TRUE(decoded.data) << decoded.error;
    EXPECT_EQ(decoded.data->slotCount, 5);
    EXPECT_TRUE(decoded.data->directlyToSlot);
    EXPECT_EQ(decoded.data->level, EveryMemberChanged().level);
    // The warnings follow the record's declaration order, in which directlyToSlot comes before
    // slotCount.
    EXPECT_EQ(decoded.warnings,
              (std::vector<std::string>{"directlyToSlot is missing; it takes its default true",
                                        "slotCount is missing; it takes its default 5"}));
}

TEST(SaveFileDecoding, AnEmptyClassGivesANewRecordWithAWarningPerMember) {
    SaveFile::DecodeResult decoded = SaveFile::Decode(BuildFile({}));
    ASSERT_TRUE(decoded.data) << decoded.error;
    EXPECT_EQ(*decoded.data, SaveData{});
    EXPECT_EQ(decoded.warnings.size(), SaveData::kMemberCount);
}

TEST(SaveFileDecoding, ASoundFileGivesNoWarning) {
    SaveFile::DecodeResult decoded = SaveFile::Decode(SaveFile::Encode(EveryMemberChanged()));
    ASSERT_TRUE(decoded.data) << decoded.error;
    EXPECT_TRUE(decoded.warnings.empty());
}

TEST(SaveFileDecoding, MembersInAnotherOrderAreMatchedByName) {
    const SaveData data = EveryMemberChanged();
    std::vector<FileMember> members = MembersOf(data);
    // Reverses names, types and values together, because each FileMember carries its own.
    std::reverse(members.begin(), members.end());
    SaveFile::DecodeResult decoded = SaveFile::Decode(BuildFile(members));
    ASSERT_TRUE(decoded.data) << decoded.error;
    EXPECT_EQ(*decoded.data, data);
}

/// A stored value the game cannot use takes the member's default; the rest of the file stands.
struct Unusable {
    const char* label;
    FileMember stored;
    const char* warning;
};

class SaveFileUnusableValue : public ::testing::TestWithParam<Unusable> {};

TEST_P(SaveFileUnusableValue, TakesTheDefaultWithAWarningNamingTheMember) {
    // With no member at its default, a decoder that reset more than the one bad member would be
    // caught by the comparison.
    const SaveData data = EveryMemberChanged();
    std::vector<FileMember> members = MembersOf(data);
    for (FileMember& m : members) {
        if (m.name == GetParam().stored.name) {
            // Swaps the stored entry for the unusable one and keeps its place and the member
            // count.
            m = GetParam().stored;
        }
    }
    SaveFile::DecodeResult decoded = SaveFile::Decode(BuildFile(members));
    ASSERT_TRUE(decoded.data) << decoded.error;
    SaveData expected = data;
    expected.ResetMember(*SaveData::FindMember(GetParam().stored.name));
    EXPECT_EQ(*decoded.data, expected);
    EXPECT_EQ(decoded.warnings, std::vector<std::string>{GetParam().warning});
}

// 524293 is the default 5 with bit 19 set (524288 + 5). Members whose range ends at the highest
// Int32 can only be too low, so their warning says "less than 0" instead of naming a range. 0x81
// is the byte 129, which has its lowest bit set and still must not count as true.
INSTANTIATE_TEST_SUITE_P(
    Members, SaveFileUnusableValue,
    ::testing::Values(
        Unusable{"SlotCountFromAFlippedBit", Int("slotCount", 524293),
                 "slotCount is 524293, outside 1 to 8; it takes its default 5"},
        Unusable{"NoSlots", Int("slotCount", 0), "slotCount is 0, outside 1 to 8; it takes its default 5"},
        Unusable{"MoreSlotsThanTheRowHolds", Int("slotCount", 9),
                 "slotCount is 9, outside 1 to 8; it takes its default 5"},
        Unusable{"NegativeLevel", Int("level", -4), "level is -4, less than 0; it takes its default 0"},
        Unusable{"NegativeCoins", Int("coins", std::numeric_limits<std::int32_t>::min()),
                 "coins is -2147483648, less than 0; it takes its default 0"},
        Unusable{"NegativeLevelStarts", Int("levelStarts", -1),
                 "levelStarts is -1, less than 0; it takes its default 0"},
        Unusable{"CameraType", Int("cameraType", 4),
                 "cameraType is 4, outside 0 to 3; it takes its default 1"},
        Unusable{"CartType", Int("cartType", -1), "cartType is -1, outside 0 to 3; it takes its default 0"},
        Unusable{"CartColor", Int("cartColor", 2), "cartColor is 2, outside 0 to 1; it takes its default 0"},
        Unusable{"ShelfSize", Int("shelfSize", 3), "shelfSize is 3, outside 0 to 2; it takes its default 0"},
        Unusable{"ItemType", Int("itemType", 3), "itemType is 3, outside 0 to 2; it takes its default 0"},
        Unusable{"BoolByte",
                 {"directlyToSlot", 0, {kBoolean}, {0x81}},
                 "directlyToSlot holds the byte 129, not 0 or 1; it takes its default true"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SaveFileDecoding, BytesAfterTheEndRecordAreIgnoredWithAWarning) {
    const SaveData data = EveryMemberChanged();
    Bytes bytes = SaveFile::Encode(data);
    // The encoding ends with the end record, so its last index is the position the warning must
    // name.
    const std::size_t endAt = bytes.size() - 1;
    // The first extra byte looks like another end record; it too must be counted among the ignored
    // bytes.
    bytes.insert(bytes.end(), {11, 0, 0x42});
    SaveFile::DecodeResult decoded = SaveFile::Decode(bytes);
    ASSERT_TRUE(decoded.data) << decoded.error;
    EXPECT_EQ(*decoded.data, data);
    EXPECT_EQ(decoded.warnings, std::vector<std::string>{"3 bytes after the message end record at byte " +
                                                         std::to_string(endAt) + " are ignored"});
}

// The range check belongs to decoding: Encode writes a slotCount of 524293 and a level of -4
// unchanged.
TEST(SaveFileDecoding, TheEncoderWritesValuesAsTheyAre) {
    SaveData data;
    data.slotCount = 524293;
    data.level = -4;
    const Bytes bytes = SaveFile::Encode(data);
    std::vector<FileMember> members = NewRecordMembers();
    for (FileMember& m : members) {
        if (m.name == "slotCount")
            m = Int("slotCount", 524293);
        if (m.name == "level")
            m = Int("level", -4);
    }
    EXPECT_EQ(bytes, BuildFile(members));
}

TEST(SaveFileDecoding, NoSingleFlippedBitGivesAnUnusableRecord) {
    SaveData played = EveryMemberChanged();
    // Ordinary values inside the ranges, so that a single flipped bit can push them out as well as
    // move them within.
    played.slotCount = 5;
    played.level = 37;
    played.coins = 1250;
    const Bytes whole = SaveFile::Encode(played);
    for (std::size_t bit = 0; bit < whole.size() * 8; ++bit) {
        Bytes bytes = whole;
        // Bit 19, for example, is bit 3 of byte 2.
        bytes[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        SaveFile::DecodeResult decoded = SaveFile::Decode(bytes);
        // Two outcomes are allowed: a refusal with a reason, or a record whose ints are all in
        // range. The values may still differ from those saved: coins of 1250 with its lowest bit
        // flipped reads as 1251.
        if (!decoded.data) {
            EXPECT_FALSE(decoded.error.empty()) << "bit " << bit;
            continue;
        }
        for (const SaveData::Member& m : SaveData::Members()) {
            if (m.kind == SaveData::Kind::Int32) {
                EXPECT_TRUE(SaveData::InRange(m, (*decoded.data).*(m.intField)))
                    << "bit " << bit << ": " << m.name;
            }
        }
    }
}

TEST(SaveFileDecoding, AcceptsALibraryNameOfAnyLength) {
    const SaveData data = EveryMemberChanged();
    for (std::size_t length : {200u, 20000u}) {
        const std::string library(length, 'L');
        const Bytes bytes = SaveFile::Encode(data, library);
        // Two length bytes hold 14 bits, up to 16383, so 200 needs two and 20000 needs three. The
        // 540 already counts one length byte, hence the - 1 below: 540 + 200 + 2 - 1 = 741.
        const std::size_t prefix = length < 16384 ? 2 : 3;
        EXPECT_EQ(bytes.size(), 540 + length + prefix - 1);
        if (length == 200) {
            EXPECT_EQ(bytes[22], 0xC8);
            EXPECT_EQ(bytes[23], 0x01);
        }
        EXPECT_EQ(bytes, BuildFile(MembersOf(data), library));
        SaveFile::DecodeResult decoded = SaveFile::Decode(bytes);
        ASSERT_TRUE(decoded.data) << decoded.error;
        EXPECT_EQ(*decoded.data, data);
    }
}

TEST(SaveFileDecoding, EveryTruncationOfAValidFileIsAnError) {
    const Bytes whole = SaveFile::Encode(EveryMemberChanged());
    // Runs from the empty input to the file without its last byte, which lacks nothing but the end
    // record.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        // An exact-size copy, so that a read past the end is an overrun the sanitizers can see.
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        SaveFile::DecodeResult decoded = SaveFile::Decode(prefix);
        EXPECT_FALSE(decoded.data) << "a prefix of " << length << " bytes decoded";
        EXPECT_FALSE(decoded.error.empty());
    }
}

struct Damage {
    const char* label;
    // A plain function pointer, which fits both the lambdas without captures and
    // PseudoRandomBytes. The bytes are built when the test runs, not when it is registered.
    Bytes (*make)();
    const char* fragment;
};

class SaveFileDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(SaveFileDamage, IsRefusedWithAReason) {
    const Bytes bytes = GetParam().make();
    SaveFile::DecodeResult decoded = SaveFile::Decode(bytes);
    EXPECT_FALSE(decoded.data);
    EXPECT_NE(decoded.error.find(GetParam().fragment), std::string::npos) << decoded.error;
}

namespace {

// After the 17 header bytes, the library record's type byte and its four-byte id.
constexpr std::size_t kLibraryPrefixAt = 22;

/// A valid file whose library-name length prefix is replaced by `prefix`.
Bytes WithLibraryPrefix(const Bytes& prefix) {
    Bytes bytes = SaveFile::Encode(SaveData{}, "lib");
    // The name "lib" has a one-byte prefix, so erasing one byte removes it whole. The new prefix
    // may be longer and moves the rest of the file along.
    bytes.erase(bytes.begin() + kLibraryPrefixAt);
    bytes.insert(bytes.begin() + kLibraryPrefixAt, prefix.begin(), prefix.end());
    return bytes;
}

/// A valid file (library "lib") with its member count replaced.
Bytes WithMemberCount(std::int32_t count) {
    Bytes bytes = SaveFile::Encode(SaveData{}, "lib");
    // Header, library record up to its name, the name "lib", the class record's type, its object
    // id, and the class name of 23 characters with its length byte: 55 in all.
    const std::size_t at = 17 + 6 + 3 + 1 + 4 + 24;
    // Only the count changes; the 27 names stay. With a count of 26 the last name, coins, is read
    // as binary types: its length 5 falls to tutChainedShelf, and the letter c, 99, to
    // tutHiddenShelf, the member the error names.
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(count) >> (8 * i));
    }
    return bytes;
}

// Keeps the member's place and the count of 27, so only the replaced entry can be the cause of a
// refusal.
std::vector<FileMember> NewRecordWith(FileMember replacement) {
    std::vector<FileMember> members = NewRecordMembers();
    for (FileMember& m : members) {
        if (m.name == replacement.name) {
            m = replacement;
        }
    }
    return members;
}

Bytes PseudoRandomBytes() {
    Bytes bytes(600);
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::uint32_t state = 12345;
    for (std::uint8_t& b : bytes) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte, because the low bits of such a generator repeat after a short cycle.
        b = static_cast<std::uint8_t>(state >> 24);
    }
    bytes[0] = 0;  // past the first check, so the damage is met deeper in
    return bytes;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileDamage,
    ::testing::Values(
        Damage{"LengthPrefixClaimingTwoGigabytes",
               [] {
                   // Four times seven set bits and then 7 << 28 make 2147483647, the largest
                   // length an Int32 can hold. It is in range as a number but far beyond the bytes
                   // that are there.
                   return WithLibraryPrefix({0xFF, 0xFF, 0xFF, 0xFF, 0x07});
               },
               "claims 2147483647 bytes"},
        Damage{"LengthPrefixBeyondThirtyOneBits",
               [] {
                   // 8 << 28 is 2147483648, one more than the case above.
                   return WithLibraryPrefix({0x80, 0x80, 0x80, 0x80, 0x08});
               },
               "out of range"},
        Damage{"LengthPrefixOfSixBytes",
               [] {
                   // The bits add up to 3, the true length of "lib", so the refusal comes from the
                   // prefix having more than five bytes and not from its value.
                   return WithLibraryPrefix({0x83, 0x80, 0x80, 0x80, 0x80, 0x00});
               },
               "out of range"},
        Damage{"NegativeMemberCount", [] { return WithMemberCount(-1); }, "member count -1"},
        Damage{"AbsurdMemberCount", [] { return WithMemberCount(2000000000); }, "not plausible"},
        Damage{"MemberCountBeyondTheInput", [] { return WithMemberCount(4000); }, "not plausible"},
        Damage{"FewerMembersThanTheNamesThatFollow", [] { return WithMemberCount(26); },
               "member tutHiddenShelf has the invalid binary type 99"},
        Damage{"Empty", [] { return Bytes{}; }, "file ends"},
        Damage{"OneByte", [] { return Bytes{0xFF}; }, "not an MS-NRBF stream"},
        Damage{"Text",
               [] {
                   return Bytes{'{', '}', '\n'};
               },
               "not an MS-NRBF stream"},
        Damage{"Zeros", [] { return Bytes(600, 0); }, "unsupported format version 0.0"},
        Damage{"PseudoRandom", PseudoRandomBytes, "version"},
        Damage{"OtherRootClass",
               [] { return BuildFile(NewRecordMembers(), "lib", "StandardAssets.SettingsData"); },
               "not a StandardAssets.SaveData"},
        Damage{"NoMessageEnd",
               [] {
                   Bytes b = SaveFile::Encode(SaveData{});
                   // The last byte is the end record; 12 is the type of a library record.
                   b.back() = 12;
                   return b;
               },
               "message end"},
        Damage{"UnknownLibraryId",
               [] {
                   Bytes b = SaveFile::Encode(SaveData{}, "lib");
                   // Byte 18 is the low byte of the library record's id. The class still refers to
                   // library 2, which no record declares any more.
                   b[18] = 9;
                   return b;
               },
               "library 2"},
        Damage{"KnownMemberOfAnotherType",
               [] {
                   // Type code 7 is Int16, with a two-byte value. The 5 would suit slotCount, so
                   // it is refused for its type alone.
                   return BuildFile(NewRecordWith({"slotCount", 0, {7}, {5, 0}}));
               },
               "slotCount is stored as Int16, expected Int32"},
        Damage{"StringMember",
               [] {
                   // Binary type 1 is a string and has no additional type info.
                   return BuildFile(NewRecordWith({"coins", 1, {}, {}}));
               },
               "coins is of binary type String: unsupported"},
        Damage{"ClassMember",
               [] {
                   // Binary type 4 is a class, whose type info is the class name and a library id.
                   Bytes info;
                   PutString(info, "Some.Class");
                   PutI32(info, 2);
                   return BuildFile(NewRecordWith({"coins", 4, info, {}}));
               },
               "unsupported"},
        Damage{"InvalidBinaryType",
               [] {
                   // The binary types of MS-NRBF run from 0 to 7.
                   return BuildFile(NewRecordWith({"coins", 9, {}, {}}));
               },
               "invalid binary type 9"},
        Damage{"UnknownMember",
               [] {
                   std::vector<FileMember> m = NewRecordMembers();
                   // Takes coins out first so that the count stays at 27; with 28 members the
                   // count itself would be refused before the name was looked at.
                   m.pop_back();
                   m.push_back({"futureMember", 0, {kInt32}, {1, 0, 0, 0}});
                   return BuildFile(m);
               },
               "member \"futureMember\" at byte"},
        Damage{"FlippedBitInAMemberName",
               [] {
                   std::vector<FileMember> m = NewRecordMembers();
                   for (FileMember& member : m) {
                       if (member.name == "slotCount")
                           member.name = "slotCoun\xF4";
                   }
                   return BuildFile(m);
               },
               "member \"slotCoun\\xF4\" at byte 463 is not a member of StandardAssets.SaveData"},
        Damage{"MoreMembersThanTheRecordHas",
               [] {
                   std::vector<FileMember> m = NewRecordMembers();
                   m.push_back(Int("extra", 1));
                   return BuildFile(m);
               },
               "member count 28 at byte 122 is not plausible"},
        Damage{"ManyLibraryRecords",
               [] {
                   Bytes b = SaveFile::Encode(SaveData{}, "lib");
                   // A complete library record: type 12, id 2 and the one-letter name x.
                   Bytes library = {12, 2, 0, 0, 0, 1, 'x'};
                   // Each copy goes in at byte 17, right after the header. Sixteen of them and the
                   // file's own record make 17, one over the limit.
                   for (int i = 0; i < 16; ++i) b.insert(b.begin() + 17, library.begin(), library.end());
                   return b;
               },
               "more than 16 binary library records"},
        Damage{"DuplicateMember",
               [] {
                   std::vector<FileMember> m = NewRecordMembers();
                   // Overwrites coins, so the count stays at 27 and the second level is what the
                   // decoder refuses. The missing coins alone would only bring a warning.
                   m.back() = Int("level", 3);
                   return BuildFile(m);
               },
               "level appears twice"}),
    [](const auto& info) { return std::string(info.param.label); });
