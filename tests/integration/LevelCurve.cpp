// The shipped levels' difficulty curve: the first hard level once the basics are learnt, then a hard
// or very hard level every fourth to sixth level with a breather after it, the careless player's
// win rate falling within each run up to a peak, each obstacle appearing first, alone, right after
// the level that unlocks its feature, and no level laid out like the one before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "level/authoring/LevelProof.h"
#include "level/authoring/LevelRating.h"
#include "level/authoring/ShippedLevels.h"
#include "tests/support/TestGame.h"

namespace {

const ShippedLevels& Content() {
    static const ShippedLevels shipped = ShippedLevels::Load(TestGame::SourceDir() / "assets");
    EXPECT_EQ(shipped.error, "");
    return shipped;
}

bool IsPeak(const LevelScript& level) {
    return level.levelDifficulty != Difficulties::Normal;
}

// A new player first learns to tap, to leave room and the first few colours on Normal levels:
// a hard level before then is a wall, one much later leaves the start flat.
constexpr int kFirstPeakEarliest = 8;
constexpr int kFirstPeakLatest = 10;

TEST(LevelCurve, APeakEveryFourthToSixthLevelAndABreatherAfterIt) {
    const auto& levels = Content().levels;
    ASSERT_EQ(levels.size(), 150u);
    int last = 0;
    for (int n = 1; n <= static_cast<int>(levels.size()); ++n) {
        if (!IsPeak(levels[static_cast<std::size_t>(n - 1)]))
            continue;
        if (last == 0) {
            EXPECT_GE(n, kFirstPeakEarliest)
                << "the first hard level, " << n << ", comes before the basics are learnt";
            EXPECT_LE(n, kFirstPeakLatest) << "the first hard level, " << n << ", comes too late";
        } else {
            EXPECT_GE(n - last, 4) << "level " << n << " comes too soon after the peak at " << last;
            EXPECT_LE(n - last, 6) << "level " << n << " comes too late after the peak at " << last;
        }
        if (n < static_cast<int>(levels.size())) {
            EXPECT_FALSE(IsPeak(levels[static_cast<std::size_t>(n)])) << "no breather after level " << n;
        }
        last = n;
    }
    EXPECT_EQ(last, static_cast<int>(levels.size())) << "the last level is a peak";
}

/// The levels from just after one peak up to and including the next (or the last level).
struct PeakRun {
    int first = 0, last = 0;
};
void PrintTo(const PeakRun& run, std::ostream* os) {
    *os << "levels " << run.first << " to " << run.last;
}

// One test per run, so that the runs' playouts spread over the test jobs.
std::vector<PeakRun> Runs() {
    const ShippedLevels s = ShippedLevels::Load(TestGame::SourceDir() / "assets");
    std::vector<PeakRun> runs;
    const int count = static_cast<int>(s.levels.size());
    for (int n = 1; n <= count; ++n) {
        if (runs.empty() || runs.back().last != 0)
            runs.push_back({n, 0});
        if (IsPeak(s.levels[static_cast<std::size_t>(n - 1)]) || n == count)
            runs.back().last = n;
    }
    if (runs.empty())
        runs.push_back({1, 1});  // the suite then fails on the missing levels
    return runs;
}

class CarelessPlayers : public ::testing::TestWithParam<PeakRun> {};

TEST_P(CarelessPlayers, WinLessOnTheWayToThePeak) {
    const ShippedLevels& s = Content();
    const PeakRun run = GetParam();
    ASSERT_LE(run.last, static_cast<int>(s.levels.size()));
    RatingOptions options;
    options.playouts = 300;
    options.seed = 3;
    options.exhaustive = false;
    double previous = 2;
    for (int n = run.first; n <= run.last; ++n) {
        const LevelScript& level = s.levels[static_cast<std::size_t>(n - 1)];
        const double careless = RateLevel(LevelProof(s.settings, level, n, false).start(), options).careless;
        EXPECT_LE(careless, previous)
            << "level " << n << " is won more often than the one before it, on the way to a peak";
        previous = careless;
    }
}

INSTANTIATE_TEST_SUITE_P(LevelCurve, CarelessPlayers, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<PeakRun>& info) {
                             return "Levels" + std::to_string(info.param.first) + "To" +
                                    std::to_string(info.param.last);
                         });

