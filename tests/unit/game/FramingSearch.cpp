// The framing's bisection over the points that can decide it lands where the bisection over every
// point lands, to the bit, and every move range on the way is the same: on boards of scattered
// points, on boards of box corners that tie for the extremes row by row, with a front row held
// higher on the screen, and on one that fits nowhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "board/CameraFramingSearch.h"

namespace {

using framing::ViewPoint;

struct View {
    float tanX, tanY;
    engine::Rect ndc;
    float nearest;
};

struct Board {
    std::string name;
    View view;
    std::vector<ViewPoint> points;
};

bool Same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool SameMoves(const framing::Moves& a, const framing::Moves& b) {
    return Same(a.sideLow, b.sideLow) && Same(a.sideHigh, b.sideHigh) && Same(a.upLow, b.upLow) &&
           Same(a.upHigh, b.upHigh);
}

const View kPhone{0.2887f, 0.5774f, {-0.9583f, -0.8125f, 1.9167f, 1.5f}, 0.6f};
const View kWide{0.7002f, 0.4663f, {-0.4f, -0.95f, 0.8f, 1.8f}, 0.02f};

// Points spread over a board seen from above and in front, the first few (the front row's tap
// points) held above the lesson cards.
Board Scattered(const std::string& name, const View& view, unsigned seed, int count) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> across(-4.5f, 4.5f), up(-7, 3), along(9, 26);
    Board b{name, view, {}};
    for (int i = 0; i < count; ++i) {
        const float floor = i < 5 ? -0.42f : view.ndc.y;
        b.points.push_back({across(rng), up(rng), along(rng), floor});
    }
    return b;
}

// The corners of a grid of equal boxes, as shelves and stickmen stand: whole rows of corners share
// their across, up and along values, so every extreme is tied many times over.
Board Boxes(const std::string& name, const View& view, int columns, int rows) {
    Board b{name, view, {}};
    for (int x = 0; x < columns; ++x) {
        for (int z = 0; z < rows; ++z) {
            for (int corner = 0; corner < 8; ++corner) {
                const float u = static_cast<float>(x) * 1.2f - 4 + ((corner & 1) ? 0.9f : 0);
                const float v = -2.5f - static_cast<float>(z) * 0.7f + ((corner & 2) ? 1.8f : 0);
                const float w = 12 + static_cast<float>(z) * 1.6f + ((corner & 4) ? 0.9f : 0);
                b.points.push_back({u, v, w, z == 0 && corner == 0 ? -0.5f : view.ndc.y});
            }
        }
    }
    return b;
}

std::vector<Board> Boards() {
    std::vector<Board> boards = {
        Scattered("scattered", kPhone, 7, 400), Scattered("scatteredWide", kWide, 11, 900),
        Scattered("few", kPhone, 3, 6),         Boxes("shelvesAndStickmen", kPhone, 5, 4),
        Boxes("oneRow", kWide, 8, 1),
    };
    // A point held above the top of the area: no move fits.
    Board never = Boxes("fitsNowhere", kPhone, 3, 2);
    never.points.push_back({0, 0, 15, 0.99f});
    boards.push_back(never);
    return boards;
}

void PrintTo(const Board& b, std::ostream* out) {
    *out << b.name;
}

class FramingSearch : public ::testing::TestWithParam<Board> {};

TEST_P(FramingSearch, TheDecidingPointsWalkTheSameBisection) {
    const Board& b = GetParam();
    const View& v = b.view;
    float nearestDepth = std::numeric_limits<float>::infinity();
    for (const ViewPoint& p : b.points) nearestDepth = std::min(nearestDepth, p.w);
    const float tooClose = nearestDepth - v.nearest;
    const float farBack = tooClose - 1000;

    const std::vector<ViewPoint> deciding =
        framing::DecidingPoints(b.points, farBack, tooClose, v.tanX, v.tanY, v.ndc);
    if (b.points.size() > 100) {
        EXPECT_LT(deciding.size() * 4, b.points.size()) << "the search keeps most of the board";
    }
    const framing::Moves allBack = framing::MovesAt(b.points, farBack, v.tanX, v.tanY, v.ndc, v.nearest);
    ASSERT_TRUE(SameMoves(allBack, framing::MovesAt(deciding, farBack, v.tanX, v.tanY, v.ndc, v.nearest)));
    if (!allBack.fits())
        return;

    const float all = framing::FarthestFit(b.points, farBack, tooClose, v.tanX, v.tanY, v.ndc, v.nearest);
    const float cut = framing::FarthestFit(deciding, farBack, tooClose, v.tanX, v.tanY, v.ndc, v.nearest);
    EXPECT_TRUE(Same(all, cut)) << all << " against " << cut;
    // Anywhere in the range searched, not only where this bisection stepped.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> anywhere(farBack, tooClose);
    std::vector<float> forwards = {all, tooClose, std::nextafter(all, tooClose)};
    for (int i = 0; i < 200; ++i) forwards.push_back(anywhere(rng));
    for (float forward : forwards) {
        EXPECT_TRUE(SameMoves(framing::MovesAt(b.points, forward, v.tanX, v.tanY, v.ndc, v.nearest),
                              framing::MovesAt(deciding, forward, v.tanX, v.tanY, v.ndc, v.nearest)))
            << "at " << forward;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, FramingSearch, ::testing::ValuesIn(Boards()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
