// The outline highlight of a 3D object: every mesh renderer on the object and below it is drawn
// with a solid shell of `outlineWidth` in `outlineColor`. The component's enabled flag switches it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

class MeshRenderer;

class Outline : public Component {
public:
    using KindClass = Outline;
    static constexpr std::uint16_t kKind = kKindOutline;
    Outline() : Component(kKind) {}

    /// Width in the effect's own units (the authored value; the drawing code scales it to pixels).
    float outlineWidth = 2.0f;
    Color outlineColor = Color::white();

    /// Re-applies the settings: collects the renderers again (so it follows shown and hidden
    /// variants) and counts the refresh.
    void Refresh();
    int refreshCount() const { return refreshCount_; }
    /// Renderers collected at creation and at the last Refresh, inactive ones included; entries go
    /// null when their renderer is destroyed.
    const std::vector<Ref<MeshRenderer>>& renderers() const { return renderers_; }

protected:
    void Awake() override;

private:
    void CollectRenderers();

    std::vector<Ref<MeshRenderer>> renderers_;
    int refreshCount_ = 0;
};

}  // namespace engine
