// Curve evaluation (cubic Hermite, steps on infinite slopes) and clamped-auto smooth tangents.
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {

namespace {

// Divisions by (near) zero count as 0: coincident keys must not produce infinite slopes.
float SafeDivide(float numerator, float denominator) {
    return std::fabs(denominator) <= 1e-5f ? 0.0f : numerator / denominator;
}

// Zero matches neither sign, so a level segment on either side does not count as part of a
// monotone run.
bool SameStrictSign(float a, float b) {
    return (a > 0.0f && b > 0.0f) || (a < 0.0f && b < 0.0f);
}

// Clamped-auto: inside a monotone run the slope is the chord slope across both neighbours,
// faded to 0 as the key nears either neighbour's value, so the curve never overshoots.
void ClampedAutoTangents(const Keyframe* previous, Keyframe& key, const Keyframe* next) {
    // An end key has no chord across it, so the curve leaves the first key and reaches the last
    // one level.
    if (previous == nullptr || next == nullptr) {
        key.inTangent = key.outTangent = 0.0f;
        return;
    }
    float dy1 = key.value - previous->value;
    float dx1 = key.time - previous->time;
    float dy2 = next->value - key.value;
    float dx2 = next->time - key.time;
    float m1 = SafeDivide(dy1, dx1);
    float m2 = SafeDivide(dy2, dx2);
    if (SameStrictSign(m1, m2)) {
        float m = SafeDivide(dy1 + dy2, dx1 + dx2);
        // For values 0, 1, 10 at times 0, 1, 2 the chord slope m is 5, lo is 2.5 and hi is 7.5.
        // The step dy1 = 1 is below lo, so the slope fades to 1 / 2.5 * 5 = 2. With a middle value
        // of 9 the other branch gives (1 - 1.5 / 2.5) * 5 = 2 as well. In a falling run the signs
        // cancel in the ratios.
        float lo = 0.25f * (dy1 + dy2);
        float hi = 0.75f * (dy1 + dy2);
        float slope = m;
        if (std::fabs(dy1) >= std::fabs(hi)) {
            slope = (1.0f - SafeDivide(dy1 - hi, lo)) * m;
        } else if (std::fabs(dy1) < std::fabs(lo)) {
            slope = SafeDivide(dy1, lo) * m;
        }
        key.inTangent = key.outTangent = slope;
    } else if (std::fabs(dx1) <= 1e-5f || std::fabs(dx2) <= 1e-5f) {
        // The side whose neighbour is practically at the same time has slope 0 from SafeDivide;
        // the other side keeps its own chord slope.
        key.inTangent = m1;
        key.outTangent = m2;
    } else {
        // A peak, a valley or a level neighbour: any other slope would carry the curve past the
        // key's value.
        key.inTangent = key.outTangent = 0.0f;
    }
}

}  // namespace

// The flags all start false, so the given tangents are kept and sorting the keys alone cannot
// mismatch them. Keys with equal times stay in the order given, whereas Insert refuses such
// duplicates.
AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : keys_(keys), autoTangents_(keys.size()) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With both tangents equal to the chord slope the cubic reduces to a straight line. Equal
    // times would divide by zero, so they get slope 0.
    float slope = t0 == t1 ? 0.0f : (v1 - v0) / (t1 - t0);
    return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve{{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}};
}

// Keeps keys_ sorted and autoTangents_ parallel to it. Returns the new index, or -1 with nothing
// changed if a key already has exactly this time.
int AnimationCurve::Insert(Keyframe key, bool autoTangents) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float time) { return k.time < time; });
    if (at != keys_.end() && at->time == key.time) {
        return -1;
    }
    auto index = std::distance(keys_.begin(), at);
    keys_.insert(at, key);
    autoTangents_.insert(autoTangents_.begin() + index, autoTangents);
    // The new key changes the neighbours on both sides, so their automatic tangents are out of
    // date too.
    RecomputeAutoTangents();
    return static_cast<int>(index);
}

int AnimationCurve::AddKey(Keyframe key) {
    return Insert(key, false);
}

int AnimationCurve::AddKey(float time, float value) {
    // The zero tangents are placeholders that Insert recomputes because of the flag.
    return Insert({time, value, 0.0f, 0.0f}, true);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) {
        return;
    }
    keys_.erase(keys_.begin() + index);
    autoTangents_.erase(autoTangents_.begin() + index);
    RecomputeAutoTangents();
}

void AnimationCurve::ClearKeys() {
    keys_.clear();
    autoTangents_.clear();
}

// Overwrites the tangents whatever the key's flag and leaves the flag unset, so a key added with
// explicit tangents is not refreshed by later edits.
void AnimationCurve::SmoothTangents(int index) {
    if (index < 0 || index >= length()) {
        return;
    }
    auto i = static_cast<std::size_t>(index);
    const Keyframe* previous = i > 0 ? &keys_[i - 1] : nullptr;
    const Keyframe* next = i + 1 < keys_.size() ? &keys_[i + 1] : nullptr;
    ClampedAutoTangents(previous, keys_[i], next);
}

void AnimationCurve::SmoothAllTangents() {
    for (int i = 0; i < length(); ++i) {
        SmoothTangents(i);
    }
}

// The order of the loop does not matter, since each step reads only times and values and writes
// only tangents.
void AnimationCurve::RecomputeAutoTangents() {
    for (int i = 0; i < length(); ++i) {
        if (autoTangents_[static_cast<std::size_t>(i)]) {
            SmoothTangents(i);
        }
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0.0f;
    }
    // NaN fails every comparison below and would find no segment.
    if (std::isnan(time) || time <= keys_.front().time) {
        return keys_.front().value;
    }
    // Outside the keys the curve holds its end values. With a single key, this test and the one
    // above cover every time.
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // First key strictly after `time`; the one before it starts the segment, so span > 0.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *std::prev(next);
    const Keyframe& b = *next;
    // An infinite slope marks a step: a's value holds until b's time, when b starts the next
    // segment. The cubic below could not use it, as it would yield infinities or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) {
        return a.value;
    }
    float span = b.time - a.time;
    float s = (time - a.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    // Tangents are per unit of time, so span rescales them to s. From (0, 0) to (2, 10) with
    // slopes 5, time 0.5 gives s = 0.25 and 1.40625 + 1.5625 - 0.46875 = 2.5, on the straight
    // line.
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * a.value + (s3 - 2.0f * s2 + s) * span * a.outTangent +
           (-2.0f * s3 + 3.0f * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

}  // namespace engine
