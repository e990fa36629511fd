// One engine frame with 1,000 objects that each update and 1,000 running tweens.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace {

// Times World::Step under a steady load. The benchmark gives each child of one root a Spinner and
// a move tween, so a step has to run both component updates and tweens; building and resetting the
// world stay outside the timed loop.
class Spinner : public engine::Component {
protected:
    void Update() override {
        engine::Vector3 e = transform().localEulerAngles();
        transform().SetLocalEulerAngles({e.x, e.y + 30 * engine::Time::deltaTime(), e.z});
    }
};

void BM_FrameWithThousandObjectsAndTweens(benchmark::State& state) {
    engine::World::Reset();
    engine::GameObject* root = engine::GameObject::Create("root");
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* go = engine::GameObject::Create("object", &root->transform());
        go->AddComponent<Spinner>();
        // Integer division spreads the targets over a grid ten wide: object 237 heads for x 7, z
        // 23.
        engine::Tweens::Move(go->transform(), {static_cast<float>(i % 10), 1, static_cast<float>(i / 10)},
                             1e6f)
            ->SetEase(engine::Ease::OutQuad);
    }
    // An untimed first step keeps one-time work out of the measurement.
    engine::World::Get().Step(1.0f / 60);
    for (auto _ : state) engine::World::Get().Step(1.0f / 60);
    state.counters["tweens"] = engine::Tweens::ActiveCount();
    engine::World::Reset();
}
BENCHMARK(BM_FrameWithThousandObjectsAndTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
