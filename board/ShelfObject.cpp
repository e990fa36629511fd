// Shelf set-up, its items, moving forward, being done and vanishing.
#include "board/ShelfObject.h"

#include <algorithm>

#include "board/GameManager.h"
#include "board/ItemScript.h"
#include "board/ItemTemplates.h"
#include "board/SettingsScript.h"
#include "data/ItemData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "framework/SA.h"
#include "rules/BoardPlans.h"
#include "rules/BoardSteps.h"
#include "rules/BoardTiming.h"

using engine::Vector3;
using StandardAssets::SA;

// Sets up a shelf and carries it from its first cell to the front row and then off the board. A
// shelf placed in the front row by Init makes its items collectible at once; one further back does
// so after moving, if the arrival check lets it, and a short delay. Changes are mirrored into the
// board state through the step function passed here, which is skipped when boardIndex is negative.
// Tween callbacks hold a Ref to the shelf and stop if it is gone, since it can be destroyed while
// a tween still runs.
void ShelfObject::Keep(void (*step)(BoardState& board, int shelf)) {
    if (boardIndex >= 0)
        step(GameManager::State(), boardIndex);
}

void ShelfObject::Awake() {
    tr = &transform();
}

void (*ShelfObject::buildChains)(ShelfObject& shelf) = nullptr;

float ShelfObject::HeightScale(int shelfSize) {
    switch (shelfSize) {
        case 0:
            return 0.45f;
        case 1:
            return 0.40f;
        default:
            return 0.35f;
    }
}

void ShelfObject::Init(engine::Vector2Int c, bool chain, bool hide, const std::vector<const ItemData*>& iL,
                       int sI) {
    // The cell, stage and obstacle flags are stored first because SpawnItems and the Set calls
    // below read them.
    myCoor = c;
    stageIndex = sI;
    isChained = chain;
    isHidden = hide;
    transform().SetLocalPosition(
        SettingsScript::GetTopPos({static_cast<float>(c.x), static_cast<float>(c.y)}, sI));
    transform().SetLocalRotation(engine::Quaternion::identity());
    if (model != nullptr) {
        Vector3 s = model->localScale();
        model->SetLocalScale({s.x, HeightScale(SA::SaveData.shelfSize), s.z});
    }
    SpawnItems(iL);
    SetGlass();
    SetChain();
    SetHidden();
    if (myCoor.y <= 0)
        CheckItems();
}

void ShelfObject::SpawnItems(const std::vector<const ItemData*>& list) {
    // Only shelves behind the front row get the dark look, and only when the save switch asks for
    // it.
    bool dark = SA::SaveData.backItemDarkColor && myCoor.y > 0;
    for (std::size_t i = 0; i < list.size() && i < points.size(); ++i) {
        engine::GameObject* copy = ItemTemplates::Instantiate(*list[i]);
        // A failed copy leaves its point empty; the next item still goes to its own point, so
        // myItems can be shorter than the list.
        if (copy == nullptr)
            continue;
        copy->transform().SetParent(points[i], true);
        copy->transform().SetLocalPosition(Vector3::zero());
        copy->transform().SetLocalRotation(engine::Quaternion::identity());
        auto* item = copy->GetComponent<ItemScript>();
        myItems.push_back(item);
        item->SetMaterial(dark);
    }
}

void ShelfObject::CheckItems() {
    MakeItemsCollectible();
    GameManager::CheckSlots();
}

void ShelfObject::MakeItemsCollectible() {
    for (ItemScript* item : myItems) item->MakeCollectible();
}

void ShelfObject::OfferItems() {
    offerPending = false;
    Keep(BoardSteps::ShelfOffered);
    MakeItemsCollectible();
    GameManager::React(BoardReactions::offered);
}

