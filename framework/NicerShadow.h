// A drop shadow drawn under a UI element by copying its mesh: every vertex gets a shadow copy,
// moved and coloured, drawn before the unchanged vertices.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/BaseMeshEffect.h"

namespace StandardAssets {

class NicerShadow : public engine::BaseMeshEffect {
public:
    static constexpr float kMaxEffectDistance = 600;

    engine::Color effectColor() const { return m_EffectColor; }
    void setEffectColor(engine::Color value);
    /// Local units; each component is clamped to [-600, 600]; an equal value changes nothing.
    engine::Vector2 effectDistance() const { return m_EffectDistance; }
    void setEffectDistance(engine::Vector2 value);
    /// On: the shadow's alpha is multiplied by each vertex's own alpha.
    bool useGraphicAlpha() const { return m_UseGraphicAlpha; }
    void setUseGraphicAlpha(bool value);

    void ModifyMesh(std::vector<engine::UIVertex>& vertices) override;

private:
    void ApplyShadow(std::vector<engine::UIVertex>& vertices, engine::Color32 color, float x, float y) const;

    engine::Color m_EffectColor{0, 0, 0, 0.5f};
    engine::Vector2 m_EffectDistance{1, -1};
    bool m_UseGraphicAlpha = true;
};

}  // namespace StandardAssets
