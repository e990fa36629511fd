// A tween's life: delay, start-up capture of start values, advancing through loops, and writing
// the eased value of each kind (pose, punch, jump, path, getter/setter values).
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// Rises fast and flattens out: 0.5 gives 0.75, and 0 and 1 map to themselves. PunchAt uses it
// inside each segment and the jump uses it for its height change, whatever ease is set.
float OutQuad(float t) {
    return t * (2.0f - t);
}

/// Into [-180, 180] per axis, so that a fast rotation never turns more than half a turn.
float WrapDegrees(float change) {
    // fmod keeps the sign and leaves a value strictly between -360 and 360, so a single correction
    // is enough: 350 becomes -10, -270 becomes 90, and 540 becomes 180, which stays.
    change = std::fmod(change, 360.0f);
    if (change > 180.0f) {
        change -= 360.0f;
    } else if (change < -180.0f) {
        change += 360.0f;
    }
    return change;
}

bool Approximately(const Vector3& a, const Vector3& b) {
    return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y) && Mathf::Approximately(a.z, b.z);
}

}  // namespace

// Clears useCurve_, so whichever SetEase overload was called last decides the shape.
Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    useCurve_ = false;
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    curve_ = curve;
    useCurve_ = true;
    return *this;
}

// Ignored once start values have been captured. While an earlier delay is still running it is
// accepted and the count begins again from zero. A negative delay counts as none.
Tween& Tween::SetDelay(float seconds) {
    if (started_)
        return *this;
    delay_ = std::max(0.0f, seconds);
    delayElapsed_ = 0;
    delayComplete_ = delay_ <= 0;
    return *this;
}

// Only Startup reads this flag, when it turns the speed into a duration, so a later change would
// have no effect and is dropped.
Tween& Tween::SetSpeedBased(bool speedBased) {
    if (!started_)
        speedBased_ = speedBased;
    return *this;
}

// Allowed at any time, because the manager looks at realTime_ on every tick to choose which delta
// to pass.
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    realTime_ = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (!started_)
        relative_ = relative;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    onKill_ = std::move(callback);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    onStart_ = std::move(callback);
    return *this;
}

Tween& Tween::OnWaypointChange(std::function<void(int)> callback) {
    onWaypoint_ = std::move(callback);
    return *this;
}

Tween& Tween::SetId(std::string id) {
    id_ = std::move(id);
    return *this;
}

// On completion completedLoops_ already includes the last loop while position_ still sits at its
// end, so adding both would count that loop twice. Three loops of 2 seconds end at 6; half a
// second into the second loop gives 2.5.
float Tween::Elapsed() const {
    if (complete_)
        return duration_ * static_cast<float>(std::max(completedLoops_, 1));
    return duration_ * static_cast<float>(completedLoops_) + position_;
}

void Tween::Complete() {
    if (killed_ || isInfinite() || complete_)
        return;
    TweenManager& manager = TweenManager::Get();
    if (targetLost()) {
        manager.Killed(*this, false);
        return;
    }
    // While this is held the manager does not erase killed tweens, so this object stays in its
    // list even if a callback kills it. Kill callbacks queue up and run when the outermost holder
    // goes out of scope, which puts them after the completion callback.
    TweenManager::Busy busy;
    FinishAtEnd(true);
    // Start-up may have found the target gone, or a setter or waypoint callback may have killed
    // the tween; then no further callback runs.
    if (killed_)
        return;
    if (onUpdate_)
        World::Guard("tween update callback", onUpdate_);
    if (onComplete_ && !killed_)
        World::Guard("tween completion callback", onComplete_);
    if (autoKill_ && !killed_)
        manager.Killed(*this, true);
}

// Differs from Complete() in two ways: it kills whatever autoKill_ says, and it also accepts a
// tween that has already completed and was kept. Setters still run, since they are how the end
// value is written; waypoint callbacks do not.
void Tween::CompleteWithoutCallbacks() {
    if (killed_ || isInfinite())
        return;
    TweenManager& manager = TweenManager::Get();
    if (targetLost()) {
        manager.Killed(*this, false);
        return;
    }
    TweenManager::Busy busy;
    if (!complete_)
        FinishAtEnd(false);
    if (!killed_)
        manager.Killed(*this, true);
}

