// Stride, carrying and bob of the stickman poses.
#include "engine/platform/sdl/StickmanPose.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Animator.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine::sdl {

namespace {

// Works out walking and carrying poses from an animator's flags and clock, without keeping state
// between frames. Of turns the flags into eased weights and the time into a stride phase, then
// PartLocal turns each limb about its joint and BodyLift raises the whole body.
constexpr float kBlendSeconds = 0.2f;
constexpr float kStridesPerSecond = 1.7f;
constexpr float kLegSwingDegrees = 28;
constexpr float kArmSwingDegrees = 16;
constexpr float kCarryingArmSwingDegrees = 4;
constexpr float kHandsRaiseDegrees = -50;  // negative turns the hanging hand forwards
constexpr float kOverHeadRaiseDegrees = -140;
constexpr float kBobHeight = 0.07f;

float Weight(const Animator& animator, const char* name) {
    // An animator without the flag gets weight 0, so that motion stays out of its pose.
    if (!animator.HasParameter(name, AnimatorParameterType::Bool))
        return 0;
    float eased = Mathf::SmoothStep(Mathf::Clamp01(animator.TimeSinceChange(name) / kBlendSeconds));
    // Turning a flag off runs the same easing backwards, so the weight falls from 1 to 0.
    return animator.GetBool(name) ? eased : 1.0f - eased;
}

enum class Limb { None, Leg, Arm };

// Expects a name that ends in a space and L or R: "Arm R" gives Arm with side -1, while "Leg"
// alone gives None.
Limb LimbOf(const std::string& name, float* side) {
    *side = 0;
    if (name.size() >= 2 && name[name.size() - 2] == ' ') {
        char last = name.back();
        *side = last == 'L' ? 1.0f : last == 'R' ? -1.0f : 0.0f;
    }
    if (*side == 0)
        return Limb::None;
    if (name.rfind("Leg", 0) == 0)
        return Limb::Leg;
    if (name.rfind("Arm", 0) == 0)
        return Limb::Arm;
    return Limb::None;
}

}  // namespace

StickmanPose StickmanPose::Of(const Animator& animator) {
    StickmanPose pose;
    pose.walk = Weight(animator, "isWalking");
    pose.carryInHands = Weight(animator, "withoutCart");
    pose.carryOverHead = Weight(animator, "withoutCart2");
    // Only the fraction of a stride matters: at 1 s, 1.7 strides leave 0.7, about 4.4 radians.
    pose.phase = std::fmod(animator.time() * kStridesPerSecond, 1.0f) * 2.0f * Mathf::PI;
    return pose;
}

Matrix4x4 StickmanPose::PartLocal(const SkinnedMeshRenderer& part, const Matrix4x4& local) const {
    float side = 0;
    Limb limb = LimbOf(part.gameObject().name(), &side);
    if (limb == Limb::None || part.mesh == nullptr)
        return local;
    float stride = std::sin(phase) * walk;
    float degrees = 0;
    if (limb == Limb::Leg) {
        degrees = kLegSwingDegrees * stride * side;
    } else {
        float carrying = Mathf::Max(carryInHands, carryOverHead);
        float swing = Mathf::Lerp(kArmSwingDegrees, kCarryingArmSwingDegrees, carrying);
        // Arms swing against the leg of their side, and carrying in the hands suppresses the
        // overhead pose. At full walk and peak stride, an empty left arm turns by -16 degrees;
        // carrying in the hands it turns by -4 - 50 = -54.
        degrees = -swing * stride * side + kHandsRaiseDegrees * carryInHands +
                  kOverHeadRaiseDegrees * carryOverHead * (1.0f - carryInHands);
    }
    if (degrees == 0)
        return local;
    // The joint is the top of the limb, carried into the parent's frame.
    Vector3 top{0, part.mesh->bounds().max.y, 0};
    Vector3 joint = local.MultiplyPoint3x4(top);
    // Read right to left: place the part, move the joint to the origin, turn, move back. The joint
    // therefore stays fixed.
    return Matrix4x4::Translate(joint) * Matrix4x4::Rotate(Quaternion::AngleAxis(degrees, Vector3::right())) *
           Matrix4x4::Translate(-joint) * local;
}

Vector3 StickmanPose::BodyLift(const Transform& animatorRoot) const {
    // The absolute sine peaks twice per stride, once for each step.
    float lift = kBobHeight * walk * std::fabs(std::sin(phase));
    if (lift == 0)
        return Vector3::zero();
    return animatorRoot.up() * (lift * animatorRoot.lossyScale().y);
}

}  // namespace engine::sdl
