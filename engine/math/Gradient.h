// A colour gradient over [0, 1]: colour keys and alpha keys, blended linearly between keys (or
// held at the key before, in fixed mode) and held past the first and last key.
#pragma once

#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0;
    bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    bool operator==(const GradientAlphaKey&) const = default;
};

class Gradient {
public:
    enum class Mode { Blend, Fixed };

    Gradient() = default;
    /// Keys are sorted by time; no alpha keys means opaque.
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys = {},
             Mode mode = Mode::Blend);

    /// White when there are no colour keys.
    Color Evaluate(float time) const;
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    Mode mode = Mode::Blend;

    /// The same mode and keys (colours compared as Color compares them).
    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
