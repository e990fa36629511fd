// The grid canvas laid flat under a stage's stickmen, and one rounded cell per stickman. Both
// come out switched off; the spawner switches its copies on.
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayer.h"
#include "scenes/GameTemplates.h"
#include "scenes/TemplateParts.h"

using engine::GameObject;

namespace scenes {

namespace {

GameObject* BuildGridCanvas() {
    GameObject* root =
        parts::Node("Grid Canvas", nullptr, {0, 0.01f, 0}, {90, 0, 0}, engine::Vector3::one() / 100.0f);
    root->SetLayer(engine::kUiLayer);
    root->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
    root->AddComponent<engine::RectTransform>()->SetSizeDelta({1000, 1000});
    root->SetActive(false);
    return root;
}

GameObject* BuildGridCell() {
    GameObject* cell = GameObject::Create("Grid Cell");
    cell->SetLayer(engine::kUiLayer);
    cell->AddComponent<engine::RectTransform>()->SetSizeDelta({110, 110});
    auto* image = cell->AddComponent<engine::Image>();
    image->color = engine::Color(1, 1, 1, 0.55f);
    image->cornerRadius = 22;
    image->raycastTarget = false;
    cell->SetActive(false);
    return cell;
}

}  // namespace

void RegisterGridTemplates() {
    engine::Templates::Register("GridCanvas", BuildGridCanvas);
    engine::Templates::Register("GridCell", BuildGridCell);
}

}  // namespace scenes