TEST(LevelCurve, ColoursArriveOneAtATimeOnTheirLevels) {
    // The first level's three colours, then one new colour at a time.
    const std::map<Colors, int> arrival = {
        {Colors::RED, 1},       {Colors::GREEN, 1},      {Colors::ORANGE, 1}, {Colors::BLUE, 3},
        {Colors::YELLOW, 6},    {Colors::PURPLE, 8},     {Colors::PINK, 11},  {Colors::BROWN, 16},
        {Colors::DARKBLUE, 30}, {Colors::DARKGREEN, 35},
    };
    const auto& levels = Content().levels;
    std::map<Colors, int> first;
    for (int n = 1; n <= static_cast<int>(levels.size()); ++n) {
        for (const auto& stage : levels[static_cast<std::size_t>(n - 1)].stages) {
            for (const ClickableData& c : stage.bottomList) first.emplace(c.color, n);
        }
    }
    for (const auto& [color, level] : arrival) {
        EXPECT_EQ(first.count(color) != 0 ? first.at(color) : 0, level)
            << ToString(color) << " arrives on another level";
    }
    EXPECT_EQ(first.size(), arrival.size()) << "a colour with no planned arrival";
}

/// Which levels hold each feature's obstacle.
const std::map<std::string, std::function<bool(const LevelScript::StageData&)>>& Obstacles() {
    static const std::map<std::string, std::function<bool(const LevelScript::StageData&)>> obstacles = {
        {"Chained stickmen",
         [](const auto& s) {
             return std::any_of(s.bottomList.begin(), s.bottomList.end(),
                                [](const auto& c) { return c.chain != ChainDirection::NONE; });
         }},
        {"Iced stickmen",
         [](const auto& s) {
             return std::any_of(s.bottomList.begin(), s.bottomList.end(),
                                [](const auto& c) { return c.ice; });
         }},
        {"Hidden stickmen",
         [](const auto& s) {
             return std::any_of(s.bottomList.begin(), s.bottomList.end(),
                                [](const auto& c) { return c.hidden; });
         }},
        {"Chained shelves",
         [](const auto& s) {
             return std::any_of(s.topList.begin(), s.topList.end(), [](const auto& t) { return t.chain; });
         }},
        {"Hidden shelves",
         [](const auto& s) {
             return std::any_of(s.topList.begin(), s.topList.end(), [](const auto& t) { return t.hidden; });
         }},
    };
    return obstacles;
}

TEST(LevelCurve, EachObstacleArrivesAloneRightAfterItsFeatureUnlocks) {
    const ShippedLevels& s = Content();
    ASSERT_EQ(s.settings.features.size(), Obstacles().size() + 1)
        << "one feature per obstacle, and the mixed boards";
    for (const FeatureData& feature : s.settings.features) {
        SCOPED_TRACE(feature.featureName);
        // The feature bar celebrates the unlock once level `unlockLevel` is won; the next level shows it.
        const int first = feature.unlockLevel + 1;
        ASSERT_LE(first, static_cast<int>(s.levels.size()));
        const auto& stage = s.levels[static_cast<std::size_t>(first - 1)].stages[0];
        auto present = [&stage](const std::string& name) { return Obstacles().at(name)(stage); };
        if (Obstacles().count(feature.featureName) == 0) {
            for (const auto& [name, test] : Obstacles()) {
                EXPECT_TRUE(present(name)) << "the mixed board lacks " << name;
            }
            continue;
        }
        EXPECT_TRUE(present(feature.featureName)) << "level " << first << " does not show it";
        for (int n = 1; n < first; ++n) {
            EXPECT_FALSE(
                Obstacles().at(feature.featureName)(s.levels[static_cast<std::size_t>(n - 1)].stages[0]))
                << "level " << n << " shows it before it unlocks";
        }
        for (const auto& [name, test] : Obstacles()) {
            if (name != feature.featureName) {
                EXPECT_FALSE(present(name)) << "level " << first << " also shows " << name;
            }
        }
    }
}

