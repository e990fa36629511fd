// The template registry.
#include "engine/core/Templates.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Keeps the factories in one map built on first use, so registration works during static
// initialisation; registering a name again replaces its factory, and the transparent comparison
// lets lookups take a string_view directly.
std::map<std::string, Templates::Factory, std::less<>>& Registry() {
    static std::map<std::string, Templates::Factory, std::less<>> registry;
    return registry;
}
}  // namespace

void Templates::Register(std::string name, Factory factory) {
    Registry()[std::move(name)] = std::move(factory);
}

bool Templates::Has(std::string_view name) {
    return Registry().find(name) != Registry().end();
}

GameObject* Templates::Instantiate(std::string_view name, Transform* parent, bool worldPositionStays) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("Template not found: " + std::string(name));
        return nullptr;
    }
    // Held until the return, so parenting comes before the create steps: an Awake already sees its
    // parent.
    World::ConstructionScope scope;
    GameObject* root = it->second();
    if (root != nullptr && parent != nullptr)
        root->transform().SetParent(parent, worldPositionStays);
    return root;
}

void Templates::Clear() {
    Registry().clear();
}

}  // namespace engine
