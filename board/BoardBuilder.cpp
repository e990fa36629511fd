// A stage's shelves, items and stickmen made from the rules core's settled state, and the slot row
// set from it.
#include "board/BoardBuilder.h"

#include <algorithm>

#include "board/ClickableObject.h"
#include "board/ItemScript.h"
#include "board/ItemTemplates.h"
#include "board/SettingsScript.h"
#include "board/ShelfObject.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/SA.h"

using engine::Vector3;
using StandardAssets::SA;

// Turns a settled board state into scene objects. AtStart gets such a state by running the rules
// core on one stage. BuildShelves and BuildStickmen then instantiate prefabs, let Init give each
// its authored look, and strip or change whatever play has altered since. SetSlots only adjusts
// slot objects that already exist. Build ids tie the state's items to the stage's authored ones,
// in both directions. SetSlots empties the slots and StandIn fills them again, so SetSlots has to
// run before BuildStickmen.
BoardBlueprint BoardBlueprint::AtStart(const LevelScript& level, int stageIndex, const ModelRules& rules,
                                       int coins) {
    LevelScript one;
    one.levelDifficulty = level.levelDifficulty;
    // The model gets a level whose only stage is this one, so the stage sits at index 0 whatever
    // `stageIndex` is. An index out of range leaves `one` with no stage at all.
    if (stageIndex >= 0 && stageIndex < static_cast<int>(level.stages.size()))
        one.stages.push_back(level.stages[static_cast<std::size_t>(stageIndex)]);
    BoardBlueprint board;
    board.state = BoardModel::FromLevel(one, rules, coins).state();
    // Nothing has left yet, so shelf i maps to topList entry i. This relies on FromLevel listing
    // the shelves in topList order.
    for (std::size_t i = 0; i < board.state.shelves.size(); ++i)
        board.shelfEntries.push_back(static_cast<int>(i));
    // One empty list per stickman, as nobody holds an item at the start; the list stays parallel
    // to `state.stickmen`.
    board.heldItems.resize(board.state.stickmen.size());
    return board;
}

