// The difficulty a level announces when it starts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class Difficulties : std::int32_t {
    Normal = 0,
    Hard = 1,
    VeryHard = 2,
};

inline constexpr std::array<Difficulties, 3> kAllDifficulties = {Difficulties::Normal, Difficulties::Hard,
                                                                 Difficulties::VeryHard};

/// "Normal", "Hard", "VeryHard"; "INVALID" for a value outside the enumeration.
constexpr std::string_view ToString(Difficulties difficulty) {
    switch (difficulty) {
        case Difficulties::Normal:
            return "Normal";
        case Difficulties::Hard:
            return "Hard";
        case Difficulties::VeryHard:
            return "VeryHard";
    }
    return "INVALID";
}

/// The difficulty with exactly this authored name (case matters); nothing for any other text.
constexpr std::optional<Difficulties> ParseDifficulties(std::string_view name) {
    for (Difficulties difficulty : kAllDifficulties) {
        if (ToString(difficulty) == name) {
            return difficulty;
        }
    }
    return std::nullopt;
}
