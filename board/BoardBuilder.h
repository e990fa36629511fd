// Builds the pieces of one stage (shelves with their items, stickmen in the grid and in the
// slots) and sets the slot row from the rules core's plain settled state, so that a level's start
// and a board taken back by an undo are built the one same way.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "data/LevelScript.h"
#include "rules/BoardModel.h"
#include "rules/BoardState.h"

namespace engine {
class Transform;
}

class ClickableObject;
class ShelfObject;
class SlotObject;

/// A settled board to build: the rules core's state, plus what its looks need that the rules do
/// not: which authored entry each shelf is and which items each stickman holds. Items are named by
/// build id, as `BoardModel::FromLevel` numbers them: the shelf's entry in the stage's `topList`
/// times 3 plus the item's anchor.
struct BoardBlueprint {
    BoardState state;
    /// Per entry of `state.shelves`: its entry in the stage's `topList`.
    std::vector<int> shelfEntries;
    /// Per entry of `state.stickmen`: the build ids of the items it holds, in the order it took them.
    std::vector<std::vector<std::uint8_t>> heldItems;

    /// Stage `stageIndex` of `level` as the rules core sets it up at the level's start (chains
    /// paired, the starting glass).
    static BoardBlueprint AtStart(const LevelScript& level, int stageIndex, const ModelRules& rules,
                                  int coins);
};

namespace BoardBuilder {

/// The build id of the item on `anchor` of topList entry `entry`.
constexpr std::uint8_t BuildId(int entry, int anchor) {
    return static_cast<std::uint8_t>(entry * 3 + anchor);
}

/// Sets each slot of the row as `state` has it: free, locked, or bought (a slot bought since is
/// locked again, without a sound). The slot objects themselves are kept.
void SetSlots(const BoardState& state, const std::vector<SlotObject*>& slots);

/// The stage's standing shelves under `parent`, in the state's order, each with the items it
/// still holds on their anchors, its chain count, cover and glass.
std::vector<ShelfObject*> BuildShelves(const BoardBlueprint& board, const LevelScript::StageData& stage,
                                       int stageIndex, engine::Transform* parent);

/// The stage's stickmen under `parent`: those of the grid (returned, in the state's order, after
/// `onGridStickman` has run for each as it was made) and those standing in `slots` with the items
/// they hold; then the chained pairs as the state ties them. `made` receives the stickman built for
/// each entry of the state (null for one that has left).
std::vector<ClickableObject*> BuildStickmen(const BoardBlueprint& board, const LevelScript::StageData& stage,
                                            int stageIndex, engine::Transform* parent,
                                            const std::vector<SlotObject*>& slots,
                                            const std::function<void(const ModelStickman&)>& onGridStickman,
                                            std::vector<ClickableObject*>* made = nullptr);

}  // namespace BoardBuilder
