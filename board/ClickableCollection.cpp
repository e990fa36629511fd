// A stickman in its slot: taking items of its colour from the front shelves, counting their
// landings, finishing, leaving, and the first level's tutorial hand-over.
#include <algorithm>

#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/ItemScript.h"
#include "board/SettingsScript.h"
#include "board/ShelfObject.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "framework/SA.h"
#include "rules/BoardPlans.h"
#include "rules/BoardSteps.h"
#include "rules/BoardTiming.h"

using engine::Vector3;
using StandardAssets::SA;

// Gets the whole plan from the rules first and then plays its steps in order, so the timing lies
// in each step's delay and not in this loop. A taken item flies to the stickman; the landing of
// the one marked `finishes` calls Done, which leads to DoneMove and the freeing of the slot. A
// stickman without a board entry collects nothing.
void ClickableObject::CheckShelves() {
    if (boardIndex < 0)
        return;
    const BoardPlans::CollectPlan plan =
        BoardPlans::Collect(GameManager::State(), boardIndex, *SettingsScript::instance, SA::GetLevel());
    engine::Ref<ClickableObject> self(this);
    for (const BoardPlans::CollectStep& step : plan) {
        ShelfObject* shelf = GameManager::instance->boardShelves[static_cast<std::size_t>(step.shelf)];
        switch (step.kind) {
            case BoardPlans::CollectStep::Kind::Take: {
                BoardEvent taken =
                    BoardEvents::AtCell(BoardEventKind::ItemTaken, shelf->myCoor.x, shelf->myCoor.y);
                taken.slot = static_cast<std::int8_t>(SlotIndex());
                // Marks the take whose landing will complete this stickman.
                taken.flag = step.finishes;
                GameManager::Emit(taken);
                // The plan names items by their build id.
                const auto item =
                    std::find_if(shelf->myItems.begin(), shelf->myItems.end(),
                                 [&step](const ItemScript* i) { return i->buildId == step.itemId; });
                Take(*shelf, **item, step.delaySeconds, step.finishes);
                break;
            }
            case BoardPlans::CollectStep::Kind::ShelfDone:
                shelf->Done(step.delaySeconds);
                break;
            case BoardPlans::CollectStep::Kind::HandOver: {
                onceTutorialShelfClose = true;
                handOverShelf = shelf->myCoor;
                engine::Ref<ShelfObject> shelfRef(shelf);
                // Leaving and closing the shelf are put off together into one action that
                // GameManager receives later from TutB. Both pieces are held by Ref and checked,
                // since either may be gone by the time it runs.
                tutorialAction = [self, shelfRef] {
                    if (self)
                        self->DoneMove();
                    if (shelfRef)
                        shelfRef->Done(0);
                };
                // First of two waits: this one ends in TutorialFunction, which starts the panel's
                // wait before TutB.
                engine::Invoke(this, &ClickableObject::TutorialFunction,
                               BoardTiming::tutorialHandOverSeconds);
                break;
            }
        }
    }
}

// Moves the item from the shelf's list to this one at once, before its flight. The push must
// precede GetTarget, which picks the point for the last item in `myItems`.
void ClickableObject::Take(ShelfObject& shelf, ItemScript& item, float delaySeconds, bool finishes) {
    auto& items = shelf.myItems;
    items.erase(std::remove(items.begin(), items.end(), &item), items.end());
    myItems.push_back(&item);
    SetCarryPose();
    engine::Ref<ClickableObject> self(this);
    // Runs at the landing, possibly after the stickman is gone, hence the Ref. The count is
    // refreshed before Done, which hides it.
    item.Move(GetTarget(), delaySeconds, [self, finishes] {
        if (!self)
            return;
        BoardEvent landed = BoardEvents::InSlot(BoardEventKind::ItemLanded, self->SlotIndex());
        landed.flag = finishes;
        GameManager::Emit(landed);
        self->SetCountText();
        if (finishes)
            self->Done();
    });
}

// Sets the pose once, for the two styles without a cart. With a cart the flag stays false, so a
// later call looks at the style again.
void ClickableObject::SetCarryPose() {
    if (onceAnimChange || anim == nullptr)
        return;
    if (SA::SaveData.Cart() == StandardAssets::CartType::NoCart) {
        anim->SetBool("withoutCart", true);
        onceAnimChange = true;
    } else if (SA::SaveData.Cart() == StandardAssets::CartType::NoCartSecondPose) {
        anim->SetBool("withoutCart2", true);
        onceAnimChange = true;
    }
}

// Puts an item in place without a flight or a board event, ending in the pose of a landed one. If
// there is no carry point the item stays where it is but still joins the list.
void ClickableObject::Hold(ItemScript& item) {
    myItems.push_back(&item);
    SetCarryPose();
    item.SetMaterial(false);
    if (engine::Transform* point = GetTarget()) {
        // Where a landing leaves it.
        item.transform().SetParent(point, false);
        item.transform().SetLocalPosition(Vector3::zero());
        item.transform().SetLocalRotation(engine::Quaternion::Euler(-30, 90, 0));
        item.transform().SetLocalScale(Vector3::one());
    }
    item.MakeCollected();
    SetCountText();
}

