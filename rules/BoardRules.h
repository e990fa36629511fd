// The board's decisions on its plain state, written once for the game and the authoring tools:
// which slot a tap takes, why a tap is refused, whether the level is won, lost or waits for the
// locked slot to be bought.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rules/BoardEvents.h"
#include "rules/BoardState.h"
#include "rules/Refusal.h"

namespace BoardRules {

/// The first active empty slot, or -1.
int GetSlot(const BoardState& board);
int FreeSlots(const BoardState& board);
bool HasSlotForTwo(const BoardState& board);
/// Why a tap on `stickman` (an index of `board.stickmen`) is refused, None when it is taken: hidden,
/// iced, a chained one behind the front row, a chained pair with fewer than two free slots, behind
/// the front row, no free slot. `force` (the partner of a tapped chained stickman) skips all but the
/// last.
Refusal TapRefusal(const BoardState& board, int stickman, bool force);
/// Whether a locked slot of that cost can be bought with those coins: NotEnoughCoins when they
/// fall short.
Refusal BuyRefusal(int coins, int cost);
/// Nobody stands in the grid cell in front of this stickman.
bool IsFrontEmpty(const BoardState& board, const ModelStickman& stickman);

/// Nobody waiting in an active slot can take an item from an open front shelf.
bool NoCollect(const BoardState& board);
/// No active slot holds a stickman with fewer than three items.
bool SlotEmpty(const BoardState& board);
bool GridEmpty(const BoardState& board);
/// The board still changes by itself: a grid stickman steps forward, one jumps between slots, a
/// finished one still stands in its slot, a shelf vanishes, or a standing shelf is done, moving,
/// emptied and held, or about to offer its items.
bool BoardSettling(const BoardState& board);
/// The first locked slot the coins pay for, or -1.
int AffordableLockedSlot(const BoardState& board);
/// Some front stickman could be taken with that many free slots (two for a chained one).
bool CanTakeWith(const BoardState& board, int freeSlots);
/// Nobody in a slot can collect and no front stickman can be taken, not even with the locked slot
/// bought when the coins allow.
bool NoMovesLeft(const BoardState& board);
/// The locked slot when buying it is the only thing that can still move the board, or -1.
int SlotToBuy(const BoardState& board);

enum class Verdict : std::uint8_t {
    /// Nothing to decide now: something moves, or a move is left.
    None,
    Win,
    /// No move is left: "NO MOVES LEFT!".
    Lose,
    /// Only buying the locked slot (`SlotToBuy`) can move the board.
    OfferSlot,
};

/// Nothing is decided while a stickman walks to a slot or an item flies.
inline bool InMotion(std::size_t walking, std::size_t itemsInFlight) {
    return walking > 0 || itemsInFlight > 0;
}

/// The end check, run after every event that can change it: nothing while a stickman walks to a
/// slot or an item flies; a win when the grid is empty and every slot's stickman is full; nothing
/// while the board settles; the locked slot offered when only it can help; a loss when no move is
/// left.
Verdict Judge(const BoardState& board);
/// Why a board the end check has lost (`Verdict::Lose`) can move no more.
Loss LossOf(const BoardState& board);

}  // namespace BoardRules
