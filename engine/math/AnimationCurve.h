// A scalar curve through keys joined by cubic Hermite segments: authored eases, fades and
// scale pulses. Outside its key range it holds the first or last value.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/math/Keyframe.h"

namespace engine {

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys keep the tangents given; they are sorted by time (ties keep their order).
    AnimationCurve(std::initializer_list<Keyframe> keys);

    /// Straight line: both tangents are the slope (0 when t0 == t1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// Flat tangents at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    /// Inserts in time order keeping the key's tangents; the index, or -1 when a key already
    /// sits at that exact time.
    int AddKey(Keyframe key);
    /// As AddKey(Keyframe), with clamped-auto tangents that are kept up to date whenever keys are
    /// added or removed later.
    int AddKey(float time, float value);
    /// Out-of-range indices are ignored.
    void RemoveKey(int index);
    void ClearKeys();

    /// Sets clamped-auto tangents on one key from its neighbours (flat at the first and last key).
    void SmoothTangents(int index);
    void SmoothAllTangents();
    /// Refreshes the tangents of every key added by (time, value).
    void RecomputeAutoTangents();

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    /// 0 when there are no keys.
    float firstKeyTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    /// 0 when there are no keys.
    float lastKeyTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    /// 0 with no keys; the first or last value outside the key range.
    float Evaluate(float time) const;

private:
    int Insert(Keyframe key, bool autoTangents);

    std::vector<Keyframe> keys_;
    // Parallel to keys_: whether the key was added by (time, value) and follows its neighbours.
    std::vector<bool> autoTangents_;
};

}  // namespace engine
