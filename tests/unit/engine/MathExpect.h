// Assertion helpers for the math tests: component-wise closeness with readable failure messages.
#pragma once

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::math_test {

// Compares vectors and quaternions within a tolerance and returns assertion results that print
// both values. VectorNear and QuaternionNear stop at the first component that is too far off and
// name its index. SameRotation looks at the dot product instead, so it ignores the overall sign of
// a quaternion.
inline constexpr float kTolerance = 1e-5f;

inline std::string Describe(Vector3 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

inline std::string Describe(Quaternion q) {
    std::ostringstream out;
    out << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
    return out.str();
}

inline ::testing::AssertionResult VectorNear(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
    for (int i = 0; i < 3; ++i) {
        // Written as a negated <= so that NaN fails: comparisons with NaN are false, and a plain >
        // would let it pass.
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << Describe(actual) << " differs from " << Describe(expected) << " in component " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

/// Component-wise, so q and -q differ.
inline ::testing::AssertionResult QuaternionNear(Quaternion actual, Quaternion expected,
                                                 float tolerance = kTolerance) {
    // Copied into arrays so that one loop can compare the components and report the index, 3 being
    // w.
    float a[4] = {actual.x, actual.y, actual.z, actual.w};
    float e[4] = {expected.x, expected.y, expected.z, expected.w};
    for (int i = 0; i < 4; ++i) {
        if (!(std::fabs(a[i] - e[i]) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << Describe(actual) << " differs from " << Describe(expected) << " in component " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

/// The same rotation: q and -q count as one.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float tolerance = kTolerance) {
    // For unit quaternions this is the cosine of half the angle between them, and the absolute
    // value makes q and -q agree. Both arguments need unit length for the comparison with 1 to
    // mean anything.
    float dot = std::fabs(Quaternion::Dot(actual, expected));
    // The tolerance applies to that cosine and not to the angle: 1e-5 allows about 0.009 radians,
    // or half a degree. A NaN makes the test false and so counts as a failure.
    if (1.0f - dot <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << Describe(actual) << " is not the rotation " << Describe(expected) << " (|dot| = " << dot << ")";
}

}  // namespace engine::math_test
