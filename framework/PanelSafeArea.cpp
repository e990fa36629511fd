// Safe-area anchors as fractions of the screen.
#include "framework/PanelSafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace StandardAssets {

void PanelSafeArea::Awake() {
    Refresh();
}

void PanelSafeArea::Start() {
    Refresh();
}

void PanelSafeArea::Update() {
    if (firstFrameDone_) {
        engine::Component::Update();  // no per-frame work from now on
        return;
    }
    firstFrameDone_ = true;
    Refresh();
}

void PanelSafeArea::Refresh() {
    Panel = gameObject().GetComponent<engine::RectTransform>();
    if (Panel == nullptr)
        return;
    // Each setter lays out the whole panel: only a panel pulled off its edges is pushed back.
    if (!Panel->offsetMin().Equals(engine::Vector2::zero()))
        Panel->SetOffsetMin({0, 0});
    if (!Panel->offsetMax().Equals(engine::Vector2::zero()))
        Panel->SetOffsetMax({0, 0});
    if (gameObject().name() != "pan_safeArea")
        gameObject().SetName("pan_safeArea");
    engine::Rect area = engine::Screen::safeArea();
    if (area.x != LastSafeArea.x || area.y != LastSafeArea.y || area.width != LastSafeArea.width ||
        area.height != LastSafeArea.height) {
        ApplySafeArea(area);
    }
}

void PanelSafeArea::ApplySafeArea(const engine::Rect& area) {
    LastSafeArea = area;
    float w = static_cast<float>(engine::Screen::width());
    float h = static_cast<float>(engine::Screen::height());
    Panel->SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
}

}  // namespace StandardAssets
