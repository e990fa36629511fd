// Proving a level winnable or not on the board model: a depth-first search over settled boards,
// with transpositions found by the board key.
#pragma once

#include <cstddef>
#include <vector>

#include "level/authoring/SearchBounds.h"
#include "rules/BoardModel.h"

struct SolveOptions {
    /// Buying the locked slot counts as a move (the board's coins must allow it).
    bool allowBuy = false;
    /// Give up after this many boards; the answer is then neither a win nor a proof.
    std::size_t maxNodes = 20'000'000;
    /// Stop at these, with `SolveResult::progress` saying how far the search got.
    SearchBounds bounds;
};

struct SolveResult {
    bool winnable = false;
    /// True when the answer is proved: a winning line was found, or every board was searched.
    bool complete = false;
    /// The winning moves, in play order.
    std::vector<ModelMove> moves;
    /// Settled boards computed (each move applied once counts one).
    std::size_t nodes = 0;
    /// Distinct boards found to lose whatever is played.
    std::size_t deadBoards = 0;
    /// Why the search stopped early (`stop` None when it did not), and how far it got.
    SearchProgress progress;
};

class LevelSolver {
public:
    static SolveResult Solve(const BoardModel& start, const SolveOptions& options = {});
};
