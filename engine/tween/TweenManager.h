// The tween tick: owns every live tween, advances them once a frame after the updates, and runs
// kill callbacks and removals at safe points so that callbacks may create or kill tweens freely.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenManager : public WorldSystem {
public:
    /// Registers with the world (phase AfterUpdate) and the scene manager on first use.
    static TweenManager& Get();

    void Add(TweenPtr tween);

    void OnFrame(FramePhase phase, const FrameTime& time) override;
    void OnWorldReset() override;

    /// Every live tween is killed; kill callbacks run.
    void KillAll();
    void Kill(const Object* target, bool complete);
    void Complete(const Object* target);
    void CompleteWithoutCallbacks(const Object* target);
    std::vector<TweenPtr> TweensOf(const Object* target) const;
    int ActiveCount() const;
    /// Live tweens that will end by themselves: finite, playing and not yet complete.
    int ActiveFiniteCount() const;

private:
    friend class Tween;

    /// While one is alive, kill callbacks wait and killed tweens stay in the list; the outermost
    /// one runs the waiting kill callbacks when it closes.
    class Busy {
    public:
        Busy();
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };

    TweenManager();
    void Tick(float scaledDelta, float unscaledDelta);
    /// Marks the tween killed; with `runCallback` its kill callback runs now or when the manager is
    /// next idle.
    void Killed(Tween& tween, bool runCallback);
    void FlushKills();
    void Compact();
    void DropTweensOfDestroyedTargets();
    template <class Fn>
    void ForEachOf(const Object* target, Fn&& action);

    std::vector<TweenPtr> tweens_;   // creation order
    std::vector<Tween*> killQueue_;  // killed, kill callback pending; still held by tweens_
    int busy_ = 0;
    bool dirty_ = false;  // some tween in tweens_ is killed
};

}  // namespace engine
