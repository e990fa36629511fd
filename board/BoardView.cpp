// The game's board read into the rules core's plain state.
#include "board/BoardView.h"

#include <algorithm>
#include <string>

#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/ItemScript.h"
#include "board/SettingsScript.h"
#include "board/ShelfObject.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "framework/SA.h"

// Reads the live scene into plain state and checks that state against one kept by the rules. Take
// lists the stickmen first (grid, then `also`, then slot occupants), because slots and chain
// partners are stored as indexes into that list; shelves and board-wide values follow. The view's
// object pointers run parallel to the state's entries, so index i names the same piece in both.
// Mismatch pairs the pieces with the kept ones by their `boardIndex`, as the two lists may be in
// different orders, and reports the first difference.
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
    // Glass counts only while its object exists and is switched on, which is how BuildShelf shows
    // or hides a pane.
    sh.glass = shelf.glassObject != nullptr && shelf.glassObject->activeSelf();
    sh.done = shelf.done;
    sh.moving = shelf.isMoving;
    sh.offerPending = shelf.offerPending;
    for (const ItemScript* item : shelf.myItems) {
        // A model shelf has room for three items; further ones in `myItems` are not read.
        if (sh.count == 3)
            break;
        sh.items[sh.count] = item->color;
        // The id here is just the item's position, 0 to 2, not its build id. Mismatch therefore
        // takes the build ids from the scene's items instead.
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
    // Without a game manager the view has no slots, and `vanishing` keeps its default.
    const std::size_t slotCount = GameManager::instance != nullptr ? GameManager::instance->slots.size() : 0;
    // Sized once: the view is taken for every decision.
    view.stickmen.reserve(grid.size() + slotCount + 1);
    b.stickmen.reserve(grid.size() + slotCount + 1);
    view.shelves.reserve(shelves.size());
    b.shelves.reserve(shelves.size());
    b.slots.reserve(slotCount);
    // Both lists grow together here and below; pushing to just one would break the shared indexes.
    for (ClickableObject* s : grid) {
        view.stickmen.push_back(s);
        b.stickmen.push_back(StickmanOf(*s, true));
    }
    // Adds a stickman the caller needs in the view though the grid no longer lists it, and marks
    // it as in the grid. One already listed is not added twice. The null test must come first,
    // since IndexOf gives -1 for null as well.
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
                // An occupant that is already listed keeps its entry, with `inGrid` as first read;
                // only a new one is added, as outside the grid.
                if (index < 0) {
                    index = static_cast<int>(view.stickmen.size());
                    view.stickmen.push_back(slot->myObj);
                    b.stickmen.push_back(StickmanOf(*slot->myObj, false));
                }
                s.occupant = static_cast<std::int16_t>(index);
                // The slot is pushed after this, so the current size is its index: for the third
                // slot the size is still 2.
                b.stickmen[static_cast<std::size_t>(index)].slot = static_cast<std::int8_t>(b.slots.size());
            }
            b.slots.push_back(s);
        }
        b.vanishing = GameManager::instance->vanishingShelves;
    }
    // Runs once all stickmen are listed, as a partner may stand in a slot while the other is in
    // the grid. A partner that is missing or not in the view leaves the field at its default.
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
    // The size of the whole walking list, so it also counts walkers that are not among the view's
    // stickmen.
    b.walking = static_cast<int>(ClickableObject::movingObjects.size());
    b.itemsInFlight = static_cast<int>(ItemScript::movingItems.size());
    b.onceTutorial = ClickableObject::onceTutorial;
    b.onceTutorialShelfClose = ClickableObject::onceTutorialShelfClose;
    return view;
}

// Finds by pointer, not by `boardIndex`; the result is a place in this view only and means nothing
// in another one. Null and unlisted stickmen both give -1.
int BoardView::IndexOf(const ClickableObject* stickman) const {
    if (stickman == nullptr)
        return -1;
    auto it = std::find(stickmen.begin(), stickmen.end(), stickman);
    return it == stickmen.end() ? -1 : static_cast<int>(it - stickmen.begin());
}

namespace {
// Names the first difference of a field: "what: kept K, scene S".
bool Differs(std::string& out, const std::string& what, int kept, int seen) {
    // Flags and enums come in as plain ints, so a flag reads as 0 or 1 in the message. `out` is
    // written only on a difference, which lets callers chain calls with || and stop at the first
    // one.
    if (kept == seen)
        return false;
    out = what + ": kept " + std::to_string(kept) + ", scene " + std::to_string(seen);
    return true;
}

// Gives the piece's label, such as "stickman 4 at (2, 3)".
std::string At(const char* piece, int index, int x, int y) {
    return std::string(piece) + " " + std::to_string(index) + " at (" + std::to_string(x) + ", " +
           std::to_string(y) + ")";
}
}  // namespace

