// The guiding hand: on the first level it taps the air over the front-row stickman to tap next;
// on any level, over the padlock of the slot that only buying can open up, until it is bought.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class ClickableObject;
class SlotObject;

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class TutorialHand : public engine::Component {
public:
    /// The hand's object (a copy of the pointer hand), shown while it points.
    engine::GameObject* hand = nullptr;
    engine::Animator* anim = nullptr;
    /// Seconds of one tap of the hand, in real time.
    float tapSeconds = 1.0f;

    /// Starts guiding this level's taps.
    void Begin();
    /// Stops guiding and hides the hand.
    void End();
    /// Points at `slot`'s padlock until it is bought or the game ends (none: stop pointing there).
    void PointAt(SlotObject* slot);
    /// The locked slot pointed at, or null.
    SlotObject* slotTarget() const { return slot_; }
    bool guiding() const { return guiding_; }
    /// The stickman pointed at, or null.
    ClickableObject* target() const { return target_; }
    /// The front-row stickman a new player should tap: the first in grid order whose colour
    /// waits on a front shelf, else the first of the front row; null when none stands there.
    static ClickableObject* ChooseTarget();

protected:
    void LateUpdate() override;

private:
    /// Shows the hand tapping over the screen point of `worldPoint`.
    void Point(engine::Vector3 worldPoint);
    void Hide();

    SlotObject* slot_ = nullptr;
    bool guiding_ = false;
    ClickableObject* target_ = nullptr;
    float time_ = 0;
};
