// Measuring the layout from the live scene.
#include "app/driver/ScreenLayout.h"

#include <algorithm>
#include <limits>

#include "board/CameraFraming.h"
#include "board/GameManager.h"
#include "board/ShelfObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "framework/ButtonClick.h"

namespace {

// Fits an upright rectangle round the projected points. The edges start at inverted infinities, so
// the first point sets all four: screen points (10, 20) and (40, 25) give x 10, y 20, width 30,
// height 5. An empty list returns early, because those infinities would otherwise end up in the
// result.
engine::Rect Bounds(const engine::Camera& camera, const std::vector<engine::Vector3>& points) {
    if (points.empty())
        return {};
    float inf = std::numeric_limits<float>::infinity();
    float lowX = inf, lowY = inf, highX = -inf, highY = -inf;
    for (const engine::Vector3& p : points) {
        engine::Vector3 s = camera.WorldToScreenPoint(p);
        lowX = std::min(lowX, s.x), highX = std::max(highX, s.x);
        lowY = std::min(lowY, s.y), highY = std::max(highY, s.y);
    }
    return {lowX, lowY, highX - lowX, highY - lowY};
}

// Matches whole object names, so a piece renamed in a scene drops out of the measurement without
// an error.
bool TopBarPiece(const std::string& name) {
    return name == "btn_settings" || name == "btn_levels" || name == "pan_level" || name == "pan_coins" ||
           name == "img_hard" || name == "img_veryhard" || name == "pan_stages";
}

}  // namespace

ScreenLayout ScreenLayout::Measure() {
    ScreenLayout layout;
    // Starts at the top of the screen and moves down to the lowest piece found: on a 1920 pixel
    // screen, pieces with lower edges at 1800 and 1750 give 1750. With no piece shown it stays at
    // the screen height.
    layout.topBarBottom = static_cast<float>(engine::Screen::height());
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o == nullptr || o->destroyRequested() || !o->activeInHierarchy())
            continue;
        auto* rect = o->GetComponent<engine::RectTransform>();
        if (rect == nullptr)
            continue;
        if (TopBarPiece(o->name()))
            layout.topBarBottom = std::min(layout.topBarBottom, rect->screenRect().y);
        if (o->GetComponent<StandardAssets::ButtonClick>() != nullptr)
            layout.buttons.push_back({o->name(), rect->screenRect()});
    }
    const engine::Camera* camera = engine::Camera::main();
    // The bar and the buttons are already filled in by now, so a scene without a board still
    // reports them and leaves both board rectangles at zero.
    if (camera == nullptr || GameManager::instance == nullptr || GameManager::instance->stageDatas.empty())
        return layout;
    std::vector<engine::Vector3> shelves;
    for (ShelfObject* shelf : GameManager::instance->stageDatas.front().topObjects)
        CameraFraming::AddCorners(shelf->gameObject(), shelves);
    layout.shelves = Bounds(*camera, shelves);
    constexpr int kEveryRow = std::numeric_limits<int>::max();
    layout.board = Bounds(*camera, CameraFraming::BoardPoints(kEveryRow, kEveryRow));
    return layout;
}