void Tween::Kill(bool complete) {
    if (killed_)
        return;
    if (complete) {
        Complete();
        // Complete() has already killed the tween if auto-kill is on. Infinite tweens, which it
        // ignores, and tweens with auto-kill off go on to the kill below.
        if (killed_)
            return;
    }
    TweenManager::Get().Killed(*this, true);
}

void Tween::Tick(float delta) {
    if (!delayComplete_) {
        delayElapsed_ += delta;
        // Reaching the delay exactly is not past it: start-up waits for a tick with time left over.
        if (delayElapsed_ <= delay_)
            return;
        // Only the time beyond the delay counts as play time: with a delay of 1, an elapsed 0.9
        // and a delta of 0.3, the tween starts 0.2 seconds in.
        delta = delayElapsed_ - delay_;
        delayElapsed_ = delay_;
        delayComplete_ = true;
    }
    // Start-up waits until the delay is over, so the start value is what the target holds at that
    // moment and not what it held when the tween was created.
    if (!started_ && !Startup()) {
        TweenManager::Get().Killed(*this, false);
        return;
    }
    bool firstAdvance = !everAdvanced_;
    everAdvanced_ = true;
    Advance(delta);
    if (firstAdvance && onStart_)
        World::Guard("tween start callback", onStart_);
    // The start callback may have killed the tween; in that case no value is written at all.
    if (killed_)
        return;
    Apply(true);
    if (onUpdate_ && !killed_)
        World::Guard("tween update callback", onUpdate_);
    // Completion is only reported here. The manager does the auto-kill after Tick returns, so the
    // kill callback follows this one.
    if (complete_ && onComplete_ && !killed_)
        World::Guard("tween completion callback", onComplete_);
}

void Tween::Advance(float delta) {
    // A zero duration completes at once, even for an infinite tween. Without this the loop below
    // would subtract zero for ever.
    if (duration_ <= 0) {
        complete_ = true;
        completedLoops_ = std::max(loops_, 1);
        position_ = 0;
        return;
    }
    position_ += delta;
    // One large delta can cross several loops. With a duration of 1 and three loops, a first delta
    // of 2.5 leaves two loops completed and position_ at 0.5. In the last loop the surplus is
    // dropped and position_ stops at the duration; a negative loops_ never takes that exit.
    while (position_ >= duration_) {
        if (loops_ >= 0 && completedLoops_ + 1 >= loops_) {
            completedLoops_ = loops_;
            position_ = duration_;
            complete_ = true;
            return;
        }
        position_ -= duration_;
        ++completedLoops_;
    }
}

// Brings a tween to its end from any state, skipping what is left of the delay. One that has not
// started must start first, because the end value and a speed-based duration depend on the
// captured start. Callers rule out infinite tweens beforehand and must check killed_ afterwards.
void Tween::FinishAtEnd(bool callbacks) {
    if (!started_) {
        delayComplete_ = true;
        if (!Startup()) {
            TweenManager::Get().Killed(*this, false);
            return;
        }
    }
    // Must be set before Apply, which uses complete_ to choose the final loop and the final time.
    complete_ = true;
    completedLoops_ = std::max(loops_, 1);
    position_ = duration_;
    Apply(callbacks);
}

// Has to read the same property in the same space that WriteVector writes, or the tween would jump
// on its first tick. Punches use local values whatever local_ says; the default branch serves the
// position, jump and path kinds.
Vector3 Tween::ReadVector() const {
    switch (kind_) {
        case Kind::Scale:
            return transform_->localScale();
        case Kind::Euler:
            return local_ ? transform_->localEulerAngles() : transform_->eulerAngles();
        case Kind::Punch:
            if (punchOf_ == PunchOf::Rotation)
                return transform_->localEulerAngles();
            if (punchOf_ == PunchOf::Scale)
                return transform_->localScale();
            return transform_->localPosition();
        case Kind::Vector: {
            Vector3 value;
            if (getVector_)
                World::Guard("tween getter", [&] { value = getVector_(); });
            return value;
        }
        default:
            return local_ ? transform_->localPosition() : transform_->position();
    }
}

