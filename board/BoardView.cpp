// The game's board read into the rules core's plain state.
#include "board/BoardView.h"

#include <algorithm>

#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/ItemScript.h"
#include "board/SettingsScript.h"
#include "board/ShelfObject.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "framework/SA.h"

ModelStickman BoardView::StickmanOf(const ClickableObject& s, bool inGrid) {
    ModelStickman m;
    m.x = static_cast<std::int8_t>(s.myCoor.x);
    m.y = static_cast<std::int8_t>(s.myCoor.y);
    m.color = s.myColor;
    m.hidden = s.isHidden;
    m.iced = s.isIced;
    m.ice = static_cast<std::int8_t>(s.iceParts.size());
    m.chain = s.isChained;
    m.inGrid = inGrid;
    m.taken = static_cast<std::int8_t>(s.myItems.size());
    const auto& walking = ClickableObject::movingObjects;
    m.walking = std::find(walking.begin(), walking.end(), &s) != walking.end();
    m.stepping = inGrid && s.isMoving;
    m.jumping = s.isJumping;
    return m;
}

ModelShelf BoardView::ShelfOf(const ShelfObject& shelf) {
    ModelShelf sh;
    sh.x = static_cast<std::int8_t>(shelf.myCoor.x);
    sh.y = static_cast<std::int8_t>(shelf.myCoor.y);
    sh.chained = shelf.isChained;
    sh.chainCount = static_cast<std::int8_t>(shelf.chainCount);
    sh.hidden = shelf.isHidden;
    sh.glass = shelf.glassObject != nullptr && shelf.glassObject->activeSelf();
    sh.done = shelf.done;
    sh.moving = shelf.isMoving;
    sh.offerPending = shelf.offerPending;
    for (const ItemScript* item : shelf.myItems) {
        if (sh.count == 3)
            break;
        sh.items[sh.count] = item->color;
        sh.itemIds[sh.count] = sh.count;
        ++sh.count;
    }
    return sh;
}

BoardView BoardView::Take(ClickableObject* also) {
    BoardView view;
    BoardState& b = view.state;
    const auto& grid = GameManager::GetBottomObjects();
    const auto& shelves = GameManager::GetTopObjects();
    const std::size_t slotCount = GameManager::instance != nullptr ? GameManager::instance->slots.size() : 0;
    // Sized once: the view is taken for every decision.
    view.stickmen.reserve(grid.size() + slotCount + 1);
    b.stickmen.reserve(grid.size() + slotCount + 1);
    view.shelves.reserve(shelves.size());
    b.shelves.reserve(shelves.size());
    b.slots.reserve(slotCount);
    for (ClickableObject* s : grid) {
        view.stickmen.push_back(s);
        b.stickmen.push_back(StickmanOf(*s, true));
    }
    if (also != nullptr && view.IndexOf(also) < 0) {
        view.stickmen.push_back(also);
        b.stickmen.push_back(StickmanOf(*also, true));
    }
    if (GameManager::instance != nullptr) {
        for (const SlotObject* slot : GameManager::instance->slots) {
            ModelSlot s;
            s.active = slot->active;
            s.cost = slot->cost;
            if (slot->myObj != nullptr) {
                int index = view.IndexOf(slot->myObj);
                if (index < 0) {
                    index = static_cast<int>(view.stickmen.size());
                    view.stickmen.push_back(slot->myObj);
                    b.stickmen.push_back(StickmanOf(*slot->myObj, false));
                }
                s.occupant = static_cast<std::int16_t>(index);
                b.stickmen[static_cast<std::size_t>(index)].slot = static_cast<std::int8_t>(b.slots.size());
            }
            b.slots.push_back(s);
        }
        b.vanishing = GameManager::instance->vanishingShelves;
    }
    for (std::size_t i = 0; i < view.stickmen.size(); ++i) {
        const int partner = view.IndexOf(view.stickmen[i]->chainedObj);
        if (partner >= 0)
            b.stickmen[i].partner = static_cast<std::int16_t>(partner);
    }
    for (ShelfObject* shelf : shelves) {
        view.shelves.push_back(shelf);
        b.shelves.push_back(ShelfOf(*shelf));
    }
    b.bottomWidth = SettingsScript::StageWidth(0, false);
    b.topWidth = SettingsScript::StageWidth(0, true);
    b.coins = StandardAssets::SA::SaveData.coins;
    b.walking = static_cast<int>(ClickableObject::movingObjects.size());
    b.itemsInFlight = static_cast<int>(ItemScript::movingItems.size());
    b.onceTutorial = ClickableObject::onceTutorial;
    b.onceTutorialShelfClose = ClickableObject::onceTutorialShelfClose;
    return view;
}

int BoardView::IndexOf(const ClickableObject* stickman) const {
    if (stickman == nullptr)
        return -1;
    auto it = std::find(stickmen.begin(), stickmen.end(), stickman);
    return it == stickmen.end() ? -1 : static_cast<int>(it - stickmen.begin());
}
