// The board's own changes, on its plain state.
#include "rules/BoardSteps.h"

namespace BoardSteps {

namespace {
ModelStickman& Man(BoardState& board, int index) {
    return board.stickmen[static_cast<std::size_t>(index)];
}
ModelShelf& Shelf(BoardState& board, int index) {
    return board.shelves[static_cast<std::size_t>(index)];
}
}  // namespace

// The slot is claimed when the walk starts, not when it ends, so GetSlot cannot give it to the
// next stickman meanwhile. The raised counter keeps Judge silent until EndWalk. Call it once per
// walk: EndWalk lowers the counter a single time.
void StartWalk(BoardState& board, int stickman, int slot) {
    ModelStickman& m = Man(board, stickman);
    m.inGrid = false;
    // A step it was still taking no longer counts: it has left the grid.
    m.stepping = false;
    m.walking = true;
    m.slot = static_cast<std::int8_t>(slot);
    board.slots[static_cast<std::size_t>(slot)].occupant = static_cast<std::int16_t>(stickman);
    ++board.walking;
}

void EndWalk(BoardState& board, int stickman) {
    ModelStickman& m = Man(board, stickman);
    // A second call for the same walk must not lower the counter again, or it would no longer
    // match the flags.
    if (!m.walking)
        return;
    m.walking = false;
    --board.walking;
}

void StartMotion(BoardState& board, int stickman) {
    ModelStickman& m = Man(board, stickman);
    // After StartWalk the stickman is out of the grid, so its walk to the slot is not marked as a
    // step.
    m.stepping = m.inGrid;
}

void EndMotion(BoardState& board, int stickman) {
    Man(board, stickman).stepping = false;
}

void EndJump(BoardState& board, int stickman) {
    Man(board, stickman).jumping = false;
}

// Only this stickman's side is cleared; the partner needs its own call.
void DropChain(BoardState& board, int stickman) {
    ModelStickman& m = Man(board, stickman);
    m.chain = ChainDirection::NONE;
    m.partner = -1;
}

void ItemLanded(BoardState& board) {
    // The item must have been counted before. Judge casts the counter to an unsigned type, so a
    // negative one would read as endless motion.
    --board.itemsInFlight;
}

// The shelf stays standing, and its `done` flag keeps BoardSettling true until ShelfVanishing
// hands over to the `vanishing` counter.
void ShelfDone(BoardState& board, int shelf) {
    Shelf(board, shelf).done = true;
}

void ShelfVanishing(BoardState& board, int shelf) {
    Shelf(board, shelf).standing = false;
    ++board.vanishing;
}

void ShelfGone(BoardState& board) {
    --board.vanishing;
}

void ShelfOffered(BoardState& board, int shelf) {
    Shelf(board, shelf).offerPending = false;
}

// The balance is not checked here, so the caller must have asked BuyRefusal or
// AffordableLockedSlot first.
void SlotBought(BoardState& board, int slot) {
    ModelSlot& s = board.slots[static_cast<std::size_t>(slot)];
    board.coins -= s.cost;
    s.active = true;
}

BoardState Standing(const BoardState& board, std::vector<int>& stickmen, std::vector<int>& shelves) {
    BoardState kept;
    kept.slots = board.slots;
    kept.bottomWidth = board.bottomWidth;
    kept.topWidth = board.topWidth;
    kept.coins = board.coins;
    kept.walking = board.walking;
    kept.itemsInFlight = board.itemsInFlight;
    kept.vanishing = board.vanishing;
    kept.onceTutorial = board.onceTutorial;
    kept.onceTutorialShelfClose = board.onceTutorialShelfClose;
    kept.stickmen.reserve(board.stickmen.size());
    kept.shelves.reserve(board.shelves.size());
    stickmen.clear();
    shelves.clear();
    stickmen.reserve(board.stickmen.size());
    shelves.reserve(board.shelves.size());
    // Maps each old index to its new one, with -1 for a stickman not kept. If 0, 3 and 4 are kept,
    // 4 maps to 2.
    std::vector<int> renumber(board.stickmen.size(), -1);
    auto keep = [&](int i) {
        renumber[static_cast<std::size_t>(i)] = static_cast<int>(kept.stickmen.size());
        kept.stickmen.push_back(board.stickmen[static_cast<std::size_t>(i)]);
        stickmen.push_back(i);
    };
    for (std::size_t i = 0; i < board.stickmen.size(); ++i) {
        if (board.stickmen[i].inGrid)
            keep(static_cast<int>(i));
    }
    for (const ModelSlot& slot : board.slots) {
        // The test for a negative entry keeps a stickman from being added twice.
        if (slot.occupant >= 0 && renumber[static_cast<std::size_t>(slot.occupant)] < 0)
            keep(slot.occupant);
    }
    for (std::size_t k = 0; k < kept.stickmen.size(); ++k) {
        ModelStickman& m = kept.stickmen[k];
        // This needs its own pass, since a partner may be added later than the stickman that names
        // it. A partner that was dropped becomes -1 through the map.
        m.partner = m.partner >= 0 ? static_cast<std::int16_t>(renumber[static_cast<std::size_t>(m.partner)])
                                   : std::int16_t{-1};
    }
    for (ModelSlot& slot : kept.slots) {
        // Every occupant was kept above, so the map holds no -1 for it.
        if (slot.occupant >= 0)
            slot.occupant = static_cast<std::int16_t>(renumber[static_cast<std::size_t>(slot.occupant)]);
    }
    for (std::size_t i = 0; i < board.shelves.size(); ++i) {
        if (board.shelves[i].standing) {
            // Shelves are copied whole, so `itemIds` keep their old values and are not renumbered
            // with the new positions.
            kept.shelves.push_back(board.shelves[i]);
            shelves.push_back(static_cast<int>(i));
        }
    }
    return kept;
}

}  // namespace BoardSteps
