// The tween tick and the bookkeeping of kills: callbacks may create, kill or complete tweens at any
// time, so removals wait until no walk of the list is running.
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {
// Deltas this small are skipped outright: a frozen tween changes nothing and calls nothing.
constexpr float kMinimumDelta = 1e-6f;
}  // namespace

TweenManager& TweenManager::Get() {
    static TweenManager* instance = new TweenManager();  // lives for the process, like the world
    return *instance;
}

TweenManager::TweenManager() {
    World::Get().AddSystem(FramePhase::AfterUpdate, this);
    // The unload has already destroyed the scene's objects, so their tweens read as orphaned.
    SceneManager::Get().OnSceneUnloaded([](int) { TweenManager::Get().DropTweensOfDestroyedTargets(); });
}

TweenManager::Busy::Busy() {
    ++TweenManager::Get().busy_;
}

TweenManager::Busy::~Busy() {
    TweenManager& manager = TweenManager::Get();
    if (--manager.busy_ == 0)
        manager.FlushKills();
}

void TweenManager::Add(TweenPtr tween) {
    tweens_.push_back(std::move(tween));
}

void TweenManager::OnFrame(FramePhase phase, const FrameTime& time) {
    if (phase == FramePhase::AfterUpdate)
        Tick(time.deltaTime, time.unscaledDeltaTime);
}

void TweenManager::Tick(float scaledDelta, float unscaledDelta) {
    Compact();
    {
        Busy busy;
        // Tweens created by callbacks during this walk wait for the next tick.
        std::size_t count = tweens_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Tween* tween = tweens_[i].get();
            if (tween->killed_)
                continue;
            if (tween->targetLost()) {
                // The target was destroyed: a silent kill, since its callbacks may reach into it.
                Killed(*tween, false);
                continue;
            }
            if (tween->paused_ || tween->complete_)
                continue;
            float delta = (tween->realTime_ ? unscaledDelta : scaledDelta) * Tweens::timeScale;
            if (!(delta >= kMinimumDelta))
                continue;
            tween->Tick(delta);
            if (tween->complete_ && tween->autoKill_ && !tween->killed_)
                Killed(*tween, true);
        }
    }
    Compact();
}

void TweenManager::Killed(Tween& tween, bool runCallback) {
    if (tween.killed_)
        return;
    tween.killed_ = true;
    dirty_ = true;
    if (!runCallback || !tween.onKill_)
        return;
    killQueue_.push_back(&tween);
    if (busy_ == 0)
        FlushKills();
}

void TweenManager::FlushKills() {
    if (killQueue_.empty())
        return;
    ++busy_;
    // Kill callbacks may kill more tweens; those join the queue and run in this same walk.
    for (std::size_t i = 0; i < killQueue_.size(); ++i) {
        World::Guard("tween kill callback", killQueue_[i]->onKill_);
    }
    killQueue_.clear();
    --busy_;
}

void TweenManager::Compact() {
    if (!dirty_ || busy_ > 0)
        return;
    ++busy_;
    // Letting go of the callbacks breaks cycles through tweens captured by their own callbacks.
    for (auto& tween : tweens_) {
        if (tween->killed_)
            tween->ReleaseCallbacks();
    }
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) { return t->killed_; }),
        tweens_.end());
    dirty_ = false;
    --busy_;
    FlushKills();
}

void TweenManager::DropTweensOfDestroyedTargets() {
    for (auto& tween : tweens_) {
        if (!tween->killed_ && tween->targetLost())
            Killed(*tween, false);
    }
    Compact();
}

void TweenManager::OnWorldReset() {
    Tweens::timeScale = 1.0f;
    killQueue_.clear();
    if (busy_ > 0) {
        // Reset from inside a callback: the running walk still holds these, so only mark them.
        for (auto& tween : tweens_) tween->killed_ = true;
        dirty_ = true;
        return;
    }
    tweens_.clear();
    dirty_ = false;
}

template <class Fn>
void TweenManager::ForEachOf(const Object* target, Fn&& action) {
    if (target == nullptr)
        return;
    Busy busy;
    std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* tween = tweens_[i].get();
        if (!tween->killed_ && tween->target() == target)
            action(*tween);
    }
}

void TweenManager::KillAll() {
    Busy busy;
    std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) tweens_[i]->Kill();
}

void TweenManager::Kill(const Object* target, bool complete) {
    ForEachOf(target, [complete](Tween& t) { t.Kill(complete); });
}

void TweenManager::Complete(const Object* target) {
    ForEachOf(target, [](Tween& t) { t.Complete(); });
}

void TweenManager::CompleteWithoutCallbacks(const Object* target) {
    ForEachOf(target, [](Tween& t) { t.CompleteWithoutCallbacks(); });
}

std::vector<TweenPtr> TweenManager::TweensOf(const Object* target) const {
    std::vector<TweenPtr> found;
    if (target == nullptr)
        return found;
    for (const auto& tween : tweens_) {
        if (!tween->killed_ && tween->target() == target)
            found.push_back(tween);
    }
    return found;
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (const auto& tween : tweens_) count += tween->killed_ ? 0 : 1;
    return count;
}

int TweenManager::ActiveFiniteCount() const {
    int count = 0;
    for (const auto& tween : tweens_) {
        if (!tween->killed_ && !tween->isInfinite() && !tween->complete_ && !tween->paused_)
            ++count;
    }
    return count;
}

}  // namespace engine
