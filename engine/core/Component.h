// Base of every behaviour attached to a scene object, with the lifecycle hooks the world calls
// (create, enable, start, update, late update, disable, destroy) and the collider pointer hooks.
#pragma once

#include <cstddef>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    /// Collider callbacks: press over the object, release after such a press (wherever it is),
    /// and release over the same collider the press began on.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}

protected:
    Component() = default;

    /// Once, the first time the object is active in the hierarchy (even if the component is off).
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Once, before the first Update, when enabled and active.
    virtual void Start() {}
    // The base versions mark the component as one without per-frame work, so the world stops
    // calling it; classes that do work override them.
    virtual void Update() { wantsUpdate_ = false; }
    virtual void LateUpdate() { wantsLateUpdate_ = false; }
    /// Switches the per-frame Update off (it then costs the frame nothing) or back on, in its
    /// creation-order place: from this very frame when the frame's update walk has not passed it.
    void SetUpdating(bool on);
    virtual void OnDisable() {}
    /// Only for components whose Awake ran.
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool wantsUpdate_ = true;
    bool wantsLateUpdate_ = true;
    bool inUpdaters_ = false;  // in the world's per-frame lists
    bool inLateUpdaters_ = false;
    std::size_t registryIndex_ = 0;
};

}  // namespace engine
