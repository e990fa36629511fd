// Fits a panel to the screen's safe area (clear of notches and rounded corners) by its anchors.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"

namespace engine {
class RectTransform;
}

namespace StandardAssets {

class PanelSafeArea : public engine::Component {
public:
    engine::RectTransform* Panel = nullptr;
    engine::Rect LastSafeArea{0, 0, 0, 0};

    /// Fits the panel now; done when it is created, when it starts, and in every frame in which
    /// the screen's size or safe area differs from the one it fitted (a phone turned, a notch
    /// moved to the other side, a browser bar shown).
    void Refresh();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool Changed() const;
    void ApplySafeArea(const engine::Rect& area);
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace StandardAssets
