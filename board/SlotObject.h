// One place of the slot row: set-up by index and cost, the lock, and buying it with coins.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine

class ClickableObject;

class SlotObject : public engine::Component {
public:
    ClickableObject* myObj = nullptr;
    engine::Transform* tr = nullptr;
    bool active = true;
    engine::Vector3 cartPos{0, 0, 0};
    engine::Vector3 noCartPos{0, 0, 0};
    engine::Transform* model = nullptr;
    int cost = 0;
    engine::Text* txt_cost = nullptr;
    engine::GameObject* lockObject = nullptr;
    engine::Animator* lockAnim = nullptr;
    /// Builds the lock, its animator and its price tag above (null until then) when the slot is
    /// first locked: most slots never are.
    static void (*buildLock)(SlotObject& slot);
    /// Played where the slot stands when it is bought; may be none.
    engine::ParticleSystem* ps_buy = nullptr;
    /// Index in the slot row, set by Init.
    int index = 0;

    void Init(int index, int c);
    void BuySlot();
    /// Shrinks the lock away (0.25 s, out-back); BuySlot calls it 0.2 s after the lock opens.
    void A();
    void Shake();
    /// Locks a bought slot again at once and silently (an undone purchase): the padlock back in
    /// its place, closed, and nothing of the opening left to run.
    void Lock();
    void OnMouseUpAsButton() override;

protected:
    void Awake() override;

private:
    /// Whether the slot has its lock, built now if it had none.
    bool HasLock();

    engine::Vector3 lockPosition_{0, 0, 0};
    engine::Vector3 lockScale_{1, 1, 1};
};
