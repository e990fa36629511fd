// Colour science: CIEDE2000 against the published reference pairs (Sharma, Wu and Dalal, 2005),
// CIELAB of known sRGB colours, what the simulated dichromats keep, and WCAG contrast.
#include <ostream>

#include <gtest/gtest.h>

#include "engine/math/ColorScience.h"

namespace engine {
namespace {

struct DeltaCase {
    Lab x, y;
    float expected;
};
std::ostream& operator<<(std::ostream& out, const DeltaCase& c) {
    return out << "(" << c.x.L << ", " << c.x.a << ", " << c.x.b << ") to (" << c.y.L << ", " << c.y.a << ", "
               << c.y.b << ")";
}

class DeltaE2000Reference : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(DeltaE2000Reference, MatchesThePublishedValue) {
    const DeltaCase& c = GetParam();
    EXPECT_NEAR(ColorScience::DeltaE2000(c.x, c.y), c.expected, 1e-4f);
    EXPECT_NEAR(ColorScience::DeltaE2000(c.y, c.x), c.expected, 1e-4f) << "symmetric";
}

// Rows of the reference table that exercise the hue wrap, the mean hue branches and the rotation.
INSTANTIATE_TEST_SUITE_P(
    Pairs, DeltaE2000Reference,
    ::testing::Values(DeltaCase{{50, 2.6772f, -79.7751f}, {50, 0, -82.7485f}, 2.0425f},
                      DeltaCase{{50, 0, 0}, {50, -1, 2}, 2.3669f},
                      DeltaCase{{50, 2.49f, -0.001f}, {50, -2.49f, 0.0009f}, 7.1792f},
                      DeltaCase{{50, 2.49f, -0.001f}, {50, -2.49f, 0.0011f}, 7.2195f},
                      DeltaCase{{50, 2.5f, 0}, {73, 25, -18}, 27.1492f},
                      DeltaCase{{50, 2.5f, 0}, {50, 3.1736f, 0.5854f}, 1.0f},
                      DeltaCase{{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644f},
                      DeltaCase{{22.7233f, 20.0904f, -46.694f}, {23.0331f, 14.973f, -42.5619f}, 2.0373f},
                      DeltaCase{{2.0776f, 0.0795f, -1.135f}, {0.9033f, -0.0636f, -0.5514f}, 0.9082f}));

TEST(ColorScienceLab, KnownColours) {
    Lab white = ColorScience::ToLab(Color::white());
    EXPECT_NEAR(white.L, 100, 0.01f);
    EXPECT_NEAR(white.a, 0, 0.01f);
    EXPECT_NEAR(white.b, 0, 0.01f);
    Lab red = ColorScience::ToLab(Color(1, 0, 0));
    EXPECT_NEAR(red.L, 53.24f, 0.05f);
    EXPECT_NEAR(red.a, 80.09f, 0.05f);
    EXPECT_NEAR(red.b, 67.20f, 0.05f);
    EXPECT_NEAR(ColorScience::Hue(red), 40.0f, 0.1f);
}

TEST(ColorScienceSimulation, GreysStayAndConfusionPairsCollapse) {
    for (ColorVision vision : {ColorVision::Protanopia, ColorVision::Deuteranopia, ColorVision::Tritanopia}) {
        for (float v : {0.0f, 0.5f, 1.0f}) {
            Color seen = ColorScience::Simulate(Color(v, v, v), vision);
            EXPECT_NEAR(ColorScience::DeltaE2000(seen, Color(v, v, v)), 0, 1.0f) << "grey " << v;
        }
    }
    // Red and green that differ hugely for most people are close for red-green dichromats.
    Color red(0.8f, 0.3f, 0.2f), green(0.45f, 0.5f, 0.15f);
    EXPECT_GT(ColorScience::DeltaE2000(red, green), 25);
    EXPECT_LT(ColorScience::DeltaE2000(ColorScience::Simulate(red, ColorVision::Deuteranopia),
                                       ColorScience::Simulate(green, ColorVision::Deuteranopia)),
              12);
    // Blue and green stay apart for red-green dichromats, not for tritanopes.
    Color blue(0.2f, 0.55f, 0.8f), teal(0.2f, 0.65f, 0.55f);
    EXPECT_LT(ColorScience::DeltaE2000(ColorScience::Simulate(blue, ColorVision::Tritanopia),
                                       ColorScience::Simulate(teal, ColorVision::Tritanopia)),
              ColorScience::DeltaE2000(ColorScience::Simulate(blue, ColorVision::Deuteranopia),
                                       ColorScience::Simulate(teal, ColorVision::Deuteranopia)));
}

TEST(ColorScienceContrast, WcagRatios) {
    EXPECT_NEAR(ColorScience::ContrastRatio(Color::black(), Color::white()), 21, 0.01f);
    EXPECT_NEAR(ColorScience::ContrastRatio(Color::white(), Color::white()), 1, 1e-5f);
    // #767676 on white is the classic 4.54:1.
    Color grey(118 / 255.0f, 118 / 255.0f, 118 / 255.0f);
    EXPECT_NEAR(ColorScience::ContrastRatio(grey, Color::white()), 4.54f, 0.01f);
}

}  // namespace
}  // namespace engine
