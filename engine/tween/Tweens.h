// Creating tweens (transform shortcuts, getter/setter tweens, virtual tweens, delayed calls) and
// controlling them by target. Every tween starts playing at once; start values are read at its
// first tick after the delay, not at creation.
#pragma once

#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;

class Tweens {
public:
    // Transform shortcuts: bound to the transform's game object; durations in seconds.
    static TweenPtr Move(Transform& transform, Vector3 end, float duration);
    static TweenPtr LocalMove(Transform& transform, Vector3 end, float duration);
    static TweenPtr MoveX(Transform& transform, float end, float duration);
    static TweenPtr MoveY(Transform& transform, float end, float duration);
    static TweenPtr MoveZ(Transform& transform, float end, float duration);
    static TweenPtr LocalMoveX(Transform& transform, float end, float duration);
    static TweenPtr LocalMoveY(Transform& transform, float end, float duration);
    static TweenPtr LocalMoveZ(Transform& transform, float end, float duration);

    /// A straight-line path in world space at constant speed along it. The current position is put
    /// first unless it already sits on the first waypoint; with SetSpeedBased the last argument is
    /// units per second.
    static TweenPtr Path(Transform& transform, std::vector<Vector3> waypoints, float durationOrSpeed);
    static TweenPtr LocalPath(Transform& transform, std::vector<Vector3> waypoints, float durationOrSpeed);

    /// Arcs to `end` in world space with `numJumps` hops (at least 1) peaking `jumpPower` above the
    /// moving baseline. Its ease (out-quad unless set) warps the whole timeline.
    static TweenPtr Jump(Transform& transform, Vector3 end, float jumpPower, int numJumps, float duration);

    /// Local scale.
    static TweenPtr Scale(Transform& transform, Vector3 end, float duration);
    static TweenPtr Scale(Transform& transform, float uniformEnd, float duration);

    /// World rotation to Euler degrees, interpolated per axis from the current Euler readback.
    static TweenPtr Rotate(Transform& transform, Vector3 endEuler, float duration,
                           RotateMode mode = RotateMode::Fast);
    static TweenPtr LocalRotate(Transform& transform, Vector3 endEuler, float duration,
                                RotateMode mode = RotateMode::Fast);
    /// World rotation by spherical interpolation; eases that overshoot are clamped.
    static TweenPtr RotateQuaternion(Transform& transform, Quaternion end, float duration);

    /// An elastic hit that settles back exactly on the start value (local Euler, local position,
    /// local scale). Each swing uses out-quad whatever ease is set. Duration <= 0 creates nothing,
    /// logs a warning and returns null.
    static TweenPtr PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);
    static TweenPtr PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);
    static TweenPtr PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);

    /// A value behind a getter and a setter, bound to `owner` (may be null): killed silently once
    /// the owner is destroyed. The getter is read once, at start-up.
    static TweenPtr To(Object* owner, std::function<float()> get, std::function<void(float)> set, float end,
                       float duration);
    static TweenPtr ToVector3(Object* owner, std::function<Vector3()> get, std::function<void(Vector3)> set,
                              Vector3 end, float duration);
    /// All four channels.
    static TweenPtr ToColor(Object* owner, std::function<Color()> get, std::function<void(Color)> set,
                            Color end, float duration);
    /// Writes only alpha: reads the colour every tick and keeps its RGB, even if changed elsewhere.
    static TweenPtr ToAlpha(Object* owner, std::function<Color()> get, std::function<void(Color)> set,
                            float endAlpha, float duration);

    /// Calls `onValue` every tick with from + (to - from) * ease (out-quad unless set), from the
    /// first tick on; completing gives one last call with `to`.
    static TweenPtr Float(Object* owner, float from, float to, float duration,
                          std::function<void(float)> onValue);
    /// Calls `call` after `delaySeconds` of real time (SetUpdate(false) for scaled time); it is the
    /// tween's completion callback, so CompleteWithoutCallbacks() drops it.
    static TweenPtr DelayedCall(Object* owner, float delaySeconds, std::function<void()> call);

    /// Kills every tween; kill callbacks run.
    static void KillAll();
    /// Tweens bound to `target` (for transform tweens, the game object).
    static void Kill(const Object* target, bool complete = false);
    /// Completes the finite tweens of `target`, running their update and completion callbacks.
    static void Complete(const Object* target);
    /// Jumps the finite tweens of `target` to their end values and kills them without running
    /// update or completion callbacks. Infinite tweens keep running.
    static void CompleteWithoutCallbacks(const Object* target);
    static std::vector<TweenPtr> TweensOf(const Object* target);
    static int ActiveCount();
    /// Tweens that will end by themselves: finite, playing and not yet complete.
    static int ActiveFiniteCount();

    /// Multiplies every tween's delta, scaled and real-time ones alike; back to 1 on a world reset.
    static inline float timeScale = 1.0f;

private:
    static TweenPtr Create(Tween::Kind kind, Object* target, Transform* transform, float duration);
    static TweenPtr MoveAxis(Transform& transform, int axis, bool local, float end, float duration);
    static TweenPtr EulerRotate(Transform& transform, bool local, Vector3 endEuler, float duration,
                                RotateMode mode);
    static TweenPtr Punch(Tween::PunchOf what, Transform& transform, Vector3 punch, float duration,
                          int vibrato, float elasticity);
    static TweenPtr MakePath(Transform& transform, bool local, std::vector<Vector3> waypoints,
                             float durationOrSpeed);
};

}  // namespace engine
