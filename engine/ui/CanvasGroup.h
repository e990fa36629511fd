// Settings shared by a UI subtree: an alpha multiplier, whether its controls respond, and whether
// it takes part in hit-testing at all.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    using KindClass = CanvasGroup;
    static constexpr std::uint16_t kKind = kKindCanvasGroup;
    CanvasGroup() : Component(kKind) {}

    /// Multiplies the alpha of every graphic in the subtree (groups nest by multiplying).
    float alpha = 1;
    /// Off: buttons in the subtree ignore clicks (they still block the pointer).
    bool interactable = true;
    /// Off: the subtree is skipped by hit-testing, so the pointer reaches what lies below.
    bool blocksRaycasts = true;

    /// The product of the alphas of the enabled groups on the object and its ancestors.
    static float InheritedAlpha(const GameObject& object);
    /// False when an enabled group on the object or an ancestor is not interactable.
    static bool InheritedInteractable(const GameObject& object);
};

}  // namespace engine
