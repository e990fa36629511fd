// Slot set-up, the lock of the last slot and buying it with coins.
#include "board/SlotObject.h"

#include "board/GameManager.h"
#include "board/SettingsScript.h"
#include "board/UndoHistory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Animator.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/SA.h"
#include "rules/BoardRules.h"
#include "rules/BoardSteps.h"
#include "rules/Refusal.h"

using StandardAssets::SA;

// Runs one place of the slot row, from set-up through purchase to being locked again by an undo. A
// cost above zero means locked, and the lock is built only when it is first needed. Buying records
// the board for undo, takes the coins, updates the board state and plays the opening, part of it
// delayed. Lock reverses this using the pose Init remembered, and must first stop whatever the
// opening still has running.
void (*SlotObject::buildLock)(SlotObject& slot) = nullptr;

bool SlotObject::HasLock() {
    if (lockObject == nullptr && buildLock != nullptr)
        buildLock(*this);
    return lockObject != nullptr;
}

void SlotObject::Awake() {
    tr = &transform();
}

void SlotObject::Init(int slotIndex, int c) {
    index = slotIndex;
    transform().SetPosition(SettingsScript::GetSlotPos(slotIndex));
    if (model != nullptr)
        model->SetLocalPosition(SA::SaveData.Cart() == StandardAssets::CartType::Closed ? cartPos
                                                                                        : noCartPos);
    cost = c;
    // The lock is built before the label is filled in and the pose is read, because building it
    // also supplies the price tag and the lock object.
    if (cost > 0)
        HasLock();
    if (txt_cost != nullptr)
        txt_cost->text = std::to_string(cost);
    active = cost < 1;
    if (lockObject != nullptr) {
        lockObject->SetActive(cost > 0);
        // This pose is what Lock later restores, after the opening has detached and shrunk the
        // lock.
        lockPosition_ = lockObject->transform().localPosition();
        lockScale_ = lockObject->transform().localScale();
    }
    if (auto* outline = gameObject().GetComponentInChildren<engine::Outline>(true)) {
        if (SA::SaveData.FlatCamera())
            outline->outlineWidth *= 20;
        if (SA::SaveData.blackThinOutlineForEverything)
            outline->outlineColor = engine::Color(0, 0, 0, 1);
    }
}

void SlotObject::OnMouseUpAsButton() {
    // Held while an undo waits for the board to settle.
    if (active || !GameManager::canClick)
        return;
    const Refusal why = BoardRules::BuyRefusal(SA::SaveData.coins, cost);
    if (why != Refusal::None) {
        // A refused tap changes neither coins nor slot; the event carries the reason and the
        // price.
        Shake();
        BoardEvent refusal = BoardEvents::InSlot(BoardEventKind::Refused, index);
        refusal.why = why;
        refusal.count = static_cast<std::int16_t>(cost);
        GameManager::Refused(refusal, transform().position());
        return;
    }
    // The undo record is made before coins, slot or board state change, so that it can hold the
    // board with this slot still locked.
    UndoHistory::BeforeMove();
    SA::SaveData.coins -= cost;
    GameManager::Emit(BoardEvents::InSlot(BoardEventKind::SlotBought, index));
    active = true;
    BoardSteps::SlotBought(GameManager::State(), index);
    BuySlot();
}

void SlotObject::BuySlot() {
    // The purchase is seen at once: a burst of coins and the pad bouncing, while the lock opens.
    if (ps_buy != nullptr)
        ps_buy->Play();
    if (model != nullptr)
        engine::Tweens::PunchScale(*model, engine::Vector3::one() * 0.25f, 0.45f, 6, 0.5f);
    if (lockAnim != nullptr) {
        lockAnim->transform().SetParent(nullptr, true);
        lockAnim->SetBool("play", true);
    }
    engine::Invoke(this, &SlotObject::A, 0.2f);
}

void SlotObject::A() {
    if (lockObject != nullptr) {
        engine::Tweens::Scale(lockObject->transform(), engine::Vector3::zero(), 0.25f)
            ->SetEase(engine::Ease::OutBack);
    }
}

void SlotObject::Lock() {
    // Without this, a pending call to A would shrink the lock again after it is restored.
    engine::CancelInvoke(this);
    if (model != nullptr)
        engine::Tweens::Kill(&model->gameObject(), true);
    active = false;
    if (!HasLock())
        return;
    engine::Transform& lock = lockObject->transform();
    // The shrink is stopped before the scale is set below, or it would go on overwriting it.
    engine::Tweens::Kill(lockObject);
    // Buying set the padlock loose in the world to open it.
    lock.SetParent(&transform(), false);
    lock.SetLocalPosition(lockPosition_);
    lock.SetLocalRotation(engine::Quaternion::identity());
    lock.SetLocalScale(lockScale_);
    if (lockAnim != nullptr)
        lockAnim->SetBool("play", false);
    lockObject->SetActive(true);
}

void SlotObject::Shake() {
    // A running shake is brought to its end first, so quick repeated taps do not start a new punch
    // from a tilted slot.
    engine::Tweens::CompleteWithoutCallbacks(&gameObject());
    engine::Tweens::PunchRotation(transform(), {0, 10, 0}, 0.8f, 5, 0.2f);
}
