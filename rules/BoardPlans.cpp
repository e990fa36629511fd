// What the board's events set in motion, on its plain state.
#include "rules/BoardPlans.h"

#include <algorithm>
#include <span>

#include "rules/BoardRules.h"
#include "rules/BoardTiming.h"

namespace BoardPlans {

namespace {

// The returned reference points into the board's own list, so adding or removing stickmen would
// invalidate it; callers hold it only while the list keeps its size.
ModelStickman& Man(BoardState& board, int index) {
    return board.stickmen[static_cast<std::size_t>(index)];
}

bool HasColor(const ModelShelf& shelf, Colors color) {
    return std::find(shelf.items, shelf.items + shelf.count, color) != shelf.items + shelf.count;
}

/// A stable sort for the few entries of a plan, which `std::stable_sort` would allocate a buffer for.
template <class T, class Less>
void SortFew(T* first, T* last, Less less) {
    for (T* i = first; i != last; ++i) {
        const T entry = *i;
        T* j = i;
        for (; j != first && less(entry, *(j - 1)); --j) *j = *(j - 1);
        *j = entry;
    }
}

// Removes one item by id and closes the gap, keeping the others in order: ids 4, 7, 9 become 4, 9
// when 7 is taken. The search has no bound, so `itemId` must be on the shelf.
void Take(ModelShelf& shelf, std::uint8_t itemId) {
    std::uint8_t k = 0;
    while (shelf.itemIds[k] != itemId) ++k;
    for (; k + 1 < shelf.count; ++k) {
        shelf.items[k] = shelf.items[k + 1];
        shelf.itemIds[k] = shelf.itemIds[k + 1];
    }
    --shelf.count;
}

}  // namespace

// The state changes at once, while the delays tell the caller when each step is to show. Each
// emptied shelf has given at least one item and a stickman takes at most three, so the six entries
// of the plan suffice.
CollectPlan Collect(BoardState& board, int stickman, const BoardTuning& tuning, int levelIndex) {
    CollectPlan plan;
    ModelStickman& m = Man(board, stickman);
    // A full stickman takes nothing and empties no shelf.
    if (m.walking || m.taken > BoardTiming::quota - 1)
        return plan;
    // Left to right; shelves of one column keep their list order. The list is kept from call to
    // call: the tools plan millions of moves.
    thread_local std::vector<int> candidates;
    candidates.clear();
    const std::span<const ModelShelf> shelves = board.shelves;
    for (std::size_t i = 0; i < shelves.size(); ++i) {
        const ModelShelf& sh = shelves[i];
        // Only a front shelf at rest counts: one still moving up is skipped here and gets
        // `offerPending` when it arrives.
        if (sh.y <= 0 && sh.standing && !sh.moving && !sh.chained && HasColor(sh, m.color)) {
            candidates.push_back(static_cast<int>(i));
        }
    }
    if (candidates.empty())
        return plan;
    SortFew(candidates.data(), candidates.data() + candidates.size(), [&board](int l, int r) {
        return board.shelves[static_cast<std::size_t>(l)].x < board.shelves[static_cast<std::size_t>(r)].x;
    });
    float delay = 0;
    for (int i : candidates) {
        ModelShelf& sh = board.shelves[static_cast<std::size_t>(i)];
        // `sum` restarts with each shelf while `delay` runs on across them. With two items from
        // the first shelf and one from the second, the takes start after 0, 1 and 2 item delays,
        // and the second shelf is done after 1 item delay plus the shelf delay.
        float sum = 0;
        // The loop walks a copy because `Take` shifts the live shelf's items; indexing the live
        // one would skip the item that slides into the freed place.
        const ModelShelf before = sh;
        for (std::uint8_t k = 0; k < before.count; ++k) {
            if (m.taken > BoardTiming::quota - 1)
                break;
            if (before.items[k] == m.color) {
                Take(sh, before.itemIds[k]);
                m.taken = static_cast<std::int8_t>(m.taken + 1);
                CollectStep step;
                step.kind = CollectStep::Kind::Take;
                step.shelf = static_cast<std::int16_t>(i);
                step.itemId = before.itemIds[k];
                step.finishes = m.taken > BoardTiming::quota - 1;
                step.delaySeconds = delay;
                plan.Add(step);
                ++board.itemsInFlight;
                delay += tuning.itemDelay;
                sum += tuning.itemDelay;
            }
            // Tested after the take in the same pass, so the item that fills the stickman can also
            // empty the shelf before the quota check ends the loop.
            if (sh.count == 0) {
                CollectStep step;
                step.shelf = static_cast<std::int16_t>(i);
                if (levelIndex != 0 || board.onceTutorialShelfClose) {
                    step.kind = CollectStep::Kind::ShelfDone;
                    step.delaySeconds = sum + tuning.shelfDelay;
                    // A shelf already marked done is not reported a second time.
                    if (!sh.done) {
                        sh.done = true;
                        plan.Add(step);
                    }
                } else {
                    // The hand-over leaves `done` unset on this shelf. The flag is kept on the
                    // board, so the next shelf emptied on level index 0 takes the ordinary branch.
                    board.onceTutorialShelfClose = true;
                    step.kind = CollectStep::Kind::HandOver;
                    plan.Add(step);
                }
                break;
            }
        }
    }
    return plan;
}

// The k-th occupied slot from the left goes to slot k, which is never to its right. With slots 1
// and 3 occupied, the stickman of slot 1 jumps to 0 and then the one of slot 3 to 1.
Plan<SlotJump, kMaxSlots> OrderSlots(BoardState& board) {
    Plan<SlotJump, kMaxSlots> jumps;
    int occupied[kMaxSlots];
    int count = 0;
    for (std::size_t i = 0; i < board.slots.size() && count < kMaxSlots; ++i) {
        if (board.slots[i].occupant >= 0)
            occupied[count++] = static_cast<int>(i);
    }
    for (int k = 0; k < count; ++k) {
        // One full stickman holds back the whole packing, even if others have gaps to their left.
        if (Man(board, board.slots[static_cast<std::size_t>(occupied[k])].occupant).taken >
            BoardTiming::quota - 1) {
            return jumps;
        }
    }
    if (board.walking > 0 || !BoardRules::NoCollect(board))
        return jumps;
    for (int k = 0; k < count; ++k) {
        const int s = board.slots[static_cast<std::size_t>(occupied[k])].occupant;
        if (s < 0)
            continue;
        ModelSlot& target = board.slots[static_cast<std::size_t>(k)];
        if (target.occupant >= 0 && target.occupant == s)
            continue;
        ModelStickman& m = Man(board, s);
        // The old slot is freed before the next stickman is handled, since that one may be about
        // to land in it.
        if (m.slot >= 0)
            board.slots[static_cast<std::size_t>(m.slot)].occupant = -1;
        m.slot = static_cast<std::int8_t>(k);
        target.occupant = static_cast<std::int16_t>(s);
        m.jumping = true;
        jumps.Add({static_cast<std::int16_t>(s), static_cast<std::int8_t>(k)});
    }
    return jumps;
}

Plan<std::int8_t, kMaxSlots> SlotsToFeed(const BoardState& board) {
    Plan<std::int8_t, kMaxSlots> order;
    for (std::size_t i = 0; i < board.slots.size() && order.count < kMaxSlots; ++i) {
        if (board.slots[i].active && board.slots[i].occupant >= 0)
            order.Add(static_cast<std::int8_t>(i));
    }
    // Ties stay in slot order: stickmen holding 1, 2 and 2 items in slots 0, 1 and 2 give the
    // order 1, 2, 0.
    SortFew(order.entries, order.entries + order.count, [&board](std::int8_t l, std::int8_t r) {
        return board.stickmen[static_cast<std::size_t>(board.slots[static_cast<std::size_t>(l)].occupant)]
                   .taken >
               board.stickmen[static_cast<std::size_t>(board.slots[static_cast<std::size_t>(r)].occupant)]
                   .taken;
    });
    return order;
}

void CloseColumn(BoardState& board, int column, int row, int before, std::vector<ColumnStep>& steps) {
    // The column as it stands now: the recursion below moves other columns, never this one again.
    // Each level of the recursion keeps its part at the end of one list kept from call to call.
    thread_local std::vector<int> snapshots;
    // Entries below `first` belong to the outer calls. They are read by index rather than by
    // iterator because a nested call may grow the list and move its storage.
    const std::size_t first = snapshots.size();
    const std::span<const ModelStickman> men = board.stickmen;
    for (std::size_t i = 0; i < men.size(); ++i) {
        const ModelStickman& s = men[i];
        if (s.x == column && s.inGrid && s.y >= row)
            snapshots.push_back(static_cast<int>(i));
    }
    const std::size_t last = snapshots.size();
    // Cuts this call's part off on every way out, including the early return for a blocked pair,
    // so the caller finds its own part intact.
    struct Release {
        std::size_t first;
        ~Release() { snapshots.resize(first); }
    } release{first};
    auto step = [&board, &steps](int s) {
        ModelStickman& m = Man(board, s);
        m.y = static_cast<std::int8_t>(m.y - 1);
        // Read before `hidden` is cleared, so only the step that actually uncovers a stickman
        // reports it.
        const bool revealed = m.y <= 0 && m.hidden;
        if (m.y <= 0)
            m.hidden = false;
        m.stepping = true;
        steps.push_back({static_cast<std::int16_t>(s), revealed});
    };
    for (std::size_t k = first; k < last; ++k) {
        const int s = snapshots[k];
        const ModelStickman& m = Man(board, s);
        // A partner equal to `before` has already stepped and started this call, so this half
        // simply steps; without that test the pair would call each other back and forth.
        if (m.chain != ChainDirection::NONE && m.partner >= 0 && m.partner != before) {
            // A chained pair advances only as a whole.
            const ModelStickman& partner = Man(board, m.partner);
            // Returning, rather than skipping the pair, also keeps the stickmen listed after it in
            // place, as the cell ahead of them is not freed.
            if (!BoardRules::IsFrontEmpty(board, partner))
                return;
            const int px = partner.x, py = partner.y;
            step(s);
            // The partner stands at `py`, so the nested call includes it and everyone behind it in
            // its column.
            CloseColumn(board, px, py, s, steps);
            continue;
        }
        step(s);
    }
}

// The vanished shelf must no longer be standing when this is called, or it would be moved too.
// Shelves not standing are passed over without using up an index, so the stagger has no gaps.
void CloseShelfColumn(BoardState& board, int column, std::vector<ShelfMove>& moves) {
    std::int16_t index = 0;
    const std::span<ModelShelf> shelves = board.shelves;
    for (std::size_t i = 0; i < shelves.size(); ++i) {
        ModelShelf& sh = shelves[i];
        if (sh.x != column || !sh.standing)
            continue;
        sh.y = static_cast<std::int8_t>(sh.y - 1);
        sh.moving = true;
        moves.push_back({static_cast<std::int16_t>(i), index++});
    }
}

void CountShelfChains(BoardState& board, bool shelfGlass, std::vector<Countdown>& shelves) {
    const std::span<ModelShelf> all = board.shelves;
    for (std::size_t i = 0; i < all.size(); ++i) {
        ModelShelf& sh = all[i];
        if (!sh.chained || sh.y > 0 || !sh.standing)
            continue;
        sh.chainCount = static_cast<std::int8_t>(sh.chainCount - 1);
        // A chain of 2 goes to 1 on the first tap, unreleased, and to 0 on the second, which
        // releases it. Clearing `chained` then keeps later taps from counting below zero.
        const bool released = sh.chainCount == 0;
        if (released) {
            if (shelfGlass && !sh.hidden)
                sh.glass = false;
            sh.chained = false;
            sh.offerPending = true;
        }
        shelves.push_back({static_cast<std::int16_t>(i), released});
    }
}

void CountIces(BoardState& board, std::vector<Countdown>& stickmen) {
    const std::span<ModelStickman> men = board.stickmen;
    for (std::size_t i = 0; i < men.size(); ++i) {
        ModelStickman& m = men[i];
        // Ice in the back rows or on a stickman in mid-step is left untouched, and the last test
        // keeps the count from going negative.
        if (!m.iced || !m.inGrid || m.y > 0 || m.stepping || m.ice <= 0)
            continue;
        m.ice = static_cast<std::int8_t>(m.ice - 1);
        const bool released = m.ice == 0;
        if (released)
            m.iced = false;
        stickmen.push_back({static_cast<std::int16_t>(i), released});
    }
}

// The answer changes the state, so ask once per finishing stickman: a second call on level index 0
// returns false. Its flag is separate from the one `Collect` sets for the first emptied shelf.
bool HoldsFinish(BoardState& board, int levelIndex) {
    if (levelIndex != 0 || board.onceTutorial)
        return false;
    board.onceTutorial = true;
    return true;
}

int Leave(BoardState& board, int stickman) {
    ModelStickman& m = Man(board, stickman);
    m.inGrid = false;
    const int slot = m.slot;
    m.slot = -1;
    // The slot is freed only if it still names this stickman, so one held by someone else keeps
    // its occupant.
    if (slot < 0 || board.slots[static_cast<std::size_t>(slot)].occupant != stickman)
        return -1;
    board.slots[static_cast<std::size_t>(slot)].occupant = -1;
    return slot;
}

bool ShelfArrived(ModelShelf& shelf, bool shelfGlass) {
    shelf.moving = false;
    // A shelf that arrives chained stops here with its cover and glass unchanged; its offer waits
    // until `CountShelfChains` breaks the chain.
    if (shelf.y > 0 || shelf.chained)
        return false;
    // This reads `hidden` before it is cleared below, so a shelf that arrives covered keeps its
    // glass flag. The order of the two steps matters.
    if (shelfGlass && !shelf.hidden)
        shelf.glass = false;
    shelf.hidden = false;
    shelf.offerPending = true;
    return true;
}

}  // namespace BoardPlans