void ShelfObject::MoveForward(int index) {
    isMoving = true;
    // The row is lowered before the event and the target are worked out, so both speak of the new
    // cell: a shelf at row 2 reports row 1 and slides there.
    myCoor.y -= 1;
    GameManager::Emit(BoardEvents::AtCell(BoardEventKind::ShelfMoved, myCoor.x, myCoor.y));
    Vector3 target =
        SettingsScript::GetTopPos({static_cast<float>(myCoor.x), static_cast<float>(myCoor.y)}, stageIndex);
    engine::Ref<ShelfObject> self(this);
    // The speed-based tween reads shelfSpeed as a speed, not a duration. The delay grows with
    // index, so index 0 starts at once and index 2 waits two staggers.
    engine::Tweens::LocalMove(transform(), target, SettingsScript::instance->shelfSpeed)
        ->SetSpeedBased(true)
        .SetEase(engine::Ease::OutBounce)
        .SetDelay(static_cast<float>(index) * BoardTiming::shelfMoveStaggerSeconds)
        .OnComplete([self] {
            if (!self)
                return;
            self->isMoving = false;
            if (self->boardIndex < 0)
                return;
            ModelShelf& arrived = GameManager::State().shelves[static_cast<std::size_t>(self->boardIndex)];
            if (BoardPlans::ShelfArrived(arrived, SA::SaveData.shelfGlass)) {
                BoardEvent front =
                    BoardEvents::AtCell(BoardEventKind::ShelfArrived, self->myCoor.x, self->myCoor.y);
                // The flag is copied while it still holds, because RevealHidden clears it below.
                front.hidden = self->isHidden;
                GameManager::Emit(front);
                // Glass comes before the cover: BreakGlass does nothing while isHidden is set, so
                // a covered shelf, which never showed a pane, throws no shards when it is
                // revealed.
                self->BreakGlass();
                self->RevealHidden();
                self->offerPending = true;
                engine::Invoke(self.get(), &ShelfObject::OfferItems, BoardTiming::offerDelaySeconds);
            } else {
                GameManager::React(BoardReactions::settled);
            }
        });
}

void ShelfObject::Done(float delay) {
    // Repeated calls are ignored, so the shelf is removed and counted as vanishing once.
    if (done)
        return;
    done = true;
    Keep(BoardSteps::ShelfDone);
    engine::Invoke(this, &ShelfObject::DoneDelay, delay);
}

void ShelfObject::DoneDelay() {
    GameManager::Emit(BoardEvents::AtCell(BoardEventKind::ShelfDone, myCoor.x, myCoor.y));
    auto& shelves = GameManager::GetTopObjects();
    shelves.erase(std::remove(shelves.begin(), shelves.end(), this), shelves.end());
    if (GameManager::instance != nullptr)
        ++GameManager::instance->vanishingShelves;
    Keep(BoardSteps::ShelfVanishing);
    engine::Ref<ShelfObject> self(this);
    engine::Tweens::Scale(transform(), Vector3::zero(), BoardTiming::shelfShrinkSeconds)
        ->SetEase(engine::Ease::InBack)
        .OnComplete([self] {
            // A shelf destroyed while shrinking never reaches the decrement below;
            // UndoHistory::Restore sets the count back to zero for that case.
            if (!self)
                return;
            self->gameObject().SetActive(false);
            GameManager::Emit(BoardEvents::AtCell(BoardEventKind::ShelfGone, self->myCoor.x, self->myCoor.y));
            GameManager::MoveTop(self->myCoor.x);
            if (GameManager::instance != nullptr)
                --GameManager::instance->vanishingShelves;
            if (self->boardIndex >= 0)
                BoardSteps::ShelfGone(GameManager::State());
            GameManager::React(BoardReactions::settled);
        });
}

// The chain's counterpart of OfferItems: the same steps, but the board reacts to a release instead
// of an offer.
void ShelfObject::LastCheck() {
    offerPending = false;
    Keep(BoardSteps::ShelfOffered);
    MakeItemsCollectible();
    GameManager::React(BoardReactions::released);
}
