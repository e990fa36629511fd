// Draws the hand's pose from its animator: the pointing picture, or the pressed one (finger bent,
// a ripple at the tip, a little smaller) while "press" is set.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

class HandPose : public engine::Component {
public:
    engine::Animator* anim = nullptr;
    engine::Image* image = nullptr;
    std::string pointSprite = "hand";
    std::string pressSprite = "hand_press";
    /// Scale of the pressed pose.
    float pressScale = 0.92f;

protected:
    void LateUpdate() override;

private:
    int shown_ = -1;  // the pose last drawn: 0 pointing, 1 pressed
};
