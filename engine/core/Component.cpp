// Component enable state; the lifecycle itself is driven by the world.
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// Enable and per-frame switches that ignore a repeated value, store a new one, and then let the
// world act on it.
Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Set first, so that isActiveAndEnabled already gives the new answer while the world handles
    // the change.
    enabled_ = enabled;
    World::Get().OnComponentEnabledChanged(*this);
}

void Component::SetUpdating(bool on) {
    if (wantsUpdate_ == on)
        return;
    wantsUpdate_ = on;
    // Switching off only clears the flag; switching on also needs the world's call.
    if (on)
        World::Get().ResumeUpdates(*this);
}

void Component::SetLateUpdating(bool on) {
    if (wantsLateUpdate_ == on)
        return;
    wantsLateUpdate_ = on;
    if (on)
        World::Get().ResumeLateUpdates(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

}  // namespace engine
