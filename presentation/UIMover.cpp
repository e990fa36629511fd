// A flying image's curve, control point and arrival.
#include "presentation/UIMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "presentation/CurveManager.h"

using engine::Vector3;

// Flies an image along a curve bent by a control point drawn at launch, then switches its object
// off on arrival. The active flag and the shared flying count change together, so relaunching a
// mover in flight does not count it twice.
int UIMover::flying = 0;
// A world reset (a test booting another game) forgets the flights of the freed movers.
[[maybe_unused]] const bool kResetsWithWorld = engine::World::ResetsWith([] { UIMover::flying = 0; });

void UIMover::SetUp() {
    tr = &transform();
}

void UIMover::OnDestroy() {
    if (active)
        --flying;
}

void UIMover::StartMove(Vector3 from, Vector3 to, float seconds, engine::Event<> reached) {
    if (tr == nullptr)
        SetUp();
    tr->SetPosition(from);
    t = 0;
    start = from;
    end = to;
    duration = seconds;
    onReached = std::move(reached);
    Vector3 d = end - start;
    Vector3 n = d.normalized();
    float f = engine::Random::Range(0.0f, 0.5f);
    float o = engine::Random::Range(-r, r);
    // From (0,0) to (100,0) with f 0.25 and o 40, the cross product is (0,-1,0), so the control
    // point is (25,-40).
    mid = start + d * f + Vector3::Cross(n, Vector3{0, 0, 1}) * o;
    if (!active)
        ++flying;
    active = true;
    gameObject().SetActive(true);
}

void UIMover::Step(float realDeltaSeconds) {
    if (!active)
        return;
    // A duration of zero or less arrives on the first step.
    t += duration > 0 ? realDeltaSeconds / duration : 1.0f;
    tr->SetPosition(CurveManager::Curve(start, mid, end, speedCurve.Evaluate(t)));
    if (t >= 1) {
        active = false;
        --flying;
        gameObject().SetActive(false);
        // The callback runs last and from a copy, since it may launch this mover again and replace
        // onReached.
        engine::Event<> reached = onReached;
        reached.Invoke();
    }
}
