// The board's plain state as the rules core sees it: stage 0's stickmen, shelves and slots, what
// is in motion, the coins for the locked slot and the first level's hand-over flags.
#pragma once

#include <cstdint>
#include <vector>

#include "data/ChainDirection.h"
#include "data/Colors.h"

/// One stickman of stage 0, in the grid, in a slot, or gone.
struct ModelStickman {
    std::int8_t x = 0;
    std::int8_t y = 0;
    Colors color = Colors::NULL_;
    bool hidden = false;
    bool iced = false;
    /// Ice pieces left; every stickman carries them, only iced ones lose them.
    std::int8_t ice = 3;
    ChainDirection chain = ChainDirection::NONE;
    /// Index of the chain partner, or -1.
    std::int16_t partner = -1;
    bool inGrid = true;
    /// Items taken, counted from the moment they are taken.
    std::int8_t taken = 0;
    /// On its way to a slot (the walk and the turn at its end).
    bool walking = false;
    /// In the grid, stepping one row forward.
    bool stepping = false;
    /// Jumping from one slot to another.
    bool jumping = false;
    /// The slot it was sent to, or -1.
    std::int8_t slot = -1;
};

struct ModelShelf {
    std::int8_t x = 0;
    std::int8_t y = 0;
    bool standing = true;
    bool chained = false;
    std::int8_t chainCount = 3;
    bool hidden = false;
    bool glass = false;
    bool done = false;
    /// Items still on the shelf, in anchor order: colour and creation index (shelf index * 3 + anchor).
    std::uint8_t count = 0;
    Colors items[3] = {Colors::NULL_, Colors::NULL_, Colors::NULL_};
    std::uint8_t itemIds[3] = {0, 0, 0};
    /// Moving up a row.
    bool moving = false;
    /// Arrived in the front row (or freed of its chain) and about to offer its items.
    bool offerPending = false;
};

struct ModelSlot {
    bool active = true;
    int cost = 0;
    /// Index of the stickman standing in it, or -1.
    std::int16_t occupant = -1;
};

/// Stickmen and shelves keep their build order, which is the order of the board's lists; a slot
/// names its occupant by index.
struct BoardState {
    std::vector<ModelStickman> stickmen;
    std::vector<ModelShelf> shelves;
    std::vector<ModelSlot> slots;
    int bottomWidth = 1;
    int topWidth = 1;
    /// The player's balance, for the locked slot.
    int coins = 0;
    /// Stickmen on their way to a slot.
    int walking = 0;
    int itemsInFlight = 0;
    /// Shelves taken off the board that are still shrinking.
    int vanishing = 0;
    /// The first level's hand-over: the first finish waits, the first emptied shelf waits.
    bool onceTutorial = false;
    bool onceTutorialShelfClose = false;
};
