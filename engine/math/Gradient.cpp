// Gradient evaluation.
#include "engine/math/Gradient.h"

#include <algorithm>

namespace engine {

namespace {

// The value of sorted keys at `time`: held outside, blended or held between neighbours.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float time, Gradient::Mode mode, Value fallback, Get get) {
    if (keys.empty())
        return fallback;
    // Also settles a single key, so the loop always has a pair.
    if (time <= keys.front().time)
        return get(keys.front());
    if (time >= keys.back().time)
        return get(keys.back());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key at or after the time. Two keys sharing a time make a hard step:
        // the earlier one answers at that exact time, the later one starts the next segment.
        if (time <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            if (mode == Gradient::Mode::Fixed)
                return time < b.time ? get(a) : get(b);
            float span = b.time - a.time;
            // With keys at 0.2 and 0.6, time 0.3 gives t = 0.25.
            float t = span > 0 ? (time - a.time) / span : 1.0f;
            return get(a) + (get(b) - get(a)) * t;
        }
    }
    // Reached only by a NaN time, which fails every comparison above.
    return get(keys.back());
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, Mode m)
    : mode(m), colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)) {
    // Sample relies on this order; the stable sort lets the caller's order decide which side of a
    // step each equal-time key takes.
    std::stable_sort(colorKeys_.begin(), colorKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
    Color c =
        Sample(colorKeys_, time, mode, Color::white(), [](const GradientColorKey& k) { return k.color; });
    float a = Sample(alphaKeys_, time, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    // Alpha comes from its own keys, so the alpha inside a colour key is dropped.
    return {c.r, c.g, c.b, a};
}

}  // namespace engine
