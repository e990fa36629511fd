// The rules core advanced without a scene, for the authoring tools: a settled board, the moves a
// player can make on it, and the settled board each move leads to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/BoardTuning.h"
#include "data/ChainDirection.h"
#include "data/Colors.h"
#include "data/LevelScript.h"
#include "rules/BoardEvents.h"
#include "rules/BoardState.h"

/// What shapes play besides the level: the tuning values whose delays order the board's events,
/// the save record's switches that change the rules or the layout, and the level index.
struct ModelRules {
    BoardTuning tuning;
    /// The shelf row gap of the save record's shelf size.
    float topVerticalGap = 1.4f;
    int slotCount = 5;
    bool shelfGlass = false;
    bool directlyToSlot = true;
    /// Zero-based, as the save record holds it; level index 0 plays the first level's tutorial rules.
    int levelIndex = 1;
};

enum class ModelResult : std::uint8_t { None, Win, Lose };

struct ModelMove {
    enum class Kind : std::uint8_t { Tap, BuySlot };
    Kind kind = Kind::Tap;
    /// The grid cell tapped; for BuySlot, x is the slot index.
    std::int8_t x = 0;
    std::int8_t y = 0;

    friend bool operator==(const ModelMove&, const ModelMove&) = default;
};

/// A settled board: nothing walks, flies or waits. Stickmen and shelves keep their build order,
/// which is the order of the board's lists.
class BoardModel {
public:
    /// Stage 0 of `level` as the game builds it, decided at once when nothing can move on it;
    /// `coins` is the player's balance.
    static BoardModel FromLevel(const LevelScript& level, const ModelRules& rules, int coins = 0);

    /// Every move the game accepts now: a tap on each stickman the tap rules let through, in grid
    /// order, then buying the locked slot when the coins allow. None once the level is decided.
    std::vector<ModelMove> Moves() const;
    /// The same into `moves`, whose storage a search keeps from board to board.
    void Moves(std::vector<ModelMove>& moves) const;
    /// Whether the game accepts this tap now.
    bool CanTap(int x, int y) const;
    /// The board after the move has settled. A move the game refuses changes nothing but the
    /// result (the end check runs after it, as in the game) and is reported false. The move's
    /// events go to `sink`, each stamped with its frame counted from the move's.
    bool Apply(const ModelMove& move, BoardEventSink* sink = nullptr);

    ModelResult result() const { return result_; }
    int coins() const { return state_.coins; }
    const ModelRules& rules() const { return rules_; }
    const BoardState& state() const { return state_; }
    const std::vector<ModelStickman>& stickmen() const { return state_.stickmen; }
    const std::vector<ModelShelf>& shelves() const { return state_.shelves; }
    const std::vector<ModelSlot>& slots() const { return state_.slots; }
    /// Stickmen still in the grid, in list order.
    std::vector<int> Grid() const;
    /// Items stickman `stickman` (an index of `stickmen()`) could take at once from the open front
    /// shelves, at most 3.
    int ReachableItems(int stickman) const;

    /// Equal for boards that play alike from here on: the transposition key of the search.
    std::string Key() const;

private:
    friend class ModelCascade;

    ModelRules rules_;
    BoardState state_;
    ModelResult result_ = ModelResult::None;
};
