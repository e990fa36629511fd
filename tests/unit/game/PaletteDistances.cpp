// The shipped colours can be told apart: CIEDE2000 between every two stickman colours for normal
// vision and three simulated dichromats, the back-row look keeping its hue and staying away from
// the other colours, dark tappable outlines on the light ground, inked symbols, one symbol each.
#include <gtest/gtest.h>

#include <iomanip>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "engine/math/ColorScience.h"
#include "presentation/ColorSymbols.h"
#include "presentation/GameSettings.h"

using engine::Color;
using engine::ColorScience;
using engine::ColorVision;

namespace {

// Loads the file once, at the first call, and shares the result. If loading fails, the failure is
// recorded in the test that called first and default settings are returned, so the optional is not
// read while empty and later tests run on the defaults.
const GameSettings& Shipped() {
    static const GameSettings settings = [] {
        std::string error;
        auto loaded = GameSettings::Load(SHELF_SOURCE_DIR "/assets/GameSettings.json", &error);
        EXPECT_TRUE(loaded) << error;
        return loaded ? *loaded : GameSettings{};
    }();
    return settings;
}

// The ten colours a level can hold, with their front-row and back-row bodies.
struct Look {
    Colors color;
    Color front, back, outline;
    std::string symbol;
};

// Leaves out the NULL entry and entries lacking either body material. A colour that loses a
// material would vanish here without a word, which is why the distance test first insists on ten.
std::vector<Look> Looks() {
    std::vector<Look> looks;
    for (const ColorData& d : Shipped().colorDatas) {
        if (d.color == Colors::NULL_ || d.stickmanMat == nullptr || d.stickmanDarkMat == nullptr) continue;
        looks.push_back({d.color, d.stickmanMat->color, d.stickmanDarkMat->color, d.stickmanOutline, d.symbol});
    }
    return looks;
}

// What the window shows under the stickmen: the lit ground and the grid cell on it.
const Color kGround = *Color::FromHex("#D8E9FF");
// FromHex returns an optional that is read unchecked, so a typing error in either constant is not
// reported as a failed test.
const Color kCell = *Color::FromHex("#ECF4FF");

struct Vision {
    const char* name;
    ColorVision vision;
    float minimum;  // the smallest CIEDE2000 allowed between two colours
};
// Lets GoogleTest print the name of the vision as the parameter instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Vision& v) { return out << v.name; }

class PaletteDistances : public ::testing::TestWithParam<Vision> {};

// Compares each pair once, starting j after i: ten colours make 45 pairs. Just the front-row
// bodies are measured here; back rows have their own test.
TEST_P(PaletteDistances, EveryTwoColoursStayApart) {
    const Vision& v = GetParam();
    std::vector<Look> looks = Looks();
    ASSERT_EQ(looks.size(), 10u);
    float smallest = 1e9f;
    std::ostringstream table;
    table << std::fixed << std::setprecision(1);
    for (std::size_t i = 0; i < looks.size(); ++i) {
        for (std::size_t j = i + 1; j < looks.size(); ++j) {
            // Both colours go through the same simulation before they are measured, so the
            // distance is the one a viewer with that vision would see.
            float d = ColorScience::DeltaE2000(ColorScience::Simulate(looks[i].front, v.vision),
                                               ColorScience::Simulate(looks[j].front, v.vision));
            smallest = std::min(smallest, d);
            table << ToString(looks[i].color) << "/" << ToString(looks[j].color) << " " << d << "  ";
            EXPECT_GE(d, v.minimum) << v.name << ": " << ToString(looks[i].color) << " and "
                                    << ToString(looks[j].color) << " are too close";
        }
    }
    std::cout << v.name << ": smallest CIEDE2000 " << std::fixed << std::setprecision(1) << smallest << "\n";
    // The smallest distance is printed on every run, the whole table just when a pair failed, to
    // help choose a new colour.
    if (HasFailure()) std::cout << table.str() << "\n";
}

// Dichromats lose one of three cone signals, so colours move closer together and their minimum is
// lower than the 25 asked for normal vision. Changing one colour can pass in one row and fail in
// another, so all four have to be run.
INSTANTIATE_TEST_SUITE_P(Visions, PaletteDistances,
                         ::testing::Values(Vision{"normal", ColorVision::Normal, 25.0f},
                                           Vision{"protanopia", ColorVision::Protanopia, 10.5f},
                                           Vision{"deuteranopia", ColorVision::Deuteranopia, 13.5f},
                                           Vision{"tritanopia", ColorVision::Tritanopia, 12.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaletteBackRows, KeepTheirHueAndStayApartFromTheOtherColours) {
    std::vector<Look> looks = Looks();
    for (const Look& a : looks) {
        engine::Lab front = ColorScience::ToLab(a.front), back = ColorScience::ToLab(a.back);
        // Hue is an angle, so the difference has to wrap. From 359 to 2 degrees the plain
        // difference is -357; remainder by 360 turns it into 3, the real shift, which still
        // passes.
        float shift = std::fabs(std::remainder(ColorScience::Hue(back) - ColorScience::Hue(front), 360.0f));
        EXPECT_LE(shift, 3.0f) << ToString(a.color) << ": the back-row look turns the hue";
        // The opposite limit to the hue: the back-row body keeps its hue but has to differ enough
        // from the front one to show that it can't be tapped.
        EXPECT_GE(ColorScience::DeltaE2000(front, back), 6.0f) << ToString(a.color) << ": back rows look tappable";
        for (const Look& b : looks) {
            if (b.color == a.color) continue;
            // Measured from back row to front row, which is not symmetric, so b runs over all the
            // other colours and not just the later ones.
            EXPECT_GE(ColorScience::DeltaE2000(a.back, b.front), 18.0f)
                << "a back-row " << ToString(a.color) << " looks like " << ToString(b.color);
            EXPECT_GE(ColorScience::DeltaE2000(a.back, b.back), 18.0f)
                << "back-row " << ToString(a.color) << " and " << ToString(b.color) << " look alike";
        }
    }
}

TEST(PaletteOutlines, TappableOutlinesStandOutFromTheGround) {
    for (const ColorData& d : Shipped().colorDatas) {
        // Uncoloured carts wear the NULL outline too.
        for (Color around : {kGround, kCell}) {
            // Walks all the entries instead of Looks(), so the NULL outline is measured too. Each
            // outline has to pass on the bare ground and on the lighter cell.
            EXPECT_GE(ColorScience::ContrastRatio(d.stickmanOutline, around), 3.0f)
                << ToString(d.color) << " outline " << d.stickmanOutline.ToHex() << " on " << around.ToHex();
        }
    }
}

TEST(PaletteSymbols, OneSymbolPerColour) {
    std::set<std::string> seen;
    for (const Look& look : Looks()) {
        EXPECT_FALSE(look.symbol.empty()) << ToString(look.color);
        // insert reports false in second when the symbol is already in the set, which means that
        // an earlier colour has it.
        EXPECT_TRUE(seen.insert(look.symbol).second) << look.symbol << " is used twice";
    }
}

// Three points are the least that enclose an area. An unknown name must give false and an empty
// outline, so callers can ask without a crash.
TEST(PaletteSymbols, EveryKnownNameHasAShape) {
    for (std::string_view name : ColorSymbols::Names()) {
        EXPECT_TRUE(ColorSymbols::Exists(name)) << name;
        EXPECT_GE(ColorSymbols::Outline(name).size(), 3u) << name;
        EXPECT_FALSE(ColorSymbols::Glyph(name).empty()) << name;
    }
    EXPECT_FALSE(ColorSymbols::Exists("hexagon"));
    EXPECT_TRUE(ColorSymbols::Outline("hexagon").empty());
}

TEST(PaletteSettings, ASharedOrMissingSymbolIsRefused) {
    // A copy, so the edits below don't reach the shared settings that other tests read.
    GameSettings settings = Shipped();
    for (ColorData& d : settings.colorDatas) {
        if (d.color == Colors::PINK) d.symbol = "heart";  // RED's
    }
    EXPECT_NE(settings.Validate().find("share the symbol \"heart\""), std::string::npos) << settings.Validate();
    // Clearing the symbol also ends the clash with RED, so the second message is about the missing
    // symbol alone.
    for (ColorData& d : settings.colorDatas) {
        if (d.color == Colors::PINK) d.symbol.clear();
    }
    EXPECT_NE(settings.Validate().find("PINK has no symbol"), std::string::npos) << settings.Validate();
}

}  // namespace
