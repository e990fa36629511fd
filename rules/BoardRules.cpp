// The board's decisions on its plain state.
#include "rules/BoardRules.h"

#include <algorithm>

#include "rules/BoardTiming.h"

namespace BoardRules {

namespace {
// The index is not checked: callers here test an occupant for -1 first, because the cast would
// turn -1 into a huge index.
const ModelStickman& Man(const BoardState& board, int index) {
    return board.stickmen[static_cast<std::size_t>(index)];
}

/// Someone waiting in an active slot has this colour.
bool IsWaiting(const BoardState& board, Colors color) {
    // NoCollect falls back on this for colours of 64 and up, which have no bit in its mask.
    return std::any_of(board.slots.begin(), board.slots.end(), [&board, color](const ModelSlot& slot) {
        return slot.active && slot.occupant >= 0 && Man(board, slot.occupant).color == color;
    });
}
}  // namespace

int GetSlot(const BoardState& board) {
    for (std::size_t i = 0; i < board.slots.size(); ++i) {
        if (board.slots[i].active && board.slots[i].occupant < 0)
            return static_cast<int>(i);
    }
    return -1;
}

int FreeSlots(const BoardState& board) {
    int free = 0;
    // The condition adds 0 or 1, so a locked slot is not counted even though nobody stands in it.
    for (const ModelSlot& slot : board.slots) free += slot.active && slot.occupant < 0;
    return free;
}

bool HasSlotForTwo(const BoardState& board) {
    return FreeSlots(board) > 1;
}

// The order of the tests decides which reason is given when several hold: a hidden and iced
// stickman answers Hidden, and a chained one in row 2 answers Chained, not NotFront. The pair test
// must come before the final slot test, which would be content with a single free slot.
Refusal TapRefusal(const BoardState& board, int stickman, bool force) {
    const ModelStickman& m = Man(board, stickman);
    if (!force) {
        const bool chained = m.chain != ChainDirection::NONE;
        if (m.hidden)
            return Refusal::Hidden;
        if (m.iced)
            return Refusal::Iced;
        if (chained && m.y > 0)
            return Refusal::Chained;
        if (chained && !HasSlotForTwo(board))
            return Refusal::PairNeedsTwoSlots;
        if (m.y > 0)
            return Refusal::NotFront;
    }
    return GetSlot(board) < 0 ? Refusal::NoEmptySlot : Refusal::None;
}

Refusal BuyRefusal(int coins, int cost) {
    return coins < cost ? Refusal::NotEnoughCoins : Refusal::None;
}

bool IsFrontEmpty(const BoardState& board, const ModelStickman& stickman) {
    for (const ModelStickman& other : board.stickmen) {
        // Stickmen that left the grid keep their last x and y, so without `inGrid` they would
        // still block the cell. The front is row 0: a stickman at y 2 looks for one at y 1 in its
        // own column.
        if (other.inGrid && other.x == stickman.x && other.y == stickman.y - 1)
            return false;
    }
    return true;
}

// A full stickman still standing in its slot counts as waiting here, since `taken` is not read.
// Judge never gets this far with one, because BoardSettling stops it earlier.
bool NoCollect(const BoardState& board) {
    // The colours waiting first, so that the shelves are read once; a colour outside the mask's
    // range is looked for shelf by shelf.
    std::uint64_t waiting = 0;
    bool unusual = false;
    for (const ModelSlot& slot : board.slots) {
        if (!slot.active || slot.occupant < 0)
            continue;
        // The unsigned cast sends a negative value to the large numbers, so it is handled as
        // unusual too. Shifting a 64-bit mask by 64 or more would be undefined, hence the range
        // test.
        const auto color = static_cast<std::uint32_t>(Man(board, slot.occupant).color);
        if (color < 64)
            waiting |= std::uint64_t{1} << color;
        else
            unusual = true;
    }
    if (waiting == 0 && !unusual)
        return true;
    for (const ModelShelf& sh : board.shelves) {
        if (!sh.standing || sh.y > 0 || sh.chained)
            continue;
        for (std::uint8_t k = 0; k < sh.count; ++k) {
            const auto color = static_cast<std::uint32_t>(sh.items[k]);
            // Waiting colours 2 and 5 give the mask 36; an item of colour 5 shifts it to 1, whose
            // low bit is set, so somebody can collect. An item of colour 3 gives 4, whose low bit
            // is clear, and the search goes on.
            if (color < 64 ? (waiting >> color) & 1u : unusual && IsWaiting(board, sh.items[k]))
                return false;
        }
    }
    return true;
}

bool SlotEmpty(const BoardState& board) {
    for (const ModelSlot& slot : board.slots) {
        if (slot.active && slot.occupant >= 0 && Man(board, slot.occupant).taken < BoardTiming::quota)
            return false;
    }
    return true;
}

bool GridEmpty(const BoardState& board) {
    // From the back: the rows behind are built last and leave last.
    return std::none_of(board.stickmen.rbegin(), board.stickmen.rend(),
                        [](const ModelStickman& s) { return s.inGrid; });
}

bool BoardSettling(const BoardState& board) {
    // The cheapest checks first: it is asked after most of a move's events.
    if (board.vanishing > 0)
        return true;
    for (const ModelSlot& slot : board.slots) {
        if (slot.occupant < 0)
            continue;
        const ModelStickman& s = Man(board, slot.occupant);
        // With a quota of 3 this means three or more items taken. The slot's `active` flag is not
        // asked, so an occupant of any slot keeps the board settling.
        if (s.jumping || s.taken > BoardTiming::quota - 1)
            return true;
    }
    for (const ModelShelf& sh : board.shelves) {
        if (sh.standing && (sh.done || sh.moving || sh.offerPending || sh.count == 0))
            return true;
    }
    for (const ModelStickman& s : board.stickmen) {
        if (s.inGrid && s.stepping)
            return true;
    }
    return false;
}

int AffordableLockedSlot(const BoardState& board) {
    for (std::size_t i = 0; i < board.slots.size(); ++i) {
        // The first by index wins, not the cheapest, and a price equal to the balance is enough.
        // With 100 coins and locked slots at 150 and 80, the second is returned.
        if (!board.slots[i].active && board.slots[i].cost <= board.coins)
            return static_cast<int>(i);
    }
    return -1;
}

bool CanTakeWith(const BoardState& board, int freeSlots) {
    for (const ModelStickman& s : board.stickmen) {
        if (!s.inGrid || s.y > 0 || s.hidden || s.iced)
            continue;
        if (freeSlots >= (s.chain != ChainDirection::NONE ? 2 : 1))
            return true;
    }
    return false;
}

namespace {
// The two below once nobody waiting can collect.
bool NoTakeLeft(const BoardState& board) {
    // At most one purchase is counted, however many the coins would pay for. No free slot and an
    // affordable one asks with 1, which a single front stickman passes and a chained pair does
    // not.
    return !CanTakeWith(board, FreeSlots(board) + (AffordableLockedSlot(board) >= 0 ? 1 : 0));
}

int LockedSlotThatFrees(const BoardState& board) {
    const int lock = AffordableLockedSlot(board);
    const int free = FreeSlots(board);
    // The slot is returned only when buying it changes the answer. If only chained pairs stand in
    // front and one slot is free, 1 fails and 2 succeeds; with no slot free, 1 fails as well and
    // the result is -1.
    return lock >= 0 && !CanTakeWith(board, free) && CanTakeWith(board, free + 1) ? lock : -1;
}
}  // namespace

bool NoMovesLeft(const BoardState& board) {
    return NoCollect(board) && NoTakeLeft(board);
}

int SlotToBuy(const BoardState& board) {
    return NoCollect(board) ? LockedSlotThatFrees(board) : -1;
}

Verdict Judge(const BoardState& board) {
    if (InMotion(static_cast<std::size_t>(board.walking), static_cast<std::size_t>(board.itemsInFlight))) {
        return Verdict::None;
    }
    // The win must be tested before settling: full stickmen still in their slots make
    // BoardSettling true and would hold the win back.
    if (SlotEmpty(board) && GridEmpty(board))
        return Verdict::Win;
    if (BoardSettling(board))
        return Verdict::None;
    // Both the offer and the loss need that nobody waiting can collect: asked once.
    if (!NoCollect(board))
        return Verdict::None;
    if (LockedSlotThatFrees(board) >= 0)
        return Verdict::OfferSlot;
    // No offer was made, so if NoTakeLeft is false, a front stickman fits into the slots already
    // free.
    return NoTakeLeft(board) ? Verdict::Lose : Verdict::None;
}

Loss LossOf(const BoardState& board) {
    if (GridEmpty(board))
        return Loss::NothingToCollect;
    // This is the same count as in NoTakeLeft, so SlotsFull also means that the coins buy no slot.
    // A full row with an affordable slot and only pairs in front gives 1 and ends as
    // PairsNeedTwoSlots.
    const int free = FreeSlots(board) + (AffordableLockedSlot(board) >= 0 ? 1 : 0);
    if (free == 0)
        return Loss::SlotsFull;
    // With a free slot, a front stickman that is neither hidden nor iced is one of a pair.
    return CanTakeWith(board, 2) ? Loss::PairsNeedTwoSlots : Loss::FrontBlocked;
}

}  // namespace BoardRules
