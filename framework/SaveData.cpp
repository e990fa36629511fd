// The member table of the save record and setting members by name.
#include "framework/SaveData.h"

#include <charconv>

namespace StandardAssets {

namespace {

// Finds, sets and prints record members by text through one static table that pairs each name with
// a typed pointer to member. The two helpers build its rows and keep kind and pointer in step,
// since readers choose the pointer by kind alone and the other one is null. SetByName and
// GetByName look the row up with FindMember, then apply its pointer to their own record.
SaveData::Member BoolMember(std::string_view name, bool SaveData::*field) {
    return {name, SaveData::Kind::Bool, field, nullptr};
}

SaveData::Member IntMember(std::string_view name, std::int32_t SaveData::*field) {
    return {name, SaveData::Kind::Int32, nullptr, field};
}

}  // namespace

const std::vector<SaveData::Member>& SaveData::Members() {
    // Built on the first call and constant afterwards. A field without a row here is neither
    // written by SaveFile::Encode nor zeroed by SaveFile::Decode, and its name is unknown to
    // SetByName.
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
        IntMember("cartType", &SaveData::cartType),
        BoolMember("directlyToSlot", &SaveData::directlyToSlot),
        BoolMember("collectibleItemOutline", &SaveData::collectibleItemOutline),
        BoolMember("flyingItemOutline", &SaveData::flyingItemOutline),
        BoolMember("backStickmenDarkColor", &SaveData::backStickmenDarkColor),
        BoolMember("backItemDarkColor", &SaveData::backItemDarkColor),
        BoolMember("blackThinOutlineForEverything", &SaveData::blackThinOutlineForEverything),
        IntMember("cameraType", &SaveData::cameraType),
        IntMember("cartColor", &SaveData::cartColor),
        IntMember("shelfSize", &SaveData::shelfSize),
        IntMember("itemType", &SaveData::itemType),
        IntMember("slotCount", &SaveData::slotCount),
        IntMember("levelStarts", &SaveData::levelStarts),
        IntMember("level", &SaveData::level),
        IntMember("coins", &SaveData::coins),
    };
    return members;
}

// Exact, case-sensitive linear search. The pointer stays valid because the table is static and
// never changes, so callers may keep it or compare it for identity, as the duplicate check in
// SaveFile.cpp does.
const SaveData::Member* SaveData::FindMember(std::string_view name) {
    for (const Member& member : Members()) {
        if (member.name == name) {
            return &member;
        }
    }
    return nullptr;
}

bool SaveData::SetByName(std::string_view name, std::string_view value, std::string* error) {
    // Returns false so that each error path is a single return statement, and drops the text when
    // the caller passed no error string.
    auto fail = [&](std::string message) {
        if (error != nullptr) {
            *error = std::move(message);
        }
        return false;
    };
    const Member* member = FindMember(name);
    if (member == nullptr) {
        return fail("unknown save member \"" + std::string(name) + "\"");
    }
    if (member->kind == Kind::Bool) {
        if (value != "true" && value != "false") {
            return fail(std::string(name) + " takes true or false, not \"" + std::string(value) + "\"");
        }
        this->*(member->boolField) = value == "true";
        return true;
    }
    std::int32_t parsed = 0;
    const char* end = value.data() + value.size();
    // from_chars already refuses "+5", " 5" and hexadecimal, which keeps scripts unambiguous.
    auto [ptr, ec] = std::from_chars(value.data(), end, parsed);
    // Both tests are needed: ec catches empty text and overflow such as "3000000000", while ptr
    // stops short of end for "12x", where from_chars itself succeeds with 12. Parsing into a local
    // leaves the field untouched on failure.
    if (ec != std::errc() || ptr != end) {
        return fail(std::string(name) + " takes a 32-bit integer, not \"" + std::string(value) + "\"");
    }
    this->*(member->intField) = parsed;
    return true;
}

std::string SaveData::GetByName(std::string_view name) const {
    const Member* member = FindMember(name);
    if (member == nullptr) {
        return {};
    }
    if (member->kind == Kind::Bool) {
        return this->*(member->boolField) ? "true" : "false";
    }
    return std::to_string(this->*(member->intField));
}

}  // namespace StandardAssets
