// Scene objects: creation, activation, components and destruction requests.
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

// Scene objects own their components, while the world creates the objects and carries out
// activation and destruction. The methods here update the object's own state and then pass the
// change to the world. The free functions accept null and do nothing with it.
GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    GameObject* object = World::Get().CreateObject(std::move(name));
    if (parent != nullptr)
        object->transform_.SetParent(parent, false);
    return object;
}

GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* o : World::Get().objects()) {
        // Slots in the world's list can be null, and an object already marked for destruction is
        // not found even while it is still listed.
        if (o != nullptr && !o->destroyRequested() && o->name_ == name)
            return o;
    }
    return nullptr;
}

void GameObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    for (Transform* child : transform_.children()) child->gameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // This is the object's own flag; activeInHierarchy is held separately, and the world is told
    // of the change.
    activeSelf_ = active;
    World::Get().OnActiveChanged(*this);
}

int GameObject::scene() const {
    return sceneIndex_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Taken before the move below empties the pointer; the component itself stays put on the heap
    // when the vector grows.
    Component& c = *component;
    // The owner must be set before OnComponentAdded, because transform() and isActiveAndEnabled()
    // dereference it.
    c.gameObject_ = this;
    if (components_.empty())
        components_.reserve(4);  // objects mostly carry a few: grow once, not three times
    components_.push_back(std::move(component));
    World::Get().OnComponentAdded(c);
}

void Destroy(GameObject* object) {
    if (object != nullptr)
        World::Get().RequestDestroy(*object);
}

void Destroy(Component* component) {
    if (component != nullptr)
        World::Get().RequestDestroy(*component);
}

void DestroyImmediate(GameObject* object) {
    if (object != nullptr)
        World::Get().DestroyNow(*object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object != nullptr)
        World::Get().MarkDontDestroyOnLoad(*object);
}

}  // namespace engine
