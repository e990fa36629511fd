// Base of every behaviour attached to a scene object, with the lifecycle hooks the world calls
// (create, enable, start, update, late update, disable, destroy) and the collider pointer hooks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/SingletonRef.h"

namespace engine {

class GameObject;
class Transform;

/// The engine's most sought component classes as bits that their constructors set, so that
/// finding one on an object tests a bit. A class with a bit names itself `KindClass`; a lookup of
/// exactly that class uses the bit, which its subclasses carry too.
enum ComponentKind : std::uint16_t {
    kKindRectTransform = 1u << 0,
    kKindCanvas = 1u << 1,
    kKindCanvasGroup = 1u << 2,
    kKindCanvasScaler = 1u << 3,
    kKindGraphic = 1u << 4,
    kKindMeshRenderer = 1u << 5,
    kKindOutline = 1u << 6,
};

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
    /// ComponentKind bits of the classes this component is.
    std::uint16_t kinds() const { return kinds_; }

    /// Collider callbacks: press over the object, release after such a press (wherever it is),
    /// and release over the same collider the press began on.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}

protected:
    Component() = default;
    explicit Component(std::uint16_t kinds) : kinds_(kinds) {}
    void AddKinds(std::uint16_t kinds) { kinds_ |= kinds; }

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
    /// The same for LateUpdate.
    void SetLateUpdating(bool on);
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
    bool queuedToStart_ = false;
    bool pendingCreate_ = false;  // waits for the construction scope to close
    std::size_t registryIndex_ = 0;
    std::uint16_t kinds_ = 0;
};

}  // namespace engine
