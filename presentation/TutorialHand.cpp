// Choosing the stickman to point at and placing the hand over it on screen.
#include "presentation/TutorialHand.h"

#include <algorithm>
#include <cmath>

#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/ItemScript.h"
#include "board/ShelfObject.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "framework/SA.h"

namespace {

// Compares addresses only and never reads through the pointer, so a target that has already left
// the grid can still be tested.
bool InGrid(const ClickableObject* stickman) {
    const auto& grid = GameManager::GetBottomObjects();
    return stickman != nullptr && std::find(grid.begin(), grid.end(), stickman) != grid.end();
}

// Only shelves in row 0 that are neither done nor chained count, and a single item of the colour
// is enough.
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
        // Kept as the fallback: if the front row holds red then blue and only blue waits on a
        // front shelf, blue is returned; if neither waits, red is.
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
    // The hand may still be needed over a slot, so ending the stickman guidance leaves it up in
    // that case.
    if (slot_ == nullptr)
        Hide();
}

void TutorialHand::PointAt(SlotObject* slot) {
    slot_ = slot;
    time_ = 0;
    if (slot_ == nullptr && !guiding_)
        Hide();
}

void TutorialHand::Hide() {
    if (hand != nullptr && hand->activeSelf())
        hand->SetActive(false);
}

// A slot takes priority over a stickman; guidance stays on meanwhile and resumes once the slot is
// dropped. This runs late in the frame, so it works from positions already updated.
void TutorialHand::LateUpdate() {
    if (hand == nullptr)
        return;
    bool playing = StandardAssets::SA::IsGame();
    if (slot_ != nullptr && (slot_->active || !playing))
        PointAt(nullptr);
    if (slot_ != nullptr) {
        Point(slot_->transform().position());
        return;
    }
    if (!guiding_)
        return;
    if (!playing) {
        End();
        return;
    }
    // While a tapped stickman walks, the hand steps aside; then it points at the next one.
    bool walking = !ClickableObject::movingObjects.empty();
    // InGrid comes first so that a stale pointer is never dereferenced. A valid target is kept
    // from frame to frame, which stops the hand from jumping between stickmen.
    if (!InGrid(target_) || (target_ != nullptr && target_->myCoor.y != 0))
        target_ = walking ? nullptr : ChooseTarget();
    if (target_ == nullptr || walking || engine::Camera::main() == nullptr) {
        Hide();
        if (GameManager::GetBottomObjects().empty())
            End();
        return;
    }
    Point(target_->transform().position());
}

void TutorialHand::Point(engine::Vector3 worldPoint) {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr)
        return;
    // The fingertip touches the point (a stickman's feet, a slot's pad), so the hand hangs below
    // and what it points at stays in view.
    engine::Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    if (!hand->activeSelf()) {
        hand->SetActive(true);
        // Each appearance starts a fresh tap instead of resuming in mid-cycle.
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