void Tween::WriteVector(const Vector3& value) {
    switch (kind_) {
        case Kind::Scale:
            transform_->SetLocalScale(value);
            return;
        case Kind::Euler:
            if (local_) {
                transform_->SetLocalRotation(Quaternion::Euler(value));
            } else {
                transform_->SetRotation(Quaternion::Euler(value));
            }
            return;
        case Kind::Punch:
            if (punchOf_ == PunchOf::Rotation) {
                transform_->SetLocalRotation(Quaternion::Euler(value));
            } else if (punchOf_ == PunchOf::Scale) {
                transform_->SetLocalScale(value);
            } else {
                transform_->SetLocalPosition(value);
            }
            return;
        case Kind::Vector:
            if (setVector_)
                World::Guard("tween setter", [&] { setVector_(value); });
            return;
        default:
            if (local_) {
                transform_->SetLocalPosition(value);
            } else {
                transform_->SetPosition(value);
            }
            return;
    }
}

bool Tween::Startup() {
    started_ = true;
    // Must come before any read below, since transform_ is a plain pointer that is valid only
    // while the target lives.
    if (targetLost())
        return false;
    switch (kind_) {
        case Kind::Position:
        case Kind::Scale:
        case Kind::Jump:
        case Kind::Vector:
            // With a start of 2 and a given 5, a relative tween ends at 7 with a change of 5, an
            // absolute one at 5 with a change of 3.
            start_ = ReadVector();
            end_ = relative_ ? start_ + given_ : given_;
            change_ = end_ - start_;
            break;
        case Kind::PositionAxis:
            // The single coordinate is kept in x whichever axis is animated; axis_ matters only
            // when reading and writing the position.
            start_.x = ReadVector()[axis_];
            end_.x = relative_ ? start_.x + given_.x : given_.x;
            change_.x = end_.x - start_.x;
            break;
        case Kind::Euler:
            start_ = ReadVector();
            // A relative turn is not wrapped, so 720 really spins twice. In the Fast mode, going
            // from 350 to 10 gives a raw change of -340, which wraps to 20. The end is then
            // rebuilt as 370, the same orientation as 10 but consistent with start plus change.
            if (relative_) {
                change_ = given_;
            } else if (rotateMode_ == RotateMode::FastBeyond360) {
                change_ = given_ - start_;
            } else {
                Vector3 raw = given_ - start_;
                change_ = {WrapDegrees(raw.x), WrapDegrees(raw.y), WrapDegrees(raw.z)};
            }
            end_ = start_ + change_;
            break;
        case Kind::AxisAdd:
            startRotation_ = local_ ? transform_->localRotation() : transform_->rotation();
            change_ = given_;
            end_ = given_;
            break;
        case Kind::Rotation:
            startRotation_ = local_ ? transform_->localRotation() : transform_->rotation();
            // endRotation_ holds the given rotation until now and is overwritten with the combined
            // one, so this may run only once per tween; started_ sees to that.
            if (relative_)
                endRotation_ = startRotation_ * endRotation_;
            break;
        case Kind::Punch:
            start_ = ReadVector();
            // A punch ends where it began; the movement in between comes from punchOffsets_.
            end_ = start_;
            break;
        case Kind::Path: {
            start_ = ReadVector();
            pathPoints_ = waypoints_;
            if (relative_) {
                for (Vector3& p : pathPoints_) p += start_;
            }
            // The path has to begin where the object is, so the start is added unless the first
            // waypoint is already there. This also guarantees at least one point, which PathAt and
            // PathIndexAt rely on.
            if (pathPoints_.empty() || !Approximately(start_, pathPoints_.front())) {
                pathPoints_.insert(pathPoints_.begin(), start_);
            }
            pathLengths_.assign(pathPoints_.size(), 0.0f);
            // Running totals from the first point: (0,0,0), (3,0,0), (3,4,0) give 0, 3, 7. They
            // never decrease, as the binary searches in PathAt and PathIndexAt require.
            for (std::size_t i = 1; i < pathPoints_.size(); ++i) {
                pathLengths_[i] = pathLengths_[i - 1] + Vector3::Distance(pathPoints_[i - 1], pathPoints_[i]);
            }
            end_ = pathPoints_.back();
            // Starting below the first index makes the first Apply report waypoint 0 as well.
            waypointIndex_ = -1;
            break;
        }
        case Kind::Float:
            if (getFloat_)
                World::Guard("tween getter", [&] { start_.x = getFloat_(); });
            end_.x = relative_ ? start_.x + given_.x : given_.x;
            change_.x = end_.x - start_.x;
            break;
        case Kind::Colour:
            if (getColor_)
                World::Guard("tween getter", [&] { startColor_ = getColor_(); });
            endColor_ = relative_ ? startColor_ + givenColor_ : givenColor_;
            changeColor_ = endColor_ - startColor_;
            break;
        case Kind::Alpha:
            if (getColor_)
                World::Guard("tween getter", [&] { startColor_.a = getColor_().a; });
            endColor_.a = relative_ ? startColor_.a + givenColor_.a : givenColor_.a;
            changeColor_.a = endColor_.a - startColor_.a;
            break;
        case Kind::Call:
            break;
    }
    // Runs after the switch because it needs the captured change: 10 units at speed 4 take 2.5
    // seconds. A speed of zero or less, or no change at all, gives a zero duration, which Advance
    // completes at once. Punch, jump and call tweens keep their duration.
    if (speedBased_ && kind_ != Kind::Punch && kind_ != Kind::Jump && kind_ != Kind::Call) {
        float speed = durationGiven_;
        duration_ = speed > 0 ? ChangeMagnitude() / speed : 0.0f;
    }
    return true;
}

