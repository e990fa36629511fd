// The persisted player record: progress, coins, tutorials seen, consent and look-and-feel
// switches, plus a by-name view of its members for the save file and the headless driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace StandardAssets {

/// How a stickman carries its items (`cartType`): the save record keeps the integer.
enum class CartType : std::int32_t { Closed = 0, NoCart = 1, NoCartSecondPose = 2, Open = 3 };
/// Where the camera stands (`cameraType`): two perspective views, then two flat (orthographic) ones.
enum class CameraType : std::int32_t { Low = 0, High = 1, FlatNear = 2, FlatFar = 3 };

/// Members in declaration order, which is also their order in the save file. The initialisers are
/// the defaults of a new record.
struct SaveData {
    bool tutChainedShelf = false;
    bool tutHiddenShelf = false;
    bool tutHiddenStickman = false;
    bool tutIcedStickman = false;
    bool tutChainedStickman = false;
    bool tutBlue = false;
    bool tutYellow = false;
    bool tutPurple = false;
    bool tutPink = false;
    bool tutBrown = false;
    bool privacyPolicyAccepted = false;
    bool shelfGlass = false;
    std::int32_t cartType = 0;
    bool directlyToSlot = true;
    bool collectibleItemOutline = true;
    bool flyingItemOutline = true;
    bool backStickmenDarkColor = true;
    bool backItemDarkColor = false;
    bool blackThinOutlineForEverything = false;
    std::int32_t cameraType = 1;
    std::int32_t cartColor = 0;
    std::int32_t shelfSize = 0;
    std::int32_t itemType = 0;
    std::int32_t slotCount = 5;
    std::int32_t levelStarts = 0;
    std::int32_t level = 0;
    std::int32_t coins = 0;

    CartType Cart() const { return static_cast<CartType>(cartType); }
    CameraType Camera() const { return static_cast<CameraType>(cameraType); }
    /// The flat cameras see the board from further away: outlines are drawn 20 times as wide.
    bool FlatCamera() const { return Camera() == CameraType::FlatNear || Camera() == CameraType::FlatFar; }

    enum class Kind { Bool, Int32 };

    /// The slot row shows at most this many slots on a portrait screen.
    static constexpr std::int32_t kMaxSlotCount = 8;

    /// One member as the save file and the driver see it: exactly one of the two pointers is set,
    /// the one matching `kind`. An int member's usable values run from `minValue` to `maxValue`.
    struct Member {
        std::string_view name;
        Kind kind;
        bool SaveData::*boolField;
        std::int32_t SaveData::*intField;
        std::int32_t minValue;
        std::int32_t maxValue;
    };

    static constexpr std::size_t kMemberCount = 27;
    /// All 27 members in declaration order.
    static const std::vector<Member>& Members();
    /// The member called `name`, or nullptr.
    static const Member* FindMember(std::string_view name);

    /// Whether `value` is one the game can use for the int member (bools always are).
    static bool InRange(const Member& member, std::int32_t value) {
        return member.kind == Kind::Bool || (value >= member.minValue && value <= member.maxValue);
    }
    /// The member's value in a new record, as GetByName writes it ("5", "true").
    static std::string DefaultText(const Member& member);
    /// Sets the member back to its value in a new record.
    void ResetMember(const Member& member);

    /// "a whole number from 1 to 8": the values an int member takes, as messages name them.
    static std::string RangeText(const Member& member);

    /// Every path that sets a member from outside (the driver's set, the developer panel, the
    /// level command's --set) comes through these two, and the save file's decoder checks the
    /// same ranges, so no path stores a value the game cannot play with.
    /// Sets an int member when `value` is in its range; otherwise false, the record unchanged,
    /// with the member, the value and the range in `*error` when given.
    bool SetInt(const Member& member, std::int32_t value, std::string* error = nullptr);
    /// Sets a member from text: "true"/"false" for a bool, a decimal integer in the member's range
    /// for an int. False, with the reason in `*error` when given, for an unknown member or a bad
    /// value; the record is then unchanged.
    bool SetByName(std::string_view name, std::string_view value, std::string* error = nullptr);
    /// The member's value as SetByName accepts it; empty for an unknown member.
    std::string GetByName(std::string_view name) const;

    friend bool operator==(const SaveData&, const SaveData&) = default;
};

}  // namespace StandardAssets
