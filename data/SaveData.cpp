// The member table of the save record and setting members by name.
#include "data/SaveData.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "engine/core/QuotedText.h"

namespace StandardAssets {

namespace {

// Used as a maximum it makes the upper half of the range test pass for any int32. SaveFile's
// decoder looks for this same value to word its warning as "less than" the minimum.
constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

// The int pointer stays null, so code must look at kind before it follows either pointer. The
// bounds 0 and 1 are not consulted for a bool: InRange accepts it by kind alone.
SaveData::Member BoolMember(std::string_view name, bool SaveData::*field) {
    return {name, SaveData::Kind::Bool, field, nullptr, 0, 1};
}

/// The ranges are what the readers of each member can show: a value outside them plays as
/// something broken (no slots, a negative level, a camera that looks at nothing).
SaveData::Member IntMember(std::string_view name, std::int32_t SaveData::*field, std::int32_t minValue,
                           std::int32_t maxValue) {
    return {name, SaveData::Kind::Int32, nullptr, field, minValue, maxValue};
}

}  // namespace

const std::vector<SaveData::Member>& SaveData::Members() {
    // The order here is the order of names and values in the save file, and a member's index is
    // its bit in the decoder's seen mask. The table must hold exactly kMemberCount entries, since
    // FindMember and the decoder index it up to that count. A new member also changes kValueBytes
    // in SaveFile.cpp. The vector is never altered after it is built, so pointers to its entries
    // stay valid.
    static const std::vector<Member> members = {
        BoolMember("tutChainedShelf", &SaveData::tutChainedShelf),
        BoolMember("tutHiddenShelf", &SaveData::tutHiddenShelf),
        BoolMember("tutHiddenStickman", &SaveData::tutHiddenStickman),
        BoolMember("tutIcedStickman", &SaveData::tutIcedStickman),
        BoolMember("tutChainedStickman", &SaveData::tutChainedStickman),
        BoolMember("tutBlue", &SaveData::tutBlue),
        BoolMember("tutYellow", &SaveData::tutYellow),
        BoolMember("tutPurple", &SaveData::tutPurple),
        BoolMember("tutPink", &SaveData::tutPink),
        BoolMember("tutBrown", &SaveData::tutBrown),
        BoolMember("privacyPolicyAccepted", &SaveData::privacyPolicyAccepted),
        BoolMember("shelfGlass", &SaveData::shelfGlass),
        IntMember("cartType", &SaveData::cartType, 0, 3),
        BoolMember("directlyToSlot", &SaveData::directlyToSlot),
        BoolMember("collectibleItemOutline", &SaveData::collectibleItemOutline),
        BoolMember("flyingItemOutline", &SaveData::flyingItemOutline),
        BoolMember("backStickmenDarkColor", &SaveData::backStickmenDarkColor),
        BoolMember("backItemDarkColor", &SaveData::backItemDarkColor),
        BoolMember("blackThinOutlineForEverything", &SaveData::blackThinOutlineForEverything),
        IntMember("cameraType", &SaveData::cameraType, 0, 3),
        IntMember("cartColor", &SaveData::cartColor, 0, 1),
        IntMember("shelfSize", &SaveData::shelfSize, 0, 2),
        IntMember("itemType", &SaveData::itemType, 0, 2),
        IntMember("slotCount", &SaveData::slotCount, 1, kMaxSlotCount),
        IntMember("levelStarts", &SaveData::levelStarts, 0, kNoLimit),
        IntMember("level", &SaveData::level, 0, kNoLimit),
        IntMember("coins", &SaveData::coins, 0, kNoLimit),
    };
    return members;
}

const SaveData::Member* SaveData::FindMember(std::string_view name) {
    // Sorted by name once, so a lookup is a binary search.
    static const auto byName = [] {
        // Pointers are sorted rather than the members, which leaves the table in file order.
        std::array<const Member*, kMemberCount> sorted{};
        const auto& members = Members();
        for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i] = &members[i];
        std::sort(sorted.begin(), sorted.end(),
                  [](const Member* a, const Member* b) { return a->name < b->name; });
        return sorted;
    }();
    // lower_bound gives the first name not less than the one sought, which need not be equal:
    // "coin" lands on "coins", and a name past the last lands on end. Hence both tests below.
    auto it = std::lower_bound(byName.begin(), byName.end(), name,
                               [](const Member* m, std::string_view n) { return m->name < n; });
    return it != byName.end() && (*it)->name == name ? *it : nullptr;
}