// Walks the scene's pieces against the kept ones, then the kept ones against those seen, so a
// piece missing on either side is found. Stickmen come first, then shelves, slots and board-wide
// values, and the first difference ends the search.
std::string BoardView::Mismatch(const BoardState& kept, bool withCoins) const {
    std::string out;
    // Turns an index in this view into the kept state's index. If view entry 5 has `boardIndex` 2,
    // a slot it occupies compares as 2. -1, for nobody, stays -1.
    auto keptOf = [this](int seen) {
        return seen < 0 ? -1 : stickmen[static_cast<std::size_t>(seen)]->boardIndex;
    };
    std::vector<bool> seenMen(kept.stickmen.size(), false);
    for (std::size_t i = 0; i < stickmen.size(); ++i) {
        const ModelStickman& b = state.stickmen[i];
        const int k = stickmen[i]->boardIndex;
        // Checked before the index is used on `seenMen` and the kept list; a piece with no valid
        // `boardIndex` is reported at its scene position.
        if (k < 0 || k >= static_cast<int>(kept.stickmen.size()))
            return At("stickman", k, b.x, b.y) + ": on the board but not kept";
        seenMen[static_cast<std::size_t>(k)] = true;
        const ModelStickman& a = kept.stickmen[static_cast<std::size_t>(k)];
        const std::string name = At("stickman", k, b.x, b.y);
        if (Differs(out, name + " x", a.x, b.x) || Differs(out, name + " y", a.y, b.y) ||
            Differs(out, name + " color", static_cast<int>(a.color), static_cast<int>(b.color)) ||
            Differs(out, name + " hidden", a.hidden, b.hidden) ||
            Differs(out, name + " iced", a.iced, b.iced) || Differs(out, name + " ice", a.ice, b.ice) ||
            Differs(out, name + " chain", static_cast<int>(a.chain), static_cast<int>(b.chain)) ||
            Differs(out, name + " partner", a.partner, keptOf(b.partner)) ||
            Differs(out, name + " inGrid", a.inGrid, b.inGrid) ||
            Differs(out, name + " taken", a.taken, b.taken) ||
            Differs(out, name + " walking", a.walking, b.walking) ||
            Differs(out, name + " stepping", a.stepping, b.stepping) ||
            Differs(out, name + " jumping", a.jumping, b.jumping) ||
            Differs(out, name + " slot", a.slot, b.slot))
            return out;
    }
    for (std::size_t k = 0; k < kept.stickmen.size(); ++k) {
        const ModelStickman& a = kept.stickmen[k];
        // A kept stickman may be absent from the scene only once it is out of the grid, in no slot
        // and not walking.
        if (!seenMen[k] && (a.inGrid || a.slot >= 0 || a.walking))
            return At("stickman", static_cast<int>(k), a.x, a.y) + ": kept on the board but gone from it";
    }
    std::vector<bool> seenShelves(kept.shelves.size(), false);
    for (std::size_t i = 0; i < shelves.size(); ++i) {
        const ModelShelf& b = state.shelves[i];
        const int k = shelves[i]->boardIndex;
        if (k < 0 || k >= static_cast<int>(kept.shelves.size()))
            return At("shelf", k, b.x, b.y) + ": on the board but not kept";
        seenShelves[static_cast<std::size_t>(k)] = true;
        const ModelShelf& a = kept.shelves[static_cast<std::size_t>(k)];
        const std::string name = At("shelf", k, b.x, b.y);
        // A shelf in the scene's list must be marked standing in the kept state, hence the fixed
        // `true`.
        if (Differs(out, name + " standing", a.standing, true) || Differs(out, name + " x", a.x, b.x) ||
            Differs(out, name + " y", a.y, b.y) || Differs(out, name + " chained", a.chained, b.chained) ||
            Differs(out, name + " chainCount", a.chainCount, b.chainCount) ||
            Differs(out, name + " hidden", a.hidden, b.hidden) ||
            Differs(out, name + " glass", a.glass, b.glass) || Differs(out, name + " done", a.done, b.done) ||
            Differs(out, name + " moving", a.moving, b.moving) ||
            Differs(out, name + " offerPending", a.offerPending, b.offerPending) ||
            Differs(out, name + " count", a.count, b.count))
            return out;
        // The counts are known to be equal by now, so `n` is in range on both sides. Items are
        // compared place by place, so the same items in another order are a mismatch.
        for (std::uint8_t n = 0; n < b.count; ++n) {
            const std::string item = name + " item " + std::to_string(n);
            if (Differs(out, item + " color", static_cast<int>(a.items[n]), static_cast<int>(b.items[n])) ||
                Differs(out, item + " id", a.itemIds[n], shelves[i]->myItems[n]->buildId))
                return out;
        }
    }
    for (std::size_t k = 0; k < kept.shelves.size(); ++k) {
        const ModelShelf& a = kept.shelves[k];
        // A shelf that is no longer standing stays in the kept list, so its absence from the scene
        // is expected.
        if (!seenShelves[k] && a.standing)
            return At("shelf", static_cast<int>(k), a.x, a.y) + ": kept standing but gone from the board";
    }
    // Must come before the loop, which uses one index for both slot lists.
    if (Differs(out, "slots", static_cast<int>(kept.slots.size()), static_cast<int>(state.slots.size())))
        return out;
    for (std::size_t i = 0; i < state.slots.size(); ++i) {
        const ModelSlot& a = kept.slots[i];
        const ModelSlot& b = state.slots[i];
        const std::string name = "slot " + std::to_string(i);
        if (Differs(out, name + " active", a.active, b.active) ||
            Differs(out, name + " cost", a.cost, b.cost) ||
            Differs(out, name + " occupant", a.occupant, keptOf(b.occupant)))
            return out;
    }
    // Coins are compared only when the caller asks for it; the rest of these totals always are.
    if (Differs(out, "bottomWidth", kept.bottomWidth, state.bottomWidth) ||
        Differs(out, "topWidth", kept.topWidth, state.topWidth) ||
        (withCoins && Differs(out, "coins", kept.coins, state.coins)) ||
        Differs(out, "walking", kept.walking, state.walking) ||
        Differs(out, "itemsInFlight", kept.itemsInFlight, state.itemsInFlight) ||
        Differs(out, "vanishing", kept.vanishing, state.vanishing) ||
        Differs(out, "onceTutorial", kept.onceTutorial, state.onceTutorial) ||
        Differs(out, "onceTutorialShelfClose", kept.onceTutorialShelfClose, state.onceTutorialShelfClose))
        return out;
    // An empty string means the two boards agree.
    return {};
}
