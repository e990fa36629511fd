// A named scene object: a transform, a list of components, an active flag and a layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

/// dynamic_cast<T*>(component), remembered per dynamic type: where the T sits inside an object
/// depends only on the object's most derived type, so each (type, T) pair walks the type tree
/// once and later lookups cost a few compares. Lookups of components by type run on every tap
/// and every frame, and a failed dynamic_cast compares type names.
template <class T>
T* ComponentCast(Component* component) {
    if constexpr (requires { typename T::KindClass; }) {
        if constexpr (std::is_same_v<typename T::KindClass, std::remove_const_t<T>>)
            return (component->kinds() & T::kKind) != 0 ? static_cast<T*>(component) : nullptr;
    }
    constexpr std::size_t kSlots = 128;  // more component types than this fall back to dynamic_cast
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    struct Slot {
        const std::type_info* type;
        std::ptrdiff_t offset;
    };
    static Slot slots[kSlots];
    const std::type_info* type = &typeid(*component);
    std::size_t at = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (kSlots - 1);
    for (std::size_t probe = 0; probe < kSlots; ++probe, at = (at + 1) & (kSlots - 1)) {
        Slot& slot = slots[at];
        if (slot.type == type) {
            return slot.offset == kNone
                       ? nullptr
                       : reinterpret_cast<T*>(reinterpret_cast<char*>(component) + slot.offset);
        }
        if (slot.type == nullptr) {
            T* cast = dynamic_cast<T*>(component);
            slot = {type, cast == nullptr
                              ? kNone
                              : reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component)};
            return cast;
        }
    }
    return dynamic_cast<T*>(component);
}

class GameObject : public Object {
public:
    /// Creates an active object in the active scene, under `parent` (local pose at identity).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    /// The first object of any loaded scene with that name (active or not), or null.
    static GameObject* Find(std::string_view name);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    /// Sets the layer of this object and every descendant.
    void SetLayerRecursively(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    /// The build index of the scene that owns this object's root; -1 for objects kept across loads.
    int scene() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = ComponentCast<T>(c.get()); t != nullptr && !c->destroyRequested())
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = ComponentCast<T>(c.get()); t != nullptr && !c->destroyRequested())
                out.push_back(t);
        }
        return out;
    }
    /// Depth first, this object first; inactive objects only when asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>())
                return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (const auto& c : components_) {
            if (auto* t = ComponentCast<T>(c.get()); t != nullptr && !c->destroyRequested())
                out.push_back(t);
        }
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren(out, includeInactive);
    }

    std::string name_;
    std::string tag_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    int sceneIndex_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
};

/// Requests destruction at the end of the frame: disable, then destroy, then removal.
void Destroy(GameObject* object);
void Destroy(Component* component);
/// Destroys at once, children included; for scene unloads and tests.
void DestroyImmediate(GameObject* object);
/// Keeps a root object (it is detached first) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
