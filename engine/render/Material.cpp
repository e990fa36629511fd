// Material creation and copies.
#include "engine/render/Material.h"

namespace engine {

// Builds materials behind shared pointers, either from a name and colour or as a renamed copy of
// an existing one.
MaterialPtr Material::Create(std::string name, Color color) {
    return std::make_shared<Material>(std::move(name), color);
}

MaterialPtr Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

}  // namespace engine
