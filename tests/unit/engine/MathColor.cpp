// Colours: hex text round trips, rejected text, and clamped interpolation.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/math/Color.h"

namespace engine {
namespace {

// Parses hex text into colours and writes them back, then checks interpolation and tinting on
// colour values. A table row holds the input text, the colour expected from it and the normalised
// text that ToHex should give, which can differ from the input. A second table lists texts that
// must yield no colour.
struct HexCase {
    const char* text;
    Color color;
    const char* written;
};
std::ostream& operator<<(std::ostream& out, const HexCase& c) {
    return out << c.text;
}

class ColorHex : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorHex, ParsesAndWritesBack) {
    const HexCase& c = GetParam();
    std::optional<Color> parsed = Color::FromHex(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_NEAR(parsed->r, c.color.r, 1e-5f);
    EXPECT_NEAR(parsed->g, c.color.g, 1e-5f);
    EXPECT_NEAR(parsed->b, c.color.b, 1e-5f);
    EXPECT_NEAR(parsed->a, c.color.a, 1e-5f);
    EXPECT_EQ(parsed->ToHex(), c.written);
    // Exact equality is possible here because both colours come from the same byte values.
    EXPECT_EQ(Color::FromHex(parsed->ToHex()), parsed);
}

// Six digits imply full alpha, so FF is added on writing, and lower-case digits come back in upper
// case.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColorHex,
    ::testing::Values(HexCase{"#FF0000", {1, 0, 0, 1}, "#FF0000FF"},
                      HexCase{"#00000000", {0, 0, 0, 0}, "#00000000"},
                      HexCase{"#1a2B3c", {26 / 255.0f, 43 / 255.0f, 60 / 255.0f, 1}, "#1A2B3CFF"},
                      HexCase{"#FFFFFF80", {1, 1, 1, 128 / 255.0f}, "#FFFFFF80"}));

class ColorHexRejects : public ::testing::TestWithParam<const char*> {};

TEST_P(ColorHexRejects, MalformedText) {
    EXPECT_FALSE(Color::FromHex(GetParam()).has_value());
}

// Only six or eight digits after the # are accepted, so five, seven and ten all fail, as do a
// missing # and a leading space.
INSTANTIATE_TEST_SUITE_P(Texts, ColorHexRejects,
                         ::testing::Values("", "#", "FF0000", "#FF000", "#FF00000", "#GG0000", "#FF0000FF00",
                                           " #FF0000"));

TEST(ColorToHex, ClampsAndRoundsEachChannel) {
    // 2 and -1 are clamped to FF and 00, and 0.5 * 255 = 127.5 rounds up to 128, which is 80 in
    // hex.
    EXPECT_EQ(Color(2.0f, -1.0f, 0.5f, 1.0f).ToHex(), "#FF0080FF");
    // Just under half a step of 1/255, so it rounds down to 0.
    EXPECT_EQ(Color(1 / 255.0f * 0.49f, 0, 0, 0).ToHex(), "#00000000");
}

TEST(ColorLerp, ClampsTOverAllFourChannels) {
    Color from = Color::clear();
    Color to = Color::white();
    EXPECT_EQ(Color::Lerp(from, to, 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::Lerp(from, to, 2.0f), to);
    // Without the clamp, 0 + 2 * (1 - 0) = 2: channels may leave the range 0 to 1.
    EXPECT_EQ(Color::LerpUnclamped(from, to, 2.0f), Color(2, 2, 2, 2));
}

TEST(ColorProduct, TintsChannelByChannel) {
    Color tint = Color(0.5f, 1, 0.25f, 0.5f) * Color(1, 0.5f, 1, 1);
    EXPECT_EQ(tint, Color(0.5f, 0.5f, 0.25f, 0.5f));
    // Differs in alpha alone, which shows that the comparison includes alpha.
    EXPECT_NE(tint, Color(0.5f, 0.5f, 0.25f, 1.0f));
}

}  // namespace
}  // namespace engine
