// The shipped colours can be told apart: CIEDE2000 between every two stickman colours for normal
// vision and three simulated dichromats, the back-row look keeping its hue and staying away from
// the other colours, dark tappable outlines on the light ground, inked symbols, one symbol each;
// and the obstacle looks that ride on every colour (a chained pair's links, a hidden shelf's
// cover) apart from all of them.
#include <gtest/gtest.h>

#include <iomanip>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "data/ColorSymbols.h"
#include "data/GameSettings.h"
#include "engine/math/ColorScience.h"

using engine::Color;
using engine::ColorScience;
using engine::ColorVision;

namespace {

// Loads the settings once, on the first call, and later calls return the same object, so a test
// that wants to change something must copy it. The check is an EXPECT because an ASSERT cannot
// stand in a lambda that returns a value. A failed load is therefore reported in the test that
// called first, and later ones go on with a default GameSettings.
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

// Leaves out the NULL entry and any entry that lacks a front or back stickman material, because
// both are dereferenced below. A dropped colour is not reported here; it shows as a wrong count in
// EveryTwoColoursStayApart, which demands ten looks.
std::vector<Look> Looks() {
    std::vector<Look> looks;
    for (const ColorData& d : Shipped().colorDatas) {
        if (d.color == Colors::NULL_ || d.stickmanMat == nullptr || d.stickmanDarkMat == nullptr)
            continue;
        looks.push_back(
            {d.color, d.stickmanMat->color, d.stickmanDarkMat->color, d.stickmanOutline, d.symbol});
    }
    return looks;
}

// What the window shows under the stickmen: the lit ground and the grid cell on it.
const Color kGround = *Color::FromHex("#D8E9FF");
const Color kCell = *Color::FromHex("#ECF4FF");

struct Vision {
    const char* name;
    ColorVision vision;
    float minimum;  // the smallest CIEDE2000 allowed between two colours
};
// GoogleTest picks this operator up when it prints a parameter; without it the parameter would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const Vision& v) {
    return out << v.name;
}

class PaletteDistances : public ::testing::TestWithParam<Vision> {};

// Runs once per row of Visions. With j starting at i + 1 each pair is measured once, which makes
// 45 pairs for ten colours. Both colours go through the same simulation before the distance is
// taken, so the figure is what separates them for that viewer.
TEST_P(PaletteDistances, EveryTwoColoursStayApart) {
    const Vision& v = GetParam();
    std::vector<Look> looks = Looks();
    ASSERT_EQ(looks.size(), 10u);
    // Above any CIEDE2000 two colours can give, so the first pair replaces it.
    float smallest = 1e9f;
    // Collects all the distances but is printed only after a failure, when the pairs that passed
    // help to see where a colour could move.
    std::ostringstream table;
    table << std::fixed << std::setprecision(1);
    for (std::size_t i = 0; i < looks.size(); ++i) {
        for (std::size_t j = i + 1; j < looks.size(); ++j) {
            float d = ColorScience::DeltaE2000(ColorScience::Simulate(looks[i].front, v.vision),
                                               ColorScience::Simulate(looks[j].front, v.vision));
            smallest = std::min(smallest, d);
            table << ToString(looks[i].color) << "/" << ToString(looks[j].color) << " " << d << "  ";
            EXPECT_GE(d, v.minimum) << v.name << ": " << ToString(looks[i].color) << " and "
                                    << ToString(looks[j].color) << " are too close";
        }
    }
    // Printed on success too, which shows how much room is left above the minimum.
    std::cout << v.name << ": smallest CIEDE2000 " << std::fixed << std::setprecision(1) << smallest << "\n";
    if (HasFailure())
        std::cout << table.str() << "\n";
}

