// Choosing the stickman to point at and placing the hand over it on screen.
#include "presentation/TutorialHand.h"

#include <algorithm>
#include <cmath>

#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "framework/SA.h"
#include "level/ItemScript.h"
#include "level/ShelfObject.h"

namespace {

bool InGrid(const ClickableObject* stickman) {
    const auto& grid = GameManager::GetBottomObjects();
    return stickman != nullptr && std::find(grid.begin(), grid.end(), stickman) != grid.end();
}

bool ColourWaitsInFront(Colors color) {
    for (const ShelfObject* shelf : GameManager::GetTopObjects()) {
        if (shelf->myCoor.y != 0 || shelf->done || shelf->isChained)
            continue;
        for (const ItemScript* item : shelf->myItems) {
            if (item->color == color)
                return true;
        }
    }
    return false;
}

}  // namespace

ClickableObject* TutorialHand::ChooseTarget() {
    ClickableObject* first = nullptr;
    for (ClickableObject* stickman : GameManager::GetBottomObjects()) {
        if (stickman->myCoor.y != 0 || stickman->isMoving)
            continue;
        if (first == nullptr)
            first = stickman;
        if (ColourWaitsInFront(stickman->myColor))
            return stickman;
    }
    return first;
}

void TutorialHand::Begin() {
    guiding_ = true;
    target_ = nullptr;
    time_ = 0;
}

void TutorialHand::End() {
    guiding_ = false;
    target_ = nullptr;
    if (hand != nullptr)
        hand->SetActive(false);
}

void TutorialHand::LateUpdate() {
    if (!guiding_ || hand == nullptr)
        return;
    if (!StandardAssets::SA::IsGame()) {
        End();
        return;
    }
    // While a tapped stickman walks, the hand steps aside; then it points at the next one.
    bool walking = !ClickableObject::movingObjects.empty();
    if (!InGrid(target_) || (target_ != nullptr && target_->myCoor.y != 0))
        target_ = walking ? nullptr : ChooseTarget();
    engine::Camera* camera = engine::Camera::main();
    if (target_ == nullptr || walking || camera == nullptr) {
        if (hand->activeSelf())
            hand->SetActive(false);
        if (GameManager::GetBottomObjects().empty())
            End();
        return;
    }
    // The fingertip touches the stickman's feet, so the hand hangs below and the stickman stays
    // in view.
    engine::Vector3 screen = camera->WorldToScreenPoint(target_->transform().position());
    if (!hand->activeSelf()) {
        hand->SetActive(true);
        time_ = 0;
    }
    time_ += engine::Time::unscaledDeltaTime();
    float phase = std::fmod(time_, tapSeconds) / tapSeconds;
    bool pressed = phase > 0.55f && phase < 0.8f;
    if (anim != nullptr)
        anim->SetBool("press", pressed);
    // The hand lifts a little between taps.
    float lift = pressed ? 0.0f : 18.0f * std::sin(std::min(1.0f, phase / 0.55f) * 3.14159265f);
    lift *= std::fabs(hand->transform().lossyScale().y);  // canvas units to pixels
    hand->transform().SetPosition({screen.x, screen.y + lift, hand->transform().position().z});
}
