// One pooled flying UI image: it follows a randomly bent curve from one screen point to another
// on real time and reports its arrival.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

class UIMover : public engine::Component {
public:
    engine::AnimationCurve speedCurve;
    /// The object's own transform.
    engine::Transform* tr = nullptr;
    bool active = false;
    engine::Vector3 start, end, mid;
    float duration = 1;
    engine::Event<> onReached;
    /// The largest sideways offset of the curve's control point, in screen units.
    float r = 400;
    /// The flight's normalised time, 0 to 1.
    float t = 0;
    /// Flights in the air across all pools (the driver's settle waits for them).
    static int flying;

    void SetUp();
    void StartMove(engine::Vector3 from, engine::Vector3 to, float seconds, engine::Event<> reached);
    /// Advances the flight by real time; the manager drives every mover of its pool.
    void Step(float realDeltaSeconds);

protected:
    void OnDestroy() override;
};