// The last argument turns each row into a test name ending such as /protanopia, so the names must
// be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Visions, PaletteDistances,
                         ::testing::Values(Vision{"normal", ColorVision::Normal, 25.0f},
                                           Vision{"protanopia", ColorVision::Protanopia, 10.5f},
                                           Vision{"deuteranopia", ColorVision::Deuteranopia, 13.5f},
                                           Vision{"tritanopia", ColorVision::Tritanopia, 12.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Measured in normal vision only, since nothing here goes through Simulate.
TEST(PaletteBackRows, KeepTheirHueAndStayApartFromTheOtherColours) {
    std::vector<Look> looks = Looks();
    for (const Look& a : looks) {
        engine::Lab front = ColorScience::ToLab(a.front), back = ColorScience::ToLab(a.back);
        // Hue is an angle, so the difference has to wrap. For hues 359 and 1 the plain difference
        // is -358, which remainder brings to 2; without it two neighbouring reds could fail the
        // limit of 3 degrees.
        float shift = std::fabs(std::remainder(ColorScience::Hue(back) - ColorScience::Hue(front), 360.0f));
        EXPECT_LE(shift, 3.0f) << ToString(a.color) << ": the back-row look turns the hue";
        // The opposite bound to the hue check: the back row must keep its hue and still differ
        // from its own front row by at least 6.
        EXPECT_GE(ColorScience::DeltaE2000(front, back), 6.0f)
            << ToString(a.color) << ": back rows look tappable";
        // Takes the pairs in both orders. The back-to-front check needs that, because a's back row
        // against b's front row is another comparison than b's back row against a's front row.
        for (const Look& b : looks) {
            if (b.color == a.color)
                continue;
            EXPECT_GE(ColorScience::DeltaE2000(a.back, b.front), 18.0f)
                << "a back-row " << ToString(a.color) << " looks like " << ToString(b.color);
            EXPECT_GE(ColorScience::DeltaE2000(a.back, b.back), 18.0f)
                << "back-row " << ToString(a.color) << " and " << ToString(b.color) << " look alike";
        }
    }
}

// Walks the colour entries directly, since Looks() would drop the NULL one.
TEST(PaletteOutlines, TappableOutlinesStandOutFromTheGround) {
    for (const ColorData& d : Shipped().colorDatas) {
        // Uncoloured carts wear the NULL outline too.
        for (Color around : {kGround, kCell}) {
            EXPECT_GE(ColorScience::ContrastRatio(d.stickmanOutline, around), 3.0f)
                << ToString(d.color) << " outline " << d.stickmanOutline.ToHex() << " on " << around.ToHex();
        }
    }
}

// Every colour of `look` against `others` under `vision`: the smallest CIEDE2000 and its pair.
struct Closest {
    // Stays at this value, with an empty pair, when either list is empty, and would then pass any
    // minimum. The caller's check on the number of items guards against that.
    float distance = 1e9f;
    std::string pair;
};
Closest ClosestOf(const std::vector<std::pair<std::string, Color>>& look,
                  const std::vector<std::pair<std::string, Color>>& others, ColorVision vision) {
    Closest c;
    for (const auto& [name, color] : look) {
        for (const auto& [otherName, other] : others) {
            float d = ColorScience::DeltaE2000(ColorScience::Simulate(color, vision),
                                               ColorScience::Simulate(other, vision));
            // Strictly less, so of several equally close pairs the first one is named.
            if (d < c.distance)
                c = {d, name + " / " + otherName};
        }
    }
    return c;
}

struct ObstacleLook {
    const char* name;
    ColorVision vision;
    float chainFromStickmen;  // the links against every stickman look, front and back row
    float coverFromItems;     // the hidden shelf's cover and straps against every item look
};
std::ostream& operator<<(std::ostream& out, const ObstacleLook& v) {
    return out << v.name;
}

class PaletteObstacles : public ::testing::TestWithParam<ObstacleLook> {};

TEST_P(PaletteObstacles, StandApartFromEveryColour) {
    const ObstacleLook& v = GetParam();
    const ObstacleLooks& looks = Shipped().obstacleLooks;
    // Each colour adds two entries to each list, its front-row and its back-row look, and the name
    // says which one a result refers to.
    std::vector<std::pair<std::string, Color>> stickmen, items;
    for (const ColorData& d : Shipped().colorDatas) {
        if (d.color == Colors::NULL_)
            continue;
        std::string name(ToString(d.color));
        stickmen.push_back({name, d.stickmanMat->color});
        stickmen.push_back({"back-row " + name, d.stickmanDarkMat->color});
        // The first material in each list stands for all items of the colour; further ones are not
        // measured.
        items.push_back({name + " item", d.itemMaterials[0]->color});
        items.push_back({"back-row " + name + " item", d.itemDarkMaterials[0]->color});
    }
    // Ten colours with two looks each.
    ASSERT_EQ(items.size(), 20u);
    Closest chain = ClosestOf({{"chain link", looks.chainLink}}, stickmen, v.vision);
    // The cover, its straps and its mark count as one look: the closest of the 3 x 20 = 60
    // comparisons decides.
    Closest cover = ClosestOf({{"hidden shelf", looks.hiddenShelf},
                               {"its straps", looks.hiddenShelfBand},
                               {"its mark", looks.hiddenShelfMark}},
                              items, v.vision);
    std::cout << std::fixed << std::setprecision(1) << v.name << ": chain link " << chain.distance << " ("
              << chain.pair << "), hidden shelf " << cover.distance << " (" << cover.pair << ")\n";
    EXPECT_GE(chain.distance, v.chainFromStickmen) << chain.pair;
    EXPECT_GE(cover.distance, v.coverFromItems) << cover.pair;
    // The dark rim keeps the light links apart from the light ground too.
    for (Color around : {kGround, kCell}) {
        // Does not depend on the simulated vision, so the same result is checked in each of the
        // four runs.
        EXPECT_GE(ColorScience::ContrastRatio(looks.chainLinkOutline, around), 4.5f) << around.ToHex();
    }
}

// In each row the first number is the minimum for the chain link and the second the one for the
// hidden shelf.
INSTANTIATE_TEST_SUITE_P(Visions, PaletteObstacles,
                         ::testing::Values(ObstacleLook{"normal", ColorVision::Normal, 20.0f, 15.0f},
                                           ObstacleLook{"protanopia", ColorVision::Protanopia, 12.0f, 12.0f},
                                           ObstacleLook{"deuteranopia", ColorVision::Deuteranopia, 12.0f,
                                                        12.0f},
                                           ObstacleLook{"tritanopia", ColorVision::Tritanopia, 12.0f, 12.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaletteSymbols, OneSymbolPerColour) {
    std::set<std::string> seen;
    for (const Look& look : Looks()) {
        EXPECT_FALSE(look.symbol.empty()) << ToString(look.color);
        // insert reports false in second when the symbol is already in the set.
        EXPECT_TRUE(seen.insert(look.symbol).second) << look.symbol << " is used twice";
    }
}

TEST(PaletteSymbols, EveryKnownNameHasAShape) {
    for (std::string_view name : ColorSymbols::Names()) {
        EXPECT_TRUE(ColorSymbols::Exists(name)) << name;
        // Three points are the fewest that enclose an area.
        EXPECT_GE(ColorSymbols::Outline(name).size(), 3u) << name;
        EXPECT_FALSE(ColorSymbols::Glyph(name).empty()) << name;
    }
    // A name outside the table: it does not exist and its outline comes back empty.
    EXPECT_FALSE(ColorSymbols::Exists("hexagon"));
    EXPECT_TRUE(ColorSymbols::Outline("hexagon").empty());
}

TEST(PaletteSettings, ASharedOrMissingSymbolIsRefused) {
    // A copy, because Shipped() hands out the object the other tests read.
    GameSettings settings = Shipped();
    for (ColorData& d : settings.colorDatas) {
        if (d.color == Colors::PINK)
            d.symbol = "heart";  // RED's
    }
    // Validate returns its findings as text, so a fragment is searched for and other findings may
    // stand beside it.
    EXPECT_NE(settings.Validate().find("share the symbol \"heart\""), std::string::npos)
        << settings.Validate();
    // Works on the same copy: clearing PINK's symbol also ends the clash with RED, which leaves
    // the missing symbol as the change under test.
    for (ColorData& d : settings.colorDatas) {
        if (d.color == Colors::PINK)
            d.symbol.clear();
    }
    EXPECT_NE(settings.Validate().find("PINK has no symbol"), std::string::npos) << settings.Validate();
}

}  // namespace
