// Templates are named factories that build a fresh object tree and wire its references; copying
// a template calls its factory. Create and enable steps run once the whole tree exists.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;

class Templates {
public:
    using Factory = std::function<GameObject*()>;

    static void Register(std::string name, Factory factory);
    static bool Has(std::string_view name);
    /// A fresh copy under `parent`; with worldPositionStays false the template's own pose becomes
    /// the local pose. Null (and an error line) for an unknown name.
    static GameObject* Instantiate(std::string_view name, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    static void Clear();
};

/// A field that names a template, as authored content refers to one.
struct TemplateRef {
    std::string name;
    GameObject* Instantiate(Transform* parent = nullptr, bool worldPositionStays = false) const {
        return Templates::Instantiate(name, parent, worldPositionStays);
    }
    bool empty() const { return name.empty(); }
};

}  // namespace engine
