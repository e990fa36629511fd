// One running animation of a value (a transform's pose, or any value behind a getter and a
// setter), bound to the object it animates; created by Tweens and advanced by TweenManager.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;

/// How an Euler rotation tween turns (the change is computed when the tween starts up).
enum class RotateMode {
    Fast,           // the shortest way per axis: never more than 180 degrees on an axis
    FastBeyond360,  // end minus start as given, so (0, 720, 0) from rest spins twice
    WorldAxisAdd,   // always relative: turns by the given Euler about world axes
    LocalAxisAdd,   // always relative: turns by the given Euler about the object's own axes
};

enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    /// The curve is sampled at (elapsed / duration) x (time of its last key); its value is not clamped.
    Tween& SetEase(const AnimationCurve& curve);
    /// Seconds before the tween starts up; only before the first tick.
    Tween& SetDelay(float seconds);
    /// The duration argument becomes a speed (units, or degrees, per second); only before the first tick.
    Tween& SetSpeedBased(bool speedBased = true);
    /// True: real time, running while the time scale is 0.
    Tween& SetUpdate(bool ignoreTimeScale);
    /// The end is taken as an offset from the start value captured at start-up.
    Tween& SetRelative(bool relative = true);
    /// -1 loops forever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// On (the default): the tween is killed when it completes.
    Tween& SetAutoKill(bool autoKill);
    Tween& OnComplete(std::function<void()> callback);
    /// After each new value was applied.
    Tween& OnUpdate(std::function<void()> callback);
    /// When the tween leaves the manager (kill, auto-kill); not when its target was destroyed.
    Tween& OnKill(std::function<void()> callback);
    /// On the first advance, before the first value is applied.
    Tween& OnStart(std::function<void()> callback);
    /// Path tweens: the index of the waypoint just reached, into the list including an inserted start.
    Tween& OnWaypointChange(std::function<void(int)> callback);
    Tween& SetId(std::string id);

    /// In the manager and not killed.
    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_ && !complete_; }
    bool IsComplete() const { return complete_; }
    /// Seconds of one loop; a speed-based duration is known only after start-up.
    float Duration() const { return duration_; }
    /// Seconds played, loops included, delay excluded.
    float Elapsed() const;
    float Delay() const { return delay_; }
    /// The object the tween is bound to; null for unbound tweens and once that object is gone.
    Object* target() const { return target_.get(); }
    bool isInfinite() const { return loops_ < 0; }
    const std::string& id() const { return id_; }

    /// Jumps to the end, runs the update callback once and the completion callback; ignored by
    /// infinite tweens. Killed afterwards when auto-kill is on.
    void Complete();
    /// Jumps to the end value and kills, running neither the update nor the completion callback
    /// (the kill callback still runs); ignored by infinite tweens.
    void CompleteWithoutCallbacks();
    /// Stops where it is and runs the kill callback; with `complete`, Complete() first.
    void Kill(bool complete = false);
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

private:
    friend class Tweens;
    friend class TweenManager;

    enum class Kind {
        Position,
        PositionAxis,
        Scale,
        Euler,
        AxisAdd,
        Rotation,
        Punch,
        Jump,
        Path,
        Float,
        Vector,
        Colour,
        Alpha,
        Call,
    };
    enum class PunchOf { Position, Rotation, Scale };

    Tween() = default;

    bool targetLost() const { return target_.expired(); }
    /// Advances by `delta` seconds on the tween's own clock (the manager's tick).
    void Tick(float delta);
    /// Captures start values and resolves the duration; false when the target is gone.
    bool Startup();
    void Advance(float delta);
    void Apply(bool callbacks);
    void FinishAtEnd(bool callbacks);
    void FireWaypoints(int reached, bool callbacks);
    void ReleaseCallbacks();
    float ChangeMagnitude() const;

    Vector3 ReadVector() const;
    void WriteVector(const Vector3& value);
    Vector3 PunchAt(float time) const;
    Vector3 PathAt(float fraction) const;
    int PathIndexAt(float fraction) const;

    Kind kind_ = Kind::Call;
    bool local_ = false;
    int axis_ = 0;
    PunchOf punchOf_ = PunchOf::Position;
    RotateMode rotateMode_ = RotateMode::Fast;
    Ref<Object> target_;
    Transform* transform_ = nullptr;  // valid while target_ is alive (it is the target's transform)

    // Timing.
    float durationGiven_ = 0;
    float duration_ = 0;
    float delay_ = 0;
    float delayElapsed_ = 0;
    float position_ = 0;  // within the current loop
    int completedLoops_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    AnimationCurve curve_;
    bool useCurve_ = false;

    // State.
    bool speedBased_ = false;
    bool realTime_ = false;
    bool relative_ = false;
    bool autoKill_ = true;
    bool delayComplete_ = true;
    bool started_ = false;
    bool everAdvanced_ = false;
    bool complete_ = false;
    bool paused_ = false;
    bool killed_ = false;

    // Values: the vector kinds use x for one float; end = start + change, kept to land exactly.
    Vector3 given_;
    Vector3 start_;
    Vector3 end_;
    Vector3 change_;
    Quaternion startRotation_;
    Quaternion endRotation_;
    Color givenColor_;
    Color startColor_;
    Color changeColor_;
    Color endColor_;

    // Punch: offsets from the start value and the seconds of each segment.
    std::vector<Vector3> punchOffsets_;
    std::vector<float> punchDurations_;
    // Jump.
    float jumpPower_ = 0;
    int numJumps_ = 1;
    // Path: the given waypoints, and at start-up the final list with cumulative lengths.
    std::vector<Vector3> waypoints_;
    std::vector<Vector3> pathPoints_;
    std::vector<float> pathLengths_;
    int waypointIndex_ = -1;

    std::function<float()> getFloat_;
    std::function<void(float)> setFloat_;
    std::function<Vector3()> getVector_;
    std::function<void(Vector3)> setVector_;
    std::function<Color()> getColor_;
    std::function<void(Color)> setColor_;

    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
    std::function<void()> onKill_;
    std::function<void()> onStart_;
    std::function<void(int)> onWaypoint_;
    std::string id_;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine
