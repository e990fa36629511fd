// The shadow copy of a mesh and its settings.
#include "framework/NicerShadow.h"

#include <algorithm>

namespace StandardAssets {

// Keeps the shadow's settings and rebuilds the mesh with them: the setters mark the vertices
// dirty, and ModifyMesh then writes the shadow into the vertex list.
void NicerShadow::setEffectColor(engine::Color value) {
    m_EffectColor = value;
    SetVerticesDirty();
}

void NicerShadow::setEffectDistance(engine::Vector2 value) {
    // Clamping comes before the comparison, so setting 700 when 600 is already stored counts as no
    // change.
    value.x = std::clamp(value.x, -kMaxEffectDistance, kMaxEffectDistance);
    value.y = std::clamp(value.y, -kMaxEffectDistance, kMaxEffectDistance);
    // The limit is on the squared distance, so moves shorter than about 0.00001 units are ignored.
    if ((m_EffectDistance - value).sqrMagnitude() < 9.9999994e-11f)
        return;
    m_EffectDistance = value;
    SetVerticesDirty();
}

void NicerShadow::setUseGraphicAlpha(bool value) {
    m_UseGraphicAlpha = value;
    SetVerticesDirty();
}

void NicerShadow::ModifyMesh(std::vector<engine::UIVertex>& vertices) {
    if (!IsActive())
        return;
    ApplyShadow(vertices, engine::Color32(m_EffectColor), m_EffectDistance.x, m_EffectDistance.y);
}

void NicerShadow::ApplyShadow(std::vector<engine::UIVertex>& vertices, engine::Color32 color, float x,
                              float y) const {
    const std::size_t n = vertices.size();
    // Room for both halves up front keeps push_back from reallocating while the loop copies from
    // the same vector.
    vertices.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        // The unchanged vertex goes to the back half and its old slot becomes the shadow, which
        // puts shadows first in drawing order.
        vertices.push_back(vertices[i]);
        engine::UIVertex& shadow = vertices[i];
        shadow.position.x += x;
        shadow.position.y += y;
        engine::Color32 c = color;
        // With both alphas at 128 the shadow gets 128 * 128 / 255 = 64.
        if (m_UseGraphicAlpha)
            c.a = static_cast<std::uint8_t>(c.a * shadow.color.a / 255);
        shadow.color = c;
        // Text textures carry their glyph colours: the shadow takes only their shape.
        shadow.shapeOnly = true;
    }
}

}  // namespace StandardAssets
