// Walking CanvasGroups up the parent chain.
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

// Both queries start at the object itself and climb to the top of the hierarchy, reading enabled
// groups only; one multiplies alphas, the other stops at the first refusal.
float CanvasGroup::InheritedAlpha(const GameObject& object) {
    float alpha = 1;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        for (const CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
            // Groups of 0.5 on the object and on its parent give 0.25.
            if (group->enabled())
                alpha *= group->alpha;
        }
    }
    return alpha;
}

bool CanvasGroup::InheritedInteractable(const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        for (const CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
            if (group->enabled() && !group->interactable)
                return false;
        }
    }
    // Also the answer when there are no groups at all.
    return true;
}

}  // namespace engine
