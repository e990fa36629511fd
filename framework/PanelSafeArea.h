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

    /// Fits the panel now; done when it is created, when it starts and in its first frame.
    void Refresh();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ApplySafeArea(const engine::Rect& area);
    bool firstFrameDone_ = false;
};

}  // namespace StandardAssets
