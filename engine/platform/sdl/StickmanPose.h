// Procedural poses of the stickmen, worked out at draw time from their Animator: "isWalking"
// swings the legs and arms and bobs the body, "withoutCart" raises the arms to carry in the hands
// and "withoutCart2" lifts them above the head. Transforms are never written.
#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace engine::sdl {

class StickmanPose {
public:
    /// Weights in [0, 1], eased over a short blend after each parameter change.
    float walk = 0;
    float carryInHands = 0;
    float carryOverHead = 0;
    /// Radians of the stride cycle; follows Animator::time(), so speed 0 freezes it.
    float phase = 0;

    static StickmanPose Of(const Animator& animator);

    /// The part's matrix relative to its parent, posed; `local` is its unposed local matrix.
    /// Limbs ("Leg L", "Arm R", ...) turn about the top of their mesh; other parts keep `local`.
    Matrix4x4 PartLocal(const SkinnedMeshRenderer& part, const Matrix4x4& local) const;
    /// World-space offset of the whole body (the walking bob), applied over the parent's matrix.
    Vector3 BodyLift(const Transform& animatorRoot) const;
};

}  // namespace engine::sdl
