// The board's own changes that are no decision: a walk, a step or a jump ending, an item landing,
// a shelf vanishing or offering its items, a chain dropped, a slot bought. The game and the tools
// keep their plain state in step through these, so that neither writes its fields by hand.
#pragma once

#include <vector>

#include "rules/BoardState.h"

namespace BoardSteps {

/// A tapped stickman leaves the grid for `slot`, which it holds from now on.
void StartWalk(BoardState& board, int stickman, int slot);
/// It has reached its slot and turned.
void EndWalk(BoardState& board, int stickman);
/// A stickman starts a walk of any kind: it steps forward while it is in the grid.
void StartMotion(BoardState& board, int stickman);
/// One of its walks has ended.
void EndMotion(BoardState& board, int stickman);
void EndJump(BoardState& board, int stickman);
/// A tapped chained stickman's chain has fallen.
void DropChain(BoardState& board, int stickman);
void ItemLanded(BoardState& board);
/// A shelf is done (emptied, or handed over): it vanishes once its delay has run.
void ShelfDone(BoardState& board, int shelf);
/// It is taken off the board and shrinks.
void ShelfVanishing(BoardState& board, int shelf);
/// A shrinking shelf is gone.
void ShelfGone(BoardState& board);
/// A shelf has offered its items (after its move to the front row or its chain breaking).
void ShelfOffered(BoardState& board, int shelf);
/// The locked slot `slot` is bought for its price.
void SlotBought(BoardState& board, int slot);

/// The board without the stickmen that have left and the shelves that have vanished: the grid in
/// list order, then the slots' occupants in slot order, then the standing shelves. `stickmen` and
/// `shelves` receive the entry each kept one had in `board`.
BoardState Standing(const BoardState& board, std::vector<int>& stickmen, std::vector<int>& shelves);

}  // namespace BoardSteps
