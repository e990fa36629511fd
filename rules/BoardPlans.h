// What the board's events set in motion, decided on its plain state: the items a waiting stickman
// takes and the shelves that empties, the jumps that pack the slots, the order the slots are fed,
// the stickmen that step forward when a column closes up, the shelves that move up, and the ice and
// chains counted down by a tap. Each plan updates the state as the rule does and lists, in order,
// what the caller sets going (the game animates each entry, the tools schedule its end).
#pragma once

#include <cstdint>
#include <vector>

#include "data/BoardTuning.h"
#include "rules/BoardState.h"

namespace BoardPlans {

/// A small list of fixed capacity, so that planning a stickman's or the slots' moves allocates
/// nothing; the plans of whole columns append to a vector the caller keeps.
template <class T, int Capacity>
struct Plan {
    T entries[Capacity];
    int count = 0;

    void Add(const T& entry) { entries[count++] = entry; }
    const T* begin() const { return entries; }
    const T* end() const { return entries + count; }
};

struct CollectStep {
    enum class Kind : std::uint8_t {
        /// Item `itemId` of shelf `shelf` takes off for the stickman after `delaySeconds`;
        /// `finishes` when it is the stickman's third.
        Take,
        /// Shelf `shelf` is emptied: done after `delaySeconds`.
        ShelfDone,
        /// The first level's first emptied shelf: the tutorial's hand-over holds it and the
        /// stickman until the lesson has been followed.
        HandOver,
    };
    Kind kind = Kind::Take;
    std::int16_t shelf = 0;
    std::uint8_t itemId = 0;
    bool finishes = false;
    float delaySeconds = 0;
};
/// At most three items taken, at most one shelf emptied by each.
using CollectPlan = Plan<CollectStep, 6>;

/// The stickman `stickman` (waiting in a slot, not walking) takes items of its colour from the open
/// front shelves, left to right, until it holds three. `levelIndex` 0 plays the first level's
/// hand-over.
CollectPlan Collect(BoardState& board, int stickman, const BoardTuning& tuning, int levelIndex);

struct SlotJump {
    std::int16_t stickman = 0;
    std::int8_t slot = 0;
};
inline constexpr int kMaxSlots = 16;
/// The waiting stickmen packed to the left once nobody walks, nobody is full and nobody can
/// collect; the jumps in order. The state's slots already hold the packed order.
Plan<SlotJump, kMaxSlots> OrderSlots(BoardState& board);

/// The active slots whose stickmen are offered the front shelves, fullest first.
Plan<std::int8_t, kMaxSlots> SlotsToFeed(const BoardState& board);

struct ColumnStep {
    std::int16_t stickman = 0;
    /// It reached the front row and is hidden no more.
    bool revealed = false;
};
/// The grid stickmen of `column` from `row` back, each one row forward (a chained pair only as a
/// whole, its partner's column following), after the stickman at (`column`, `row`) has left;
/// `before` is the partner whose move started this one, or -1. Appends the steps in order.
void CloseColumn(BoardState& board, int column, int row, int before, std::vector<ColumnStep>& steps);

struct ShelfMove {
    std::int16_t shelf = 0;
    /// Its place in the column, front first: its move starts that many staggers late.
    std::int16_t index = 0;
};
/// The standing shelves of `column`, each one row forward, once the front shelf has vanished.
void CloseShelfColumn(BoardState& board, int column, std::vector<ShelfMove>& moves);

/// A tap counts down the chain of every chained front shelf (`released` when it breaks) and the ice
/// of every iced front stickman that is not stepping (`released` when it thaws).
struct Countdown {
    std::int16_t index = 0;
    bool released = false;
};
void CountShelfChains(BoardState& board, bool shelfGlass, std::vector<Countdown>& shelves);
void CountIces(BoardState& board, std::vector<Countdown>& stickmen);

/// A stickman has landed its third item. On the first level the first one to finish stays (the
/// tutorial's hand-over follows); true then, and the board remembers it. Otherwise it leaves.
bool HoldsFinish(BoardState& board, int levelIndex);

/// A full (or handed-over) stickman leaves the board: the slot it holds, or -1 when it holds none.
int Leave(BoardState& board, int stickman);

/// A shelf has moved up a row: true when it now stands in the front row unchained, so that its glass
/// breaks, its cover lifts and it is about to offer its items.
bool ShelfArrived(ModelShelf& shelf, bool shelfGlass);

}  // namespace BoardPlans
