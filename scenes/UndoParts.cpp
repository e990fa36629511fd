// The undo button: a rounded bar button like the gear and the levels button, its label above the
// price of the next undo.
#include "scenes/UndoParts.h"

#include "board/UndoHistory.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "framework/ButtonClick.h"
#include "scenes/UiParts.h"

using engine::Color;
using Layout = engine::UiBuilder::Layout;

namespace scenes {

namespace {
const Color kGold(1, 0.82f, 0.25f);
const Color kPanel(0.16f, 0.2f, 0.38f);
}  // namespace

void BuildUndoButton(engine::Transform* gameBar) {
    auto* history = engine::GameObject::Create("UndoHistory")->AddComponent<UndoHistory>();
    if (gameBar == nullptr)
        return;
    // A thumb's size, in the corner where the grid's back rows (never tapped) stand at most.
    engine::Image* button = engine::UiBuilder::CreateImage(
        "btn_undo", gameBar, Layout::At({1, 0}, {-24, 24}, {156, 104}, {1, 0}), kPanel);
    button->cornerRadius = 40;
    parts::Shade(*button);
    parts::DropShadow(*button);
    button->gameObject().AddComponent<StandardAssets::ButtonClick>()->onClick.Add([] {
        if (UndoHistory::instance != nullptr)
            UndoHistory::instance->Undo();
    });
    engine::Text* label = parts::StyledText("txt_undo", &button->transform(),
                                            Layout::At({0.5f, 1}, {0, -10}, {150, 50}, {0.5f, 1}), "UNDO", 38,
                                            Color::white(), StandardAssets::TextType::b1);
    label->outlineEnabled = true;
    label->outlineColor = Color(kPanel.r * 0.45f, kPanel.g * 0.45f, kPanel.b * 0.5f, 1);
    label->outlineWidth = 3;
    history->txt_price = parts::StyledText("txt_undoPrice", &button->transform(),
                                           Layout::At({0.5f, 0}, {0, 10}, {150, 38}, {0.5f, 0}), "FREE", 28,
                                           kGold, StandardAssets::TextType::b1);
    history->button = &button->gameObject();
}

}  // namespace scenes
