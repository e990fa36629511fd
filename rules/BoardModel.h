// The board rules as a plain model for the authoring tools: a settled board, the moves a player
// can make on it, and the settled board each move leads to, without building a scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/ChainDirection.h"
#include "level/Colors.h"
#include "level/LevelScript.h"
#include "rules/BoardTuning.h"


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
};

struct ModelSlot {
    bool active = true;
    int cost = 0;
    /// Index of the stickman standing in it, or -1.
    std::int16_t occupant = -1;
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
    /// Whether the game accepts this tap now.
    bool CanTap(int x, int y) const;
    /// The board after the move has settled. A move the game refuses changes nothing but the
    /// result (the end check runs after it, as in the game) and is reported false.
    bool Apply(const ModelMove& move);

    ModelResult result() const { return result_; }
    int coins() const { return coins_; }
    const ModelRules& rules() const { return rules_; }
    const std::vector<ModelStickman>& stickmen() const { return stickmen_; }
    const std::vector<ModelShelf>& shelves() const { return shelves_; }
    const std::vector<ModelSlot>& slots() const { return slots_; }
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
    std::vector<ModelStickman> stickmen_;
    std::vector<ModelShelf> shelves_;
    std::vector<ModelSlot> slots_;
    int bottomWidth_ = 1;
    int topWidth_ = 1;
    int coins_ = 0;
    ModelResult result_ = ModelResult::None;
    /// The first level's hand-over: the first finish waits, the first emptied shelf waits.
    bool onceTutorial_ = false;
    bool onceTutorialShelfClose_ = false;
};
