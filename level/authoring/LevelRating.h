// How hard a level plays, measured on the board model: how many settled boards it can reach, how
// many first taps still leave a win, and how often a careless and a greedy player win.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "level/authoring/SearchBounds.h"
#include "rules/BoardModel.h"

struct RatingOptions {
    /// Buying the locked slot is allowed; the players buy it before their first tap.
    bool allowBuy = false;
    int playouts = 2000;
    std::uint64_t seed = 1;
    /// The exhaustive count stops here and is reported as incomplete.
    std::size_t maxBoards = 4'000'000;
    /// False: only the playouts, without the exhaustive count (boards, winnable and first taps stay 0).
    bool exhaustive = true;
    /// Stop the count at these, with `LevelRating::progress` saying how far it got; the playouts
    /// are then skipped.
    SearchBounds bounds;
};

struct LevelRating {
    /// Distinct settled boards reachable from the start, the start and the decided ones included.
    std::size_t boards = 0;
    /// Moves applied to count them (each a settled board computed).
    std::size_t nodes = 0;
    /// False when `maxBoards` cut the count short (the shares below are then lower bounds).
    bool complete = true;
    bool winnable = false;
    int firstTaps = 0;
    int winningFirstTaps = 0;
    /// Every first tap (after buying the slot when allowed), in grid order, and whether a win follows.
    std::vector<std::pair<ModelMove, bool>> firstTapWins;
    /// Share of playouts won by a player tapping any stickman the rules accept, uniformly.
    double careless = 0;
    /// Share won by a player tapping the stickman that can take the most items at once.
    double greedy = 0;
    /// Why the count stopped early (`stop` None when it did not), and how far it got.
    SearchProgress progress;
};

LevelRating RateLevel(const BoardModel& start, const RatingOptions& options = {});