// The distance that a speed is divided into. Euler changes count as the length of the three-axis
// vector, so (90, 90, 0) is about 127 degrees; a path counts its full length and not the straight
// line to its end.
float Tween::ChangeMagnitude() const {
    switch (kind_) {
        case Kind::PositionAxis:
        case Kind::Float:
            return std::fabs(change_.x);
        case Kind::Rotation:
            return Quaternion::Angle(startRotation_, endRotation_);
        case Kind::Path:
            return pathLengths_.empty() ? 0.0f : pathLengths_.back();
        case Kind::Colour:
            return std::sqrt(changeColor_.r * changeColor_.r + changeColor_.g * changeColor_.g +
                             changeColor_.b * changeColor_.b + changeColor_.a * changeColor_.a);
        case Kind::Alpha:
            return std::fabs(changeColor_.a);
        default:
            return change_.magnitude();
    }
}

void Tween::Apply(bool callbacks) {
    // While running, completedLoops_ is the index of the current loop; once complete it is one too
    // high. A yoyo of two loops therefore ends in loop 1, going backward, and rests on its start
    // value.
    int loopIndex = complete_ ? std::max(completedLoops_ - 1, 0) : completedLoops_;
    float time = complete_ ? duration_ : position_;
    bool backward = loopType_ == LoopType::Yoyo && loopIndex % 2 == 1;
    if (backward)
        time = duration_ - time;
    float loopOffset = loopType_ == LoopType::Incremental ? static_cast<float>(loopIndex) : 0.0f;
    // With no duration there is nothing to divide by, so the tween goes straight to the end of its
    // last loop, which for a backward one is the start.
    float u = duration_ > 0 ? Mathf::Clamp01(time / duration_) : (backward ? 0.0f : 1.0f);
    float e;
    if (useCurve_) {
        e = curve_.Evaluate(u * curve_.lastKeyTime());
    } else {
        // Skipping the curve function at the end makes e exactly 1, which the comparisons below
        // depend on. An AnimationCurve gets no such treatment and may finish on any value.
        e = u >= 1.0f ? 1.0f : EvaluateEase(ease_, u);
    }
    // At e == 1 the stored end is written as is, so a finished tween lands exactly.
    Vector3 offset = change_ * loopOffset;
    switch (kind_) {
        case Kind::Position:
        case Kind::Scale:
        case Kind::Euler:
        case Kind::Vector:
            WriteVector((e == 1.0f ? end_ : start_ + change_ * e) + offset);
            break;
        case Kind::PositionAxis: {
            // The other two axes are read afresh each tick, so separate tweens can move x and y of
            // one object together.
            Vector3 value = ReadVector();
            value[axis_] = (e == 1.0f ? end_.x : start_.x + change_.x * e) + offset.x;
            WriteVector(value);
            break;
        }
        case Kind::AxisAdd: {
            // Built from the captured start rotation each time, so rounding errors do not add up.
            // A 90 degree turn halfway through its third incremental loop is at 2.5 times 90, or
            // 225 degrees.
            Quaternion turn = Quaternion::Euler(change_ * (e + loopOffset));
            Quaternion value =
                rotateMode_ == RotateMode::WorldAxisAdd ? turn * startRotation_ : startRotation_ * turn;
            if (local_) {
                transform_->SetLocalRotation(value);
            } else {
                transform_->SetRotation(value);
            }
            break;
        }
        case Kind::Rotation: {
            Quaternion value = e == 1.0f ? endRotation_ : Quaternion::Slerp(startRotation_, endRotation_, e);
            if (local_) {
                transform_->SetLocalRotation(value);
            } else {
                transform_->SetRotation(value);
            }
            break;
        }
        case Kind::Punch:
            // Takes the time and not e, so the chosen ease or curve does not shape a punch.
            WriteVector(u >= 1.0f ? start_ : PunchAt(time));
            break;
        case Kind::Jump: {
            float w = e;
            float cycles = static_cast<float>(numJumps_) * w;
            // The fractional part is the progress within one hop. With two jumps and w at 0.25, s
            // is 0.5 and 4 * s * (1 - s) is 1, the full jumpPower_; each hop starts and lands at
            // 0.
            float s = w >= 1.0f ? 0.0f : cycles - std::floor(cycles);
            Vector3 value;
            if (e == 1.0f) {
                value = end_;
            } else {
                value = {start_.x + change_.x * w,
                         start_.y + jumpPower_ * 4.0f * s * (1.0f - s) + change_.y * OutQuad(w),
                         start_.z + change_.z * w};
            }
            WriteVector(value + offset);
            break;
        }
        case Kind::Path: {
            Vector3 value = PathAt(e);
            // Each incremental lap is shifted by the vector from first to last point, so it begins
            // where the previous one ended. Path start-up leaves change_ alone, hence the points
            // are used instead of offset.
            if (loopOffset != 0)
                value += (pathPoints_.back() - pathPoints_.front()) * loopOffset;
            WriteVector(value);
            // Comes after the write, so a waypoint callback sees the object already moved. A
            // forward loop that has run out reports the last index even if a curve ends below 1.
            FireWaypoints(u >= 1.0f && !backward ? static_cast<int>(pathPoints_.size()) - 1 : PathIndexAt(e),
                          callbacks);
            break;
        }
        case Kind::Float: {
            float value = (e == 1.0f ? end_.x : start_.x + change_.x * e) + offset.x;
            if (setFloat_)
                World::Guard("tween setter", [&] { setFloat_(value); });
            break;
        }
        case Kind::Colour: {
            Color value =
                (e == 1.0f ? endColor_ : startColor_ + changeColor_ * e) + changeColor_ * loopOffset;
            if (setColor_)
                World::Guard("tween setter", [&] { setColor_(value); });
            break;
        }
        case Kind::Alpha: {
            if (!getColor_ || !setColor_)
                break;
            float alpha =
                (e == 1.0f ? endColor_.a : startColor_.a + changeColor_.a * e) + changeColor_.a * loopOffset;
            // Read back every tick so colour changes made elsewhere are kept.
            World::Guard("tween setter", [&] {
                Color value = getColor_();
                value.a = alpha;
                setColor_(value);
            });
            break;
        }
        case Kind::Call:
            break;
    }
}

