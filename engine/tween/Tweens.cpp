// Tween creation: each shortcut fills in a tween's kind, target and end, and hands it to the manager.
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// Builds tweens and hands them to the TweenManager. Each creating shortcut goes through Create,
// which registers the new tween at once, and then writes its end value, callbacks or flags through
// the returned pointer. The manager therefore already holds the tween while its fields are being
// filled in, so a shortcut must finish writing them before control gets back to a tick. The calls
// at the end create nothing and pass straight on to the manager.
TweenPtr Tweens::Create(Tween::Kind kind, Object* target, Transform* transform, float duration) {
    TweenPtr tween(new Tween());
    tween->kind_ = kind;
    tween->target_ = Ref<Object>(target);
    tween->transform_ = transform;
    // The raw argument is kept beside the clamped one: a duration of -1 leaves -1 here and 0 in
    // duration_.
    tween->durationGiven_ = duration;
    tween->duration_ = std::max(0.0f, duration);
    TweenManager::Get().Add(tween);
    return tween;
}

TweenPtr Tweens::Move(Transform& transform, Vector3 end, float duration) {
    TweenPtr t = Create(Tween::Kind::Position, &transform.gameObject(), &transform, duration);
    t->given_ = end;
    return t;
}

TweenPtr Tweens::LocalMove(Transform& transform, Vector3 end, float duration) {
    TweenPtr t = Move(transform, end, duration);
    // Move only stores the end without converting it, so setting this flag afterwards is enough to
    // have the same numbers taken as local.
    t->local_ = true;
    return t;
}

// Shared by the six single-axis shortcuts, with axis 0, 1 or 2 for x, y or z. The end goes into
// given_.x whichever axis is moved: MoveY to 5 stores axis_ 1 and given_.x 5, so code reading the
// end must not index given_ by axis_.
TweenPtr Tweens::MoveAxis(Transform& transform, int axis, bool local, float end, float duration) {
    TweenPtr t = Create(Tween::Kind::PositionAxis, &transform.gameObject(), &transform, duration);
    t->axis_ = axis;
    t->local_ = local;
    t->given_.x = end;
    return t;
}

TweenPtr Tweens::MoveX(Transform& transform, float end, float duration) {
    return MoveAxis(transform, 0, false, end, duration);
}
TweenPtr Tweens::MoveY(Transform& transform, float end, float duration) {
    return MoveAxis(transform, 1, false, end, duration);
}
TweenPtr Tweens::MoveZ(Transform& transform, float end, float duration) {
    return MoveAxis(transform, 2, false, end, duration);
}
TweenPtr Tweens::LocalMoveX(Transform& transform, float end, float duration) {
    return MoveAxis(transform, 0, true, end, duration);
}
TweenPtr Tweens::LocalMoveY(Transform& transform, float end, float duration) {
    return MoveAxis(transform, 1, true, end, duration);
}
TweenPtr Tweens::LocalMoveZ(Transform& transform, float end, float duration) {
    return MoveAxis(transform, 2, true, end, duration);
}

TweenPtr Tweens::MakePath(Transform& transform, bool local, std::vector<Vector3> waypoints,
                          float durationOrSpeed) {
    // The last argument may be a speed, yet it is stored like a duration; SetSpeedBased can only
    // be called on the returned tween, so the meaning is still open here.
    TweenPtr t = Create(Tween::Kind::Path, &transform.gameObject(), &transform, durationOrSpeed);
    t->local_ = local;
    t->waypoints_ = std::move(waypoints);
    return t;
}

TweenPtr Tweens::Path(Transform& transform, std::vector<Vector3> waypoints, float durationOrSpeed) {
    return MakePath(transform, false, std::move(waypoints), durationOrSpeed);
}

TweenPtr Tweens::LocalPath(Transform& transform, std::vector<Vector3> waypoints, float durationOrSpeed) {
    return MakePath(transform, true, std::move(waypoints), durationOrSpeed);
}

TweenPtr Tweens::Jump(Transform& transform, Vector3 end, float jumpPower, int numJumps, float duration) {
    TweenPtr t = Create(Tween::Kind::Jump, &transform.gameObject(), &transform, duration);
    t->given_ = end;
    t->jumpPower_ = jumpPower;
    // Zero or negative counts become a single hop.
    t->numJumps_ = std::max(1, numJumps);
    return t;
}

TweenPtr Tweens::Scale(Transform& transform, Vector3 end, float duration) {
    TweenPtr t = Create(Tween::Kind::Scale, &transform.gameObject(), &transform, duration);
    t->given_ = end;
    return t;
}

TweenPtr Tweens::Scale(Transform& transform, float uniformEnd, float duration) {
    return Scale(transform, Vector3(uniformEnd, uniformEnd, uniformEnd), duration);
}

TweenPtr Tweens::EulerRotate(Transform& transform, bool local, Vector3 endEuler, float duration,
                             RotateMode mode) {
    // The two axis-add modes get a kind of their own, and all other modes share Euler. The mode is
    // stored as well, because the kind alone does not tell the two axis-add modes apart.
    bool axisAdd = mode == RotateMode::WorldAxisAdd || mode == RotateMode::LocalAxisAdd;
    TweenPtr t = Create(axisAdd ? Tween::Kind::AxisAdd : Tween::Kind::Euler, &transform.gameObject(),
                        &transform, duration);
    t->local_ = local;
    t->rotateMode_ = mode;
    t->given_ = endEuler;
    return t;
}

TweenPtr Tweens::Rotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode) {
    return EulerRotate(transform, false, endEuler, duration, mode);
}

TweenPtr Tweens::LocalRotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode) {
    return EulerRotate(transform, true, endEuler, duration, mode);
}

TweenPtr Tweens::RotateQuaternion(Transform& transform, Quaternion end, float duration) {
    TweenPtr t = Create(Tween::Kind::Rotation, &transform.gameObject(), &transform, duration);
    // A quaternion does not fit in the Vector3 given_, so this kind has its own end field.
    t->endRotation_ = end;
    return t;
}

TweenPtr Tweens::Punch(Tween::PunchOf what, Transform& transform, Vector3 punch, float duration, int vibrato,
                       float elasticity) {
    // Tested before Create, so a rejected punch never reaches the manager. Callers get null and
    // must check it before chaining setters.
    if (duration <= 0) {
        Log::Warning("Punch tween not created: its duration must be above 0");
        return nullptr;
    }
    // Single precision on purpose: 10 x 0.7 is exactly 7 in float but 6.99... in double.
    float swings = static_cast<float>(vibrato) * duration;
    // The fraction is cut off: vibrato 10 over 0.25 s gives 2.5, so 2 swings. At least 2 are
    // needed, one to hit and a last one to return, and the minimum also keeps the divisions by n
    // and weightSum away from zero.
    int n = std::max(2, static_cast<int>(swings));
    float strength = punch.magnitude();
    // Strength falls by an equal step after each swing, reaching about zero after n steps.
    float decay = strength / static_cast<float>(n);
    float elastic = Mathf::Clamp01(elasticity);
    // The sum 1 + 2 + ... + n. With n = 4 it is 10, so a 1 s punch gets segments of 0.1, 0.2, 0.3
    // and 0.4 s.
    float weightSum = static_cast<float>(n * (n + 1)) / 2.0f;

    TweenPtr t = Create(Tween::Kind::Punch, &transform.gameObject(), &transform, duration);
    t->punchOf_ = what;
    t->punchOffsets_.resize(static_cast<std::size_t>(n));
    t->punchDurations_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Swings lengthen as they weaken, and the segment times sum to the duration.
        t->punchDurations_[i] = duration * static_cast<float>(i + 1) / weightSum;
        Vector3& offset = t->punchOffsets_[i];
        // The last offset is exactly zero rather than a small remainder of the decay, which is
        // what brings the value back to its start.
        if (i == n - 1) {
            offset = Vector3::zero();
        } else {
            // The first swing is the full punch, odd ones go the opposite way scaled by
            // elasticity, and later even ones follow the punch at the remaining strength. For a
            // punch of (10, 0, 0) with n = 5 and elasticity 0.5, the x offsets are 10, -4, 6, -2,
            // 0. With elasticity 0 the odd swings stop at the start value instead of passing it.
            if (i == 0) {
                offset = punch;
            } else if (i % 2 == 1) {
                offset = -Vector3::ClampMagnitude(punch, strength * elastic);
            } else {
                offset = Vector3::ClampMagnitude(punch, strength);
            }
            // Also runs after the first swing, so the second one is already weaker.
            strength -= decay;
        }
    }
    return t;
}

