// A hand image on the interface that follows the pointer and shows a pressed pose while the
// screen is touched (for players who record or show the game, and for the tutorial's hand).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class HandScript : public engine::Component {
public:
    /// On: the hand stays visible while the screen is not touched.
    bool alwaysOnDisplay = false;
    /// The hand's object, moved and shown or hidden.
    engine::GameObject* parent = nullptr;
    /// Its boolean parameter "press" selects the pressed pose.
    engine::Animator* anim = nullptr;
    /// Follow smoothly instead of jumping.
    bool lerp = false;
    float lerpSpeed = 4;

protected:
    /// After every other update, so the hand sits where the pointer ended up this frame.
    void LateUpdate() override;
};
