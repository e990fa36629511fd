// The shared enumerations: their values and the authored names they are stored under.
#include <gtest/gtest.h>

#include <string>

#include "data/ChainDirection.h"
#include "data/Colors.h"
#include "data/Difficulties.h"

namespace {

// Checks that each enumerator keeps its number and its authored name, and that the name parses
// back to the same value. A row of Named holds the three together; colours run as one gtest case
// per row, while difficulties and chain directions are looped over inside a single test. The
// remaining tests cover the order of kAllColors and text or values that belong to no enumerator.
template <typename Enum>
struct Named {
    Enum value;
    int number;
    const char* name;
};

}  // namespace

class LevelDataColourNames : public ::testing::TestWithParam<Named<Colors>> {};

TEST_P(LevelDataColourNames, RoundTripUnderTheAuthoredName) {
    const auto& [value, number, name] = GetParam();
    EXPECT_EQ(static_cast<int>(value), number);
    EXPECT_EQ(ToString(value), name);
    // The parser gives an optional, and an empty one never equals a value, so an unknown name
    // fails here too.
    EXPECT_EQ(ParseColors(name), value);
}

// The name also serves as the gtest case name. NULL is a standard macro, so the enumerator is
// NULL_ while its text stays "NULL".
INSTANTIATE_TEST_SUITE_P(
    All, LevelDataColourNames,
    ::testing::Values(Named<Colors>{Colors::NULL_, 0, "NULL"}, Named<Colors>{Colors::RED, 1, "RED"},
                      Named<Colors>{Colors::ORANGE, 2, "ORANGE"}, Named<Colors>{Colors::YELLOW, 3, "YELLOW"},
                      Named<Colors>{Colors::GREEN, 4, "GREEN"}, Named<Colors>{Colors::BLUE, 5, "BLUE"},
                      Named<Colors>{Colors::PURPLE, 6, "PURPLE"}, Named<Colors>{Colors::PINK, 7, "PINK"},
                      Named<Colors>{Colors::BROWN, 8, "BROWN"},
                      Named<Colors>{Colors::DARKBLUE, 9, "DARKBLUE"},
                      Named<Colors>{Colors::DARKGREEN, 10, "DARKGREEN"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelDataEnums, EveryColourIsListedOnceInValueOrder) {
    for (std::size_t i = 0; i < kAllColors.size(); ++i) {
        // Position and value must agree, so GREEN, with value 4, has to sit at kAllColors[4]; a
        // repeated or skipped colour breaks the match.
        EXPECT_EQ(static_cast<std::size_t>(kAllColors[i]), i);
    }
}

TEST(LevelDataEnums, DifficultiesAndChainDirectionsUseTheirAuthoredNames) {
    const Named<Difficulties> difficulties[] = {{Difficulties::Normal, 0, "Normal"},
                                                {Difficulties::Hard, 1, "Hard"},
                                                {Difficulties::VeryHard, 2, "VeryHard"}};
    for (const auto& [value, number, name] : difficulties) {
        EXPECT_EQ(static_cast<int>(value), number);
        EXPECT_EQ(ToString(value), name);
        EXPECT_EQ(ParseDifficulties(name), value);
    }
    const Named<ChainDirection> directions[] = {{ChainDirection::NONE, 0, "NONE"},
                                                {ChainDirection::RIGHT, 1, "RIGHT"},
                                                {ChainDirection::LEFT, 2, "LEFT"}};
    for (const auto& [value, number, name] : directions) {
        EXPECT_EQ(static_cast<int>(value), number);
        EXPECT_EQ(ToString(value), name);
        EXPECT_EQ(ParseChainDirection(name), value);
    }
}

TEST(LevelDataEnums, OtherTextIsNoName) {
    // Parsing takes the exact text: no trimming, no change of case, and not the C++ spelling
    // NULL_.
    for (const char* text : {"", "red", "Null", "NULL_", "None_", " RED", "RED "}) {
        EXPECT_EQ(ParseColors(text), std::nullopt) << text;
    }
    EXPECT_EQ(ParseDifficulties("hard"), std::nullopt);
    EXPECT_EQ(ParseChainDirection("none"), std::nullopt);
    // 11 is one past DARKGREEN, the highest colour at 10. A value outside the enumeration must
    // still give a text.
    EXPECT_EQ(ToString(static_cast<Colors>(11)), "INVALID");
    EXPECT_EQ(ToString(static_cast<ChainDirection>(-1)), "INVALID");
}