/// What a player sees of a board before the first tap: the shape of both grids, which obstacles
/// stand on it and how many colours the stickmen wear.
struct Layout {
    int topWidth = 0, topDepth = 0, bottomWidth = 0, bottomDepth = 0;
    std::set<std::string> obstacles;
    std::size_t colours = 0;

    bool operator==(const Layout& o) const {
        return std::tie(topWidth, topDepth, bottomWidth, bottomDepth, obstacles, colours) ==
               std::tie(o.topWidth, o.topDepth, o.bottomWidth, o.bottomDepth, o.obstacles, o.colours);
    }
};

Layout LayoutOf(const LevelScript::StageData& stage) {
    Layout layout{stage.topWidth, 0, stage.bottomWidth, 0, {}, 0};
    for (const ShelfData& t : stage.topList) layout.topDepth = std::max(layout.topDepth, t.coor.y + 1);
    std::set<Colors> colours;
    for (const ClickableData& c : stage.bottomList) {
        layout.bottomDepth = std::max(layout.bottomDepth, c.coor.y + 1);
        colours.insert(c.color);
    }
    layout.colours = colours.size();
    for (const auto& [name, test] : Obstacles()) {
        if (test(stage))
            layout.obstacles.insert(name);
    }
    return layout;
}

std::string Describe(const Layout& layout) {
    std::ostringstream s;
    s << "shelves " << layout.topWidth << " wide and " << layout.topDepth << " deep, stickmen "
      << layout.bottomWidth << " wide and " << layout.bottomDepth << " deep, " << layout.colours
      << " colours, obstacles:";
    for (const std::string& name : layout.obstacles) s << " " << name << ";";
    if (layout.obstacles.empty())
        s << " none";
    return s.str();
}

// The biggest boards the phone layout frames under the top bar with items and stickmen still easy
// to tell apart and tap at 9:16 and taller: four shelf columns four deep (a fifth shelf row reaches
// under the top bar), six stickman columns, five deep (level 41's three columns).
const Layout kLargest{4, 4, 6, 5, {}, 0};

TEST(LevelCurve, BoardsStayWithinWhatAPhoneShowsWell) {
    const auto& levels = Content().levels;
    for (std::size_t n = 1; n <= levels.size(); ++n) {
        const Layout layout = LayoutOf(levels[n - 1].stages[0]);
        EXPECT_LE(layout.topWidth, kLargest.topWidth) << "level " << n << ": " << Describe(layout);
        EXPECT_LE(layout.topDepth, kLargest.topDepth) << "level " << n << ": " << Describe(layout);
        EXPECT_LE(layout.bottomWidth, kLargest.bottomWidth) << "level " << n << ": " << Describe(layout);
        EXPECT_LE(layout.bottomDepth, kLargest.bottomDepth) << "level " << n << ": " << Describe(layout);
    }
}

TEST(LevelCurve, NoLevelIsLaidOutLikeTheOneBeforeIt) {
    const auto& levels = Content().levels;
    for (std::size_t n = 2; n <= levels.size(); ++n) {
        const Layout previous = LayoutOf(levels[n - 2].stages[0]);
        const Layout layout = LayoutOf(levels[n - 1].stages[0]);
        EXPECT_FALSE(layout == previous)
            << "levels " << n - 1 << " and " << n << " both have " << Describe(layout);
    }
}

}  // namespace
