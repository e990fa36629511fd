// Stage 0 of the game's board as the rules core's plain state, beside the components each entry
// stands for: the components ask the core for their decisions through it.
#pragma once

#include <string>
#include <vector>

#include "rules/BoardState.h"

class ClickableObject;
class ShelfObject;

struct BoardView {
    BoardState state;
    /// `state.stickmen[i]` is `stickmen[i]`: the grid in list order, then the slots' occupants.
    std::vector<ClickableObject*> stickmen;
    /// `state.shelves[i]` is `shelves[i]`, in list order.
    std::vector<ShelfObject*> shelves;

    /// The board as it stands now; `also` (a stickman tapped outside stage 0's grid) is added to
    /// the grid when it is not on it.
    static BoardView Take(ClickableObject* also = nullptr);
    /// One stickman as the core sees it.
    static ModelStickman StickmanOf(const ClickableObject& stickman, bool inGrid);
    /// One shelf as the core sees it.
    static ModelShelf ShelfOf(const ShelfObject& shelf);
    /// The entry of a stickman, or -1.
    int IndexOf(const ClickableObject* stickman) const;
    /// This reading against the state the game keeps (`kept`, whose entries the pieces name by
    /// `boardIndex`): the first field that differs, or empty. The coins count only `withCoins`
    /// (a finished level pays its reward outside the board).
    std::string Mismatch(const BoardState& kept, bool withCoins) const;
};