// Offsets are measured from start_, not from the previous offset. With offsets 10 and -5 lasting
// 0.2 and 0.3 seconds, time 0.35 is halfway into the second segment: 10 - 15 * 0.75 = -1.25 from
// the start. Needs one duration per offset; without offsets it returns the start.
Vector3 Tween::PunchAt(float time) const {
    Vector3 from = start_;
    float segmentStart = 0;
    std::size_t count = punchOffsets_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Vector3 to = start_ + punchOffsets_[i];
        float length = punchDurations_[i];
        float segmentEnd = segmentStart + length;
        // A time on a boundary belongs to the earlier segment, which then shows its end value.
        if (time <= segmentEnd || i + 1 == count) {
            float s = length > 0 ? Mathf::Clamp01((time - segmentStart) / length) : 1.0f;
            return from + (to - from) * OutQuad(s);
        }
        from = to;
        segmentStart = segmentEnd;
    }
    return start_;
}

// The fraction is a share of the length, so speed does not depend on how the waypoints are spaced.
// With totals 0, 3, 7 a fraction of 0.5 is 3.5 units, an eighth of the way along the second
// segment. Easing that overshoots is held at the end points.
Vector3 Tween::PathAt(float fraction) const {
    if (fraction <= 0.0f || pathPoints_.size() < 2)
        return pathPoints_.front();
    if (fraction >= 1.0f)
        return pathPoints_.back();
    float travelled = fraction * pathLengths_.back();
    // The segment whose end lies past the travelled length.
    auto next = std::upper_bound(pathLengths_.begin() + 1, pathLengths_.end(), travelled);
    // Reached when rounding carries the length to the total, or when all points coincide and the
    // total is zero.
    if (next == pathLengths_.end())
        return pathPoints_.back();
    std::size_t i = static_cast<std::size_t>(next - pathLengths_.begin());
    float length = pathLengths_[i] - pathLengths_[i - 1];
    float s = length > 0 ? (travelled - pathLengths_[i - 1]) / length : 1.0f;
    return Vector3::LerpUnclamped(pathPoints_[i - 1], pathPoints_[i], s);
}

