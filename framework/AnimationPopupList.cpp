// Group-by-group activation with breakpoints.
#include "framework/AnimationPopupList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "framework/SA.h"

namespace StandardAssets {

// A step switches on the group at currentIndex, moves the index on and has ActivateElement
// schedule the next step, so the list walks itself until the index passes the last group.
// PlainStep runs only straight from OnEnable; scheduled steps are BreakpointSteps. A step that
// meets a breakpoint puts the list on the shared breakPoints stack and schedules nothing, leaving
// it to RemoveLastBreakPoint to restart the chain.
std::vector<AnimationPopupList*> AnimationPopupList::breakPoints;

bool AnimationPopupList::HasGroup() const {
    return currentIndex >= 0 && currentIndex < static_cast<std::int32_t>(parentList.childList.size());
}

void AnimationPopupList::OnEnable() {
    if (onlyAnimationList) {
        PlainStep();
    } else {
        BreakpointStep();
    }
}

void AnimationPopupList::SwitchOn(ChildList& group) {
    for (engine::GameObject* object : group.child) {
        if (object == nullptr) {
            engine::Log::Warning("SA: AnimationPopupList: missing object in group " +
                                 std::to_string(currentIndex) + " of " + gameObject().name());
            continue;
        }
        object->SetActive(true);
    }
}

void AnimationPopupList::PlainStep() {
    if (currentIndex >= static_cast<std::int32_t>(parentList.childList.size()))
        return;
    // A negative index switches nothing on but still counts up: starting from -1 delays group 0 by
    // one 0.125 s step.
    if (HasGroup())
        SwitchOn(parentList.childList[static_cast<std::size_t>(currentIndex)]);
    ++currentIndex;
    ActivateElement();
}

void AnimationPopupList::BreakpointStep() {
    if (currentIndex >= static_cast<std::int32_t>(parentList.childList.size()))
        return;
    if (HasGroup()) {
        ChildList& group = parentList.childList[static_cast<std::size_t>(currentIndex)];
        group.activated = true;
        SwitchOn(group);
        // The index stays on the group that paused the list, so resuming has to move it on first.
        if (group.isBreakPoint) {
            breakPoints.push_back(this);
            engine::Log::Info("ret");
            return;
        }
    }
    ++currentIndex;
    ActivateElement();
}

void AnimationPopupList::ActivateElement() {
    // A list disabled and enabled again within 0.125 s is active when the old step comes due; the
    // changed run_ drops that step, which would otherwise advance the index alongside the new
    // chain.
    std::uint64_t run = run_;
    engine::StartRoutine(this, SA::Timer(0.125f, [self = engine::Ref<AnimationPopupList>(this), run] {
                             if (self && self->run_ == run && self->gameObject().activeInHierarchy())
                                 self->BreakpointStep();
                         }));
}

void AnimationPopupList::OnDisable() {
    ++run_;
    if (onlyAnimationList) {
        for (ChildList& group : parentList.childList) {
            for (engine::GameObject* object : group.child) {
                if (object != nullptr)
                    object->SetActive(false);
            }
        }
        currentIndex = 0;
        return;
    }
    // Groups that a BreakpointStep switched on stay on, and currentIndex is kept, so the next
    // enable carries on from there.
    for (ChildList& group : parentList.childList) {
        if (group.activated)
            continue;
        for (engine::GameObject* object : group.child) {
            if (object != nullptr)
                object->SetActive(false);
        }
    }
}

void AnimationPopupList::OnDestroy() {
    // The stack holds plain pointers and AddBreakPoint can add a list more than once, so every
    // entry for this one goes.
    breakPoints.erase(std::remove(breakPoints.begin(), breakPoints.end(), this), breakPoints.end());
}

void AnimationPopupList::AddBreakPoint() {
    breakPoints.push_back(this);
}

void AnimationPopupList::RemoveBreakPoint() {
    if (gameObject().activeInHierarchy())
        ActivateElement();
}

void AnimationPopupList::RemoveLastBreakPoint() {
    if (breakPoints.empty())
        return;
    AnimationPopupList* list = breakPoints.back();
    // Steps past the breakpoint even if the object is inactive and nothing gets scheduled;
    // BreakpointStep would otherwise pause at the same group again.
    ++list->currentIndex;
    list->RemoveBreakPoint();
    // RemoveBreakPoint only schedules the next step: the last entry is still this list's.
    breakPoints.pop_back();
}

}  // namespace StandardAssets