TweenPtr Tweens::PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato,
                               float elasticity) {
    return Punch(Tween::PunchOf::Rotation, transform, punch, duration, vibrato, elasticity);
}

TweenPtr Tweens::PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato,
                               float elasticity) {
    return Punch(Tween::PunchOf::Position, transform, punch, duration, vibrato, elasticity);
}

TweenPtr Tweens::PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato,
                            float elasticity) {
    return Punch(Tween::PunchOf::Scale, transform, punch, duration, vibrato, elasticity);
}

TweenPtr Tweens::To(Object* owner, std::function<float()> get, std::function<void(float)> set, float end,
                    float duration) {
    // No transform is passed: the value is reached only through the two callbacks, and the owner
    // serves just as the target.
    TweenPtr t = Create(Tween::Kind::Float, owner, nullptr, duration);
    t->getFloat_ = std::move(get);
    t->setFloat_ = std::move(set);
    t->given_.x = end;
    return t;
}

TweenPtr Tweens::ToVector3(Object* owner, std::function<Vector3()> get, std::function<void(Vector3)> set,
                           Vector3 end, float duration) {
    TweenPtr t = Create(Tween::Kind::Vector, owner, nullptr, duration);
    t->getVector_ = std::move(get);
    t->setVector_ = std::move(set);
    t->given_ = end;
    return t;
}

TweenPtr Tweens::ToColor(Object* owner, std::function<Color()> get, std::function<void(Color)> set, Color end,
                         float duration) {
    TweenPtr t = Create(Tween::Kind::Colour, owner, nullptr, duration);
    t->getColor_ = std::move(get);
    t->setColor_ = std::move(set);
    t->givenColor_ = end;
    return t;
}

TweenPtr Tweens::ToAlpha(Object* owner, std::function<Color()> get, std::function<void(Color)> set,
                         float endAlpha, float duration) {
    TweenPtr t = Create(Tween::Kind::Alpha, owner, nullptr, duration);
    t->getColor_ = std::move(get);
    t->setColor_ = std::move(set);
    // Only the alpha of the end colour is set; the Alpha kind must not use its other channels.
    t->givenColor_.a = endAlpha;
    return t;
}

TweenPtr Tweens::Float(Object* owner, float from, float to, float duration,
                       std::function<void(float)> onValue) {
    // Same kind as To, so code handling Kind::Float has to allow for an empty getFloat_.
    TweenPtr t = Create(Tween::Kind::Float, owner, nullptr, duration);
    t->start_.x = from;  // no getter: the start is given, not read
    t->given_.x = to;
    t->setFloat_ = std::move(onValue);
    return t;
}

// Nothing is animated, so no start, end or setter is stored. A negative delay is clamped before
// Create, so here durationGiven_ is never negative either.
TweenPtr Tweens::DelayedCall(Object* owner, float delaySeconds, std::function<void()> call) {
    // A tween whose whole length is the wait, like an interval followed by a callback.
    TweenPtr t = Create(Tween::Kind::Call, owner, nullptr, std::max(0.0f, delaySeconds));
    t->realTime_ = true;
    t->onComplete_ = std::move(call);
    return t;
}

// Like the calls below, this goes through Get(), so even a query made before the first tween
// registers the manager. When called from inside a tick, kill callbacks wait until the manager is
// idle.
void Tweens::KillAll() {
    TweenManager::Get().KillAll();
}
void Tweens::Kill(const Object* target, bool complete) {
    TweenManager::Get().Kill(target, complete);
}
void Tweens::Complete(const Object* target) {
    TweenManager::Get().Complete(target);
}
void Tweens::CompleteWithoutCallbacks(const Object* target) {
    TweenManager::Get().CompleteWithoutCallbacks(target);
}
std::vector<TweenPtr> Tweens::TweensOf(const Object* target) {
    return TweenManager::Get().TweensOf(target);
}
int Tweens::ActiveCount() {
    return TweenManager::Get().ActiveCount();
}
int Tweens::ActiveFiniteCount() {
    return TweenManager::Get().ActiveFiniteCount();
}

}  // namespace engine