int Tween::PathIndexAt(float fraction) const {
    int last = static_cast<int>(pathPoints_.size()) - 1;
    if (fraction >= 1.0f)
        return last;
    float travelled = Mathf::Clamp01(fraction) * pathLengths_.back();
    // The last waypoint already reached: the largest i whose cumulative length <= travelled.
    auto after = std::upper_bound(pathLengths_.begin(), pathLengths_.end(), travelled);
    int reached = static_cast<int>(after - pathLengths_.begin()) - 1;
    // The last index is held back until the fraction reaches 1, so rounding cannot announce the
    // arrival early.
    return std::clamp(reached, 0, std::max(last - 1, 0));
}

void Tween::FireWaypoints(int reached, bool callbacks) {
    // Going from 0 to 3 reports 1, 2, 3. A lower target, as on the way back of a yoyo or after a
    // restart, is walked downwards.
    int step = reached > waypointIndex_ ? 1 : -1;
    // Every waypoint passed in this tick is reported, in order.
    while (waypointIndex_ != reached && !killed_) {
        // Moves on even when callbacks are off, so the index stays in step with the position.
        waypointIndex_ += step;
        if (callbacks && onWaypoint_) {
            int index = waypointIndex_;
            World::Guard("tween waypoint callback", [&] { onWaypoint_(index); });
        }
    }
}

// Called by the manager for killed tweens once no callback is running, since clearing a function
// while it executes would destroy what it captured. The object may outlive this if someone still
// holds a pointer to it.
void Tween::ReleaseCallbacks() {
    getFloat_ = nullptr;
    setFloat_ = nullptr;
    getVector_ = nullptr;
    setVector_ = nullptr;
    getColor_ = nullptr;
    setColor_ = nullptr;
    onComplete_ = nullptr;
    onUpdate_ = nullptr;
    onKill_ = nullptr;
    onStart_ = nullptr;
    onWaypoint_ = nullptr;
}

}  // namespace engine