namespace BoardBuilder {

namespace {

void ShowIf(engine::GameObject* object, bool show) {
    if (object != nullptr)
        object->SetActive(show);
}

// Undoes BuildId: id 7 gives entry 7 / 3 = 2 and anchor 7 % 3 = 1. A negative id turns into a huge
// unsigned entry or anchor and so fails the range check. The pointer returned is the one the
// stage's own list holds.
const ItemData* ItemOf(const LevelScript::StageData& stage, int buildId) {
    const auto entry = static_cast<std::size_t>(buildId / 3);
    const auto anchor = static_cast<std::size_t>(buildId % 3);
    if (entry >= stage.topList.size() || anchor >= stage.topList[entry].items.size())
        return nullptr;
    return stage.topList[entry].items[anchor];
}

/// The anchor `item` sits on, or -1.
int AnchorOf(const ShelfObject& shelf, const ItemScript& item) {
    // Compares the item's parent with the shelf's points, so it works only while the item still
    // hangs directly on its anchor.
    auto it = std::find(shelf.points.begin(), shelf.points.end(), item.transform().parent());
    return it == shelf.points.end() ? -1 : static_cast<int>(it - shelf.points.begin());
}

/// The chain hits a shelf shows, as its taps broke them.
void ShowChainHits(ShelfObject& shelf, int chainCount) {
    shelf.chainCount = chainCount;
    if (shelf.txt_chain != nullptr)
        shelf.txt_chain->text = std::to_string(chainCount);
    // Hits are counted down from the base: a base of 3 with 1 left means 2 hits. The tests below
    // use >=, so a shelf built two hits in gets the looks of both steps at once.
    const int hits = shelf.chainCountBase - chainCount;
    if (SA::SaveData.shelfGlass) {
        if (hits >= 1 && shelf.img_crack != nullptr) {
            // Only the alpha changes; the crack keeps its own red, green and blue.
            engine::Color c = shelf.img_crack->color;
            c.a = 0.75f;
            shelf.img_crack->color = c;
        }
        if (hits >= 2)
            ShowIf(shelf.chainObj, false);
    } else {
        if (hits >= 1)
            ShowIf(shelf.chainObj3, false);
        if (hits >= 2)
            ShowIf(shelf.chainObj2, false);
    }
}

ShelfObject* BuildShelf(const ModelShelf& m, int entry, const LevelScript::StageData& stage, int stageIndex,
                        engine::Transform* parent) {
    SettingsScript* settings = SettingsScript::instance;
    engine::GameObject* copy = settings->pref_shelfObject.Instantiate();
    copy->transform().SetParent(parent, true);
    auto* shelf = copy->GetComponent<ShelfObject>();
    static const std::vector<const ItemData*> kNoItems;
    // An entry outside topList still builds a shelf, but with no items. `kNoItems` is static so
    // that the reference below has something lasting to bind to.
    const bool authored = entry >= 0 && entry < static_cast<int>(stage.topList.size());
    const auto& items = authored ? stage.topList[static_cast<std::size_t>(entry)].items : kNoItems;
    shelf->buildEntry = entry;
    // Every authored item is made on its anchor, then those taken since go again.
    shelf->Init({m.x, m.y}, m.chained, m.hidden, items, stageIndex);
    std::vector<ItemScript*> kept;
    for (ItemScript* item : shelf->myItems) {
        const int anchor = AnchorOf(*shelf, *item);
        // Uses the anchor found now, before any item is removed. The id is one byte, so the
        // highest that fits is entry 85, anchor 0: 85 * 3 + 0 = 255.
        item->buildId = BuildId(entry, anchor);
        const bool stays = std::any_of(m.itemIds, m.itemIds + m.count,
                                       [item](std::uint8_t id) { return id == item->buildId; });
        if (stays) {
            kept.push_back(item);
        } else {
            // The item is left out of `kept`, so the shelf no longer points at it once it is
            // handed to Destroy.
            item->gameObject().SetActive(false);
            engine::Destroy(&item->gameObject());
        }
    }
    // The survivors stay in the order Init made them, which is the order BoardView later reads and
    // compares.
    shelf->myItems = std::move(kept);
    // A chain released since keeps the count it ended at.
    shelf->chainCount = m.chainCount;
    if (m.chained)
        ShowChainHits(*shelf, m.chainCount);
    // The pane as the state has it: a chained shelf keeps its pane in the front row until its
    // chain breaks, and a pane broken since is gone.
    ShowIf(shelf->glassObject, m.glass);
    if (shelf->ps_shatter != nullptr)
        shelf->ps_shatter->gameObject().SetActive(m.glass);
    // Shows or hides the crack object as a whole; its alpha was set by ShowChainHits above.
    // Without a pane the crack goes too, however many hits were counted.
    if (shelf->img_crack != nullptr)
        shelf->img_crack->gameObject().SetActive(m.glass);
    return shelf;
}

/// A stickman standing in `slot` as its walk and turn leave it, holding its items.
void StandIn(ClickableObject& s, SlotObject& slot, const std::vector<std::uint8_t>& held,
             const LevelScript::StageData& stage) {
    s.isClicked = true;
    // Linked both ways: the stickman knows its slot, and BoardView::Take finds the occupant
    // through the slot's `myObj`.
    s.mySlot = &slot;
    slot.myObj = &s;
    s.transform().SetPosition(slot.transform().position());
    s.transform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
    if (s.headTarget != nullptr) {
        Vector3 head = s.headTarget->localPosition();
        // Only the head target's height is set; x and z stay as the prefab and Init left them.
        s.headTarget->SetLocalPosition({head.x, 2.5f, head.z});
    }
    s.SetOutline();
    s.SetCountText();
    // Items are handed over in the order they were taken. An id with no authored item, or one
    // whose template yields no object, is skipped, and the stickman then holds fewer.
    for (std::uint8_t id : held) {
        const ItemData* data = ItemOf(stage, id);
        engine::GameObject* copy = data != nullptr ? ItemTemplates::Instantiate(*data) : nullptr;
        if (copy == nullptr)
            continue;
        auto* item = copy->GetComponent<ItemScript>();
        item->buildId = id;
        s.Hold(*item);
    }
}

}  // namespace

void SetSlots(const BoardState& state, const std::vector<SlotObject*>& slots) {
    // Stops at the shorter of the two lists; slot objects beyond the state's slots are left
    // untouched.
    for (std::size_t i = 0; i < slots.size() && i < state.slots.size(); ++i) {
        SlotObject& slot = *slots[i];
        const ModelSlot& m = state.slots[i];
        // Emptied even where the state names an occupant, since the old stickman object is not the
        // one to be built; StandIn sets the new one.
        slot.myObj = nullptr;
        // Acts only where the object and the state disagree, so a slot that is already locked is
        // not locked a second time.
        if (!m.active && slot.active) {
            slot.Lock();
        } else if (m.active && !slot.active) {
            slot.active = true;
            ShowIf(slot.lockObject, false);
        }
    }
}

std::vector<ShelfObject*> BuildShelves(const BoardBlueprint& board, const LevelScript::StageData& stage,
                                       int stageIndex, engine::Transform* parent) {
    std::vector<ShelfObject*> shelves;
    for (std::size_t i = 0; i < board.state.shelves.size(); ++i) {
        // A blueprint with too few shelf entries falls back to the shelf's own index, the same
        // mapping AtStart writes.
        const int entry = i < board.shelfEntries.size() ? board.shelfEntries[i] : static_cast<int>(i);
        shelves.push_back(BuildShelf(board.state.shelves[i], entry, stage, stageIndex, parent));
    }
    return shelves;
}

std::vector<ClickableObject*> BuildStickmen(const BoardBlueprint& board, const LevelScript::StageData& stage,
                                            int stageIndex, engine::Transform* parent,
                                            const std::vector<SlotObject*>& slots,
                                            const std::function<void(const ModelStickman&)>& onGridStickman,
                                            std::vector<ClickableObject*>* all) {
    SettingsScript* settings = SettingsScript::instance;
    const auto& men = board.state.stickmen;
    // Parallel to the state's stickmen, with null for those not built, so a partner index from the
    // state can be used here directly.
    std::vector<ClickableObject*> made(men.size(), nullptr);
    std::vector<ClickableObject*> grid;
    for (std::size_t i = 0; i < men.size(); ++i) {
        const ModelStickman& m = men[i];
        // A stickman that is neither in the grid nor in a slot of this row has left the board: it
        // is skipped and its place in `made` stays null.
        const bool inSlot = !m.inGrid && m.slot >= 0 && static_cast<std::size_t>(m.slot) < slots.size();
        if (!m.inGrid && !inSlot)
            continue;
        engine::GameObject* copy = settings->pref_clickableObject.Instantiate();
        copy->transform().SetParent(parent, true);
        auto* s = copy->GetComponent<ClickableObject>();
        s->Init(m.color, {m.x, m.y}, m.hidden, m.iced, m.chain, stageIndex);
        // Pieces knocked off by earlier taps, front first as they come off.
        while (static_cast<int>(s->iceParts.size()) > std::max<int>(m.ice, 0)) {
            s->iceParts.front()->gameObject().SetActive(false);
            s->iceParts.erase(s->iceParts.begin());
        }
        made[i] = s;
        if (inSlot) {
            static const std::vector<std::uint8_t> kNone;
            StandIn(*s, *slots[static_cast<std::size_t>(m.slot)],
                    i < board.heldItems.size() ? board.heldItems[i] : kNone, stage);
            continue;
        }
        grid.push_back(s);
        if (onGridStickman)
            onGridStickman(m);
    }
    // Tied once every stickman stands, in the state's order.
    for (std::size_t i = 0; i < men.size(); ++i) {
        // A second pass is needed because a partner may come later in the list than the stickman
        // tied to it. Each end of a pair is tied on its own turn.
        if (made[i] == nullptr || men[i].chain == ChainDirection::NONE)
            continue;
        const int partner = men[i].partner;
        // A partner index out of range, or one whose stickman was not built, passes null to
        // SetChains.
        const bool known = partner >= 0 && static_cast<std::size_t>(partner) < made.size();
        made[i]->SetChains(known ? made[static_cast<std::size_t>(partner)] : nullptr);
    }
    // Moved out only here, because the loop above still reads `made`.
    if (all != nullptr)
        *all = std::move(made);
    return grid;
}

}  // namespace BoardBuilder