// Goes through GetByName on a fresh record, so the text is one that SetByName accepts and the
// initialisers in the struct remain the only place that holds defaults.
std::string SaveData::DefaultText(const Member& member) {
    return SaveData{}.GetByName(member.name);
}

// Copies one field from a default record built on the first call; the other fields keep their
// values.
void SaveData::ResetMember(const Member& member) {
    static const SaveData defaults;
    if (member.kind == Kind::Bool) {
        this->*(member.boolField) = defaults.*(member.boolField);
    } else {
        this->*(member.intField) = defaults.*(member.intField);
    }
}

// Meant for int members. For a bool it would speak of 0 to 1, so the callers word that case
// themselves.
std::string SaveData::RangeText(const Member& member) {
    return "a whole number from " + std::to_string(member.minValue) + " to " +
           std::to_string(member.maxValue);
}

bool SaveData::SetInt(const Member& member, std::int32_t value, std::string* error) {
    // The kind must be tested first: InRange is true for a bool, whose intField is null. Setting
    // slotCount to 9 gives "slotCount takes a whole number from 1 to 8, not 9".
    if (member.kind != Kind::Int32 || !InRange(member, value)) {
        if (error != nullptr) {
            *error = std::string(member.name) + " takes " +
                     (member.kind == Kind::Int32 ? RangeText(member) : std::string("true or false")) +
                     ", not " + std::to_string(value);
        }
        return false;
    }
    this->*(member.intField) = value;
    return true;
}

bool SaveData::SetByName(std::string_view name, std::string_view value, std::string* error) {
    // Returns false so that a refusal is a single return statement. A null error pointer just
    // drops the message.
    auto fail = [&](std::string message) {
        if (error != nullptr) {
            *error = std::move(message);
        }
        return false;
    };
    const Member* member = FindMember(name);
    if (member == nullptr) {
        return fail("unknown save member " + engine::Quoted(name));
    }
    if (member->kind == Kind::Bool) {
        // The match is exact, so "True", "1" and the empty string are refused.
        if (value != "true" && value != "false") {
            return fail(std::string(name) + " takes true or false, not " + engine::Quoted(value));
        }
        this->*(member->boolField) = value == "true";
        return true;
    }
    std::int32_t parsed = 0;
    const char* end = value.data() + value.size();
    // from_chars already refuses "+5", " 5" and hexadecimal, which keeps scripts unambiguous.
    auto [ptr, ec] = std::from_chars(value.data(), end, parsed);
    // ec reports text that is no number, an empty value, or one too big for 32 bits; ptr short of
    // end means trailing characters, as in "5x". A value such as "-1" parses and is then refused
    // by its range.
    if (ec != std::errc() || ptr != end || !InRange(*member, parsed)) {
        return fail(std::string(name) + " takes " + RangeText(*member) + ", not " + engine::Quoted(value));
    }
    // The only write for an int, placed after all the checks so that a refusal leaves the record
    // as it was.
    this->*(member->intField) = parsed;
    return true;
}

std::string SaveData::GetByName(std::string_view name) const {
    const Member* member = FindMember(name);
    if (member == nullptr) {
        // No known member yields empty text, so an empty result can only mean an unknown name.
        return {};
    }
    if (member->kind == Kind::Bool) {
        return this->*(member->boolField) ? "true" : "false";
    }
    return std::to_string(this->*(member->intField));
}

}  // namespace StandardAssets