engine::Transform* ClickableObject::GetTarget() {
    const std::vector<engine::Transform*>* list = nullptr;
    switch (SA::SaveData.Cart()) {
        case StandardAssets::CartType::Closed:
        case StandardAssets::CartType::Open:
            list = &cartPoints;
            break;
        case StandardAssets::CartType::NoCart:
            list = &noCartPoints;
            break;
        case StandardAssets::CartType::NoCartSecondPose:
            list = &noCart2Points;
            break;
        default:
            return nullptr;
    }
    // For three items this is entry 2. An empty list wraps round to the largest size_t, which
    // fails the range test below and gives null, as does having more items than points.
    std::size_t entry = myItems.size() - 1;
    return entry < list->size() ? (*list)[entry] : nullptr;
}

// Items join `myItems` at take-off, so those still in `movingItems` are left out: three taken with
// one in the air count as 2.
int ClickableObject::LandedCount() const {
    return static_cast<int>(std::count_if(myItems.begin(), myItems.end(), [](ItemScript* item) {
        return std::find(ItemScript::movingItems.begin(), ItemScript::movingItems.end(), item) ==
               ItemScript::movingItems.end();
    }));
}

void ClickableObject::SetCountText() {
    int c = LandedCount();
    if (countText != nullptr) {
        countText->gameObject().SetActive(c > 0);
        countText->text = std::to_string(c);
    }
    SetCountDots(c);
    if (SA::SaveData.Cart() == StandardAssets::CartType::Open && countText != nullptr) {
        engine::Transform& t = countText->transform();
        t.SetLocalPosition(t.localPosition() + Vector3{0, 0, 5});
    }
}

void ClickableObject::SetCountDots(int c) {
    // The dots show counts up to 2; from 3 on their frames are hidden and the number alone
    // remains.
    if (c > 2) {
        CloseCountDots();
        return;
    }
    for (std::size_t i = 0; i < greenDots.size(); ++i) {
        // For a count of 1, dot 0 is on and dot 1 off. The frame around a dot follows `isClicked`,
        // not the count.
        greenDots[i]->SetActive(static_cast<int>(i) < c);
        if (engine::Transform* frame = greenDots[i]->transform().parent())
            frame->gameObject().SetActive(isClicked);
    }
}

// Hides the frames, the dots' parents, which takes the dots off the screen while leaving their own
// active flags alone.
void ClickableObject::CloseCountDots() {
    for (engine::GameObject* dot : greenDots) {
        if (engine::Transform* frame = dot->transform().parent())
            frame->gameObject().SetActive(false);
    }
}

void ClickableObject::Done() {
    BoardEvent finished = BoardEvents::InSlot(BoardEventKind::Finished, SlotIndex());
    // The position is read now, before DoneMove starts the walk away.
    finished.point = transform().position();
    GameManager::Emit(finished);
    CloseCountDots();
    if (countText != nullptr)
        countText->gameObject().SetActive(false);
    if (ps_doneStars != nullptr) {
        // Detached first, because the stickman is about to walk off and be deactivated, which
        // would drag the stars along and cut them short.
        ps_doneStars->transform().SetParent(nullptr, true);
        ps_doneStars->Play();
    }
    // When the rules hold the finish, no leave is scheduled here; DoneMove then comes from the
    // action prepared in the HandOver step.
    if (BoardPlans::HoldsFinish(GameManager::State(), SA::GetLevel())) {
        onceTutorial = true;
        return;
    }
    engine::Invoke(this, &ClickableObject::DoneMove, SettingsScript::instance->objectDoneDelay);
}

void ClickableObject::DoneMove() {
    Vector3 p = transform().position();
    engine::Ref<ClickableObject> self(this);
    // Steps 2 back along z, then across to x 5: from (1, 0, -3) the path is (1, 0, -5), (5, 0,
    // -5). The slot is freed below without waiting for the walk to end.
    Move({{p.x, p.y, p.z - 2}, {5, p.y, p.z - 2}}, false, [self] {
        if (self)
            self->gameObject().SetActive(false);
    });
    // -1 stands for no slot freed; the event still goes out, but no slot is cleared.
    const int freed = boardIndex >= 0 ? BoardPlans::Leave(GameManager::State(), boardIndex) : -1;
    GameManager::Emit(BoardEvents::InSlot(BoardEventKind::Left, freed));
    auto& grid = GameManager::GetBottomObjects();
    grid.erase(std::remove(grid.begin(), grid.end(), this), grid.end());
    if (freed >= 0)
        GameManager::instance->slots[static_cast<std::size_t>(freed)]->myObj = nullptr;
    // Comes last so that the reactions find the state, the grid list and the slot already updated.
    GameManager::React(BoardReactions::left);
}

void ClickableObject::TutorialFunction() {
    engine::Invoke(this, &ClickableObject::TutB, BoardTiming::tutorialPanelSeconds);
}

void ClickableObject::TutB() {
    BoardEvent handOver = BoardEvents::AtCell(BoardEventKind::HandOver, handOverShelf.x, handOverShelf.y);
    // Read before the action is handed over, since DoneMove inside it clears the slot and
    // SlotIndex would then give -1.
    handOver.slot = static_cast<std::int8_t>(SlotIndex());
    GameManager::HandOver(tutorialAction, handOver);
}

// Both links must agree: a stickman may still point at a slot that has been cleared or given to
// another, and then it counts as being in none.
int ClickableObject::SlotIndex() const {
    return mySlot != nullptr && mySlot->myObj == this ? mySlot->index : -1;
}
