// Switches on groups of interface elements one after another, 0.125 s of real time apart, and
// can pause at groups marked as breakpoints until the game resumes the list.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace StandardAssets {

class AnimationPopupList : public engine::Component {
public:
    struct ChildList {
        std::vector<engine::GameObject*> child;
        bool isBreakPoint = false;
        bool activated = false;
    };
    struct Parent {
        std::vector<ChildList> childList;
    };

    /// On: the first group is switched on plainly (a breakpoint there is ignored) and the list
    /// starts again from the first group each time it is enabled.
    bool onlyAnimationList = true;
    Parent parentList;
    /// Lists paused at a breakpoint, most recent last; shared by all lists.
    static std::vector<AnimationPopupList*> breakPoints;
    /// The next group.
    std::int32_t currentIndex = 0;

    void AddBreakPoint();
    /// Goes on switching groups on, if this list's object is active.
    void RemoveBreakPoint();
    /// Resumes the list that paused last.
    static void RemoveLastBreakPoint();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlainStep();
    void BreakpointStep();
    /// The breakpoint step 0.125 s of real time from now, unless the list is disabled meanwhile.
    void ActivateElement();
    void SwitchOn(ChildList& group);
    bool HasGroup() const;

    std::uint64_t run_ = 0;  // bumped on disable: steps scheduled before it are dropped
};

}  // namespace StandardAssets
