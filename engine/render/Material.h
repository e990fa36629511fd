// A surface look shared by renderers: colours and smoothness. Materials are held through shared
// pointers, so one authored material serves every renderer that names it.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace engine {

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
public:
    Material() = default;
    Material(std::string name, Color color) : name(std::move(name)), color(color) {}

    static MaterialPtr Create(std::string name, Color color);
    /// A new material with the same values, named "<name> (Instance)"; edit it to change one
    /// renderer's look without touching the others that share this one.
    MaterialPtr Clone() const;

    std::string name;
    Color color = Color::white();
    /// Added to the lit colour; black is no emission.
    Color emissionColor = Color::black();
    /// 0 (matte) to 1 (mirror-like highlight).
    float smoothness = 0.5f;
    /// Drawn after opaque geometry with alpha blending, using color.a.
    bool transparent = false;
};

}  // namespace engine
