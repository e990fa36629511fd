// The game's sounds by number; the number indexes the sound manager's sources and locks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Numbers the sounds and converts them to and from their names. A new sound needs the next number
// here, a higher kSoundTypeCount and its name at the same position in kNames.
enum class SoundType : std::int32_t {
    tap = 0,
    collect = 1,
    hidden = 2,
    chain = 3,
    glassCrack = 4,
    glassBreak = 5,
    win = 6,
    fail = 7,
    button = 8,
    ice = 9,
    objectDone = 10,
    coins = 11,
    newFeature = 12,
    /// A tap the board refuses, beside the shake.
    refusal = 13,
};

inline constexpr int kSoundTypeCount = 14;

constexpr std::string_view ToString(SoundType type) {
    constexpr std::array<std::string_view, kSoundTypeCount> kNames = {
        "tap",  "collect", "hidden", "chain",      "glassCrack", "glassBreak", "win",
        "fail", "button",  "ice",    "objectDone", "coins",      "newFeature", "refusal"};
    // A value cast from outside the range gives "INVALID" instead of reading past the array.
    auto i = static_cast<std::int32_t>(type);
    return i >= 0 && i < kSoundTypeCount ? kNames[static_cast<std::size_t>(i)] : "INVALID";
}

// Searches through ToString, so both directions share one table: "ice" gives 9. The match is
// exact, and "INVALID" gives nullopt.
constexpr std::optional<SoundType> ParseSoundType(std::string_view name) {
    for (int i = 0; i < kSoundTypeCount; ++i) {
        if (ToString(static_cast<SoundType>(i)) == name)
            return static_cast<SoundType>(i);
    }
    return std::nullopt;
}
