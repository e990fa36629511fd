// One key of an AnimationCurve: a value at a time, with the slopes arriving and leaving.
#pragma once

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    /// Slopes in value units per time unit; an infinite one makes the segment hold its start value.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

}  // namespace engine
