// The board's decisions on its plain state.
#include "rules/BoardRules.h"

#include <algorithm>

#include "rules/BoardTiming.h"

namespace BoardRules {

namespace {
const ModelStickman& Man(const BoardState& board, int index) {
    return board.stickmen[static_cast<std::size_t>(index)];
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
    for (const ModelSlot& slot : board.slots) free += slot.active && slot.occupant < 0;
    return free;
}

bool HasSlotForTwo(const BoardState& board) {
    return FreeSlots(board) > 1;
}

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
        if (other.inGrid && other.x == stickman.x && other.y == stickman.y - 1)
            return false;
    }
    return true;
}

bool NoCollect(const BoardState& board) {
    for (const ModelSlot& slot : board.slots) {
        if (!slot.active || slot.occupant < 0)
            continue;
        const Colors color = Man(board, slot.occupant).color;
        for (const ModelShelf& sh : board.shelves) {
            if (sh.standing && sh.y <= 0 && !sh.chained &&
                std::find(sh.items, sh.items + sh.count, color) != sh.items + sh.count) {
                return false;
            }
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
    return std::none_of(board.stickmen.begin(), board.stickmen.end(),
                        [](const ModelStickman& s) { return s.inGrid; });
}

bool BoardSettling(const BoardState& board) {
    for (const ModelStickman& s : board.stickmen) {
        if (s.inGrid && s.stepping)
            return true;
    }
    if (board.vanishing > 0)
        return true;
    for (const ModelSlot& slot : board.slots) {
        if (slot.occupant < 0)
            continue;
        const ModelStickman& s = Man(board, slot.occupant);
        if (s.jumping || s.taken > BoardTiming::quota - 1)
            return true;
    }
    for (const ModelShelf& sh : board.shelves) {
        if (sh.standing && (sh.done || sh.moving || sh.offerPending || sh.count == 0))
            return true;
    }
    return false;
}

int AffordableLockedSlot(const BoardState& board) {
    for (std::size_t i = 0; i < board.slots.size(); ++i) {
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

bool NoMovesLeft(const BoardState& board) {
    if (!NoCollect(board))
        return false;
    return !CanTakeWith(board, FreeSlots(board) + (AffordableLockedSlot(board) >= 0 ? 1 : 0));
}

int SlotToBuy(const BoardState& board) {
    if (!NoCollect(board))
        return -1;
    const int lock = AffordableLockedSlot(board);
    const int free = FreeSlots(board);
    return lock >= 0 && !CanTakeWith(board, free) && CanTakeWith(board, free + 1) ? lock : -1;
}

Verdict Judge(const BoardState& board) {
    if (InMotion(static_cast<std::size_t>(board.walking), static_cast<std::size_t>(board.itemsInFlight))) {
        return Verdict::None;
    }
    if (GridEmpty(board) && SlotEmpty(board))
        return Verdict::Win;
    if (BoardSettling(board))
        return Verdict::None;
    if (SlotToBuy(board) >= 0)
        return Verdict::OfferSlot;
    return NoMovesLeft(board) ? Verdict::Lose : Verdict::None;
}

Loss LossOf(const BoardState& board) {
    if (GridEmpty(board))
        return Loss::NothingToCollect;
    const int free = FreeSlots(board) + (AffordableLockedSlot(board) >= 0 ? 1 : 0);
    if (free == 0)
        return Loss::SlotsFull;
    // With a free slot, a front stickman that is neither hidden nor iced is one of a pair.
    return CanTakeWith(board, 2) ? Loss::PairsNeedTwoSlots : Loss::FrontBlocked;
}

}  // namespace BoardRules
