// A stickman in its slot: taking items of its colour from the front shelves, counting their
// landings, finishing, leaving, and the first level's tutorial hand-over.
#include <algorithm>

#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "framework/SA.h"
#include "level/ItemScript.h"
#include "level/ShelfObject.h"
#include "presentation/FeedbackScript.h"
#include "presentation/SettingsScript.h"
#include "presentation/SoundManager.h"
#include "presentation/TutorialManager.h"
#include "rules/BoardTiming.h"

using engine::Vector3;
using StandardAssets::SA;

void ClickableObject::CheckShelves() {
    if (std::find(movingObjects.begin(), movingObjects.end(), this) != movingObjects.end()) return;
    std::vector<ShelfObject*> candidates;
    for (ShelfObject* shelf : GameManager::GetTopObjects()) {
        if (shelf->isMoving || shelf->myCoor.y > 0 || shelf->isChained) continue;
        bool hasColor = std::any_of(shelf->myItems.begin(), shelf->myItems.end(),
                                    [this](const ItemScript* item) { return item->color == myColor; });
        if (hasColor) candidates.push_back(shelf);
    }
    if (candidates.empty()) return;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const ShelfObject* a, const ShelfObject* b) { return a->myCoor.x < b->myCoor.x; });

    const float itemDelay = SettingsScript::instance->itemDelay;
    float delay = 0;
    engine::Ref<ClickableObject> self(this);
    for (ShelfObject* shelf : candidates) {
        float sum = 0;
        std::vector<ItemScript*> snapshot = shelf->myItems;
        for (ItemScript* item : snapshot) {
            if (myItems.size() > 2) break;
            if (item->color == myColor) {
                auto& items = shelf->myItems;
                items.erase(std::remove(items.begin(), items.end(), item), items.end());
                myItems.push_back(item);
                if (!onceAnimChange && anim != nullptr) {
                    if (SA::SaveData.Cart() == StandardAssets::CartType::NoCart) {
                        anim->SetBool("withoutCart", true);
                        onceAnimChange = true;
                    } else if (SA::SaveData.Cart() == StandardAssets::CartType::NoCartSecondPose) {
                        anim->SetBool("withoutCart2", true);
                        onceAnimChange = true;
                    }
                }
                std::function<void()> landing;
                if (myItems.size() > 2) {
                    landing = [self] {
                        if (!self) return;
                        self->SetCountText();
                        self->Done();
                    };
                } else {
                    landing = [self] {
                        if (self) self->SetCountText();
                    };
                }
                item->Move(GetTarget(), delay, landing);
                delay += itemDelay;
                sum += itemDelay;
            }
            if (shelf->myItems.empty()) {
                if (SA::GetLevel() != 0 || onceTutorialShelfClose) {
                    shelf->Done(sum + SettingsScript::instance->shelfDelay);
                } else {
                    onceTutorialShelfClose = true;
                    engine::Ref<ShelfObject> shelfRef(shelf);
                    tutorialAction = [self, shelfRef] {
                        if (self) self->DoneMove();
                        if (shelfRef) shelfRef->Done(0);
                    };
                    engine::Invoke(this, &ClickableObject::TutorialFunction, BoardTiming::tutorialHandOverSeconds);
                }
                break;
            }
        }
    }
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
    std::size_t entry = myItems.size() - 1;
    return entry < list->size() ? (*list)[entry] : nullptr;
}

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
    if (c > 2) {
        CloseCountDots();
        return;
    }
    for (std::size_t i = 0; i < greenDots.size(); ++i) {
        greenDots[i]->SetActive(static_cast<int>(i) < c);
        if (engine::Transform* frame = greenDots[i]->transform().parent()) frame->gameObject().SetActive(isClicked);
    }
}

void ClickableObject::CloseCountDots() {
    for (engine::GameObject* dot : greenDots) {
        if (engine::Transform* frame = dot->transform().parent()) frame->gameObject().SetActive(false);
    }
}

void ClickableObject::Done() {
    SA::PlayHaptic(SA::HapticTypes::HeavyImpact);
    SoundManager::PlaySound(SoundType::objectDone, 1, 1, 0);
    // The praise rises from the stickman that earned it.
    FeedbackScript::ShowFeedbackAt(transform().position() + Vector3{0, 2.4f, 0});
    CloseCountDots();
    if (countText != nullptr) countText->gameObject().SetActive(false);
    if (ps_doneStars != nullptr) {
        ps_doneStars->transform().SetParent(nullptr, true);
        ps_doneStars->Play();
    }
    if (SA::GetLevel() == 0 && !onceTutorial) {
        onceTutorial = true;
        return;
    }
    engine::Invoke(this, &ClickableObject::DoneMove, SettingsScript::instance->objectDoneDelay);
}

void ClickableObject::DoneMove() {
    Vector3 p = transform().position();
    engine::Ref<ClickableObject> self(this);
    Move({{p.x, p.y, p.z - 2}, {5, p.y, p.z - 2}}, false, [self] {
        if (self) self->gameObject().SetActive(false);
    });
    auto& grid = GameManager::GetBottomObjects();
    grid.erase(std::remove(grid.begin(), grid.end(), this), grid.end());
    if (mySlot != nullptr) mySlot->myObj = nullptr;
    GameManager::OrderSlots();
    GameManager::CheckGameConditions();
}

void ClickableObject::TutorialFunction() { engine::Invoke(this, &ClickableObject::TutB, BoardTiming::tutorialPanelSeconds); }

void ClickableObject::TutB() {
    if (TutorialManager::instance == nullptr) {
        if (tutorialAction) tutorialAction();
        return;
    }
    TutorialManager::instance->CloseSecondPanel();
    TutorialManager::instance->EnableForthPanel(tutorialAction);
}
