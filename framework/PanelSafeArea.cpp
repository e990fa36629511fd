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
    if (Changed())
        Refresh();
}

bool PanelSafeArea::Changed() const {
    // The anchors are fractions of the screen: a new screen size moves them too.
    engine::Rect area = engine::Screen::safeArea();
    return area.x != LastSafeArea.x || area.y != LastSafeArea.y || area.width != LastSafeArea.width ||
           area.height != LastSafeArea.height || engine::Screen::width() != screenWidth_ ||
           engine::Screen::height() != screenHeight_;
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
    if (Changed())
        ApplySafeArea(engine::Screen::safeArea());
}

void PanelSafeArea::ApplySafeArea(const engine::Rect& area) {
    LastSafeArea = area;
    screenWidth_ = engine::Screen::width();
    screenHeight_ = engine::Screen::height();
    float w = static_cast<float>(engine::Screen::width());
    float h = static_cast<float>(engine::Screen::height());
    Panel->SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
}

}  // namespace StandardAssets
