// The level map in code: a card with a title, a scrolling grid of pooled level buttons drawn
// under the card's opaque header and footer, and a close button; and the bar's button for it.
#include "scenes/LevelMapParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "framework/ButtonClick.h"
#include "framework/LevelMapPanel.h"
#include "scenes/UiParts.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::UiBuilder;
using Layout = engine::UiBuilder::Layout;
using StandardAssets::LevelMapPanel;

namespace scenes {

namespace {

const Color kGold(1, 0.82f, 0.25f);
const Color kPanel(0.16f, 0.2f, 0.38f);
constexpr float kCardWidth = 640;
constexpr float kHeader = 150;
constexpr float kFooter = 170;
constexpr float kButton = 124;

LevelMapPanel::Cell MakeCell(Transform* content) {
    LevelMapPanel::Cell cell;
    cell.object = &UiBuilder::CreatePanel("cell_level", content,
                                          Layout::At({0, 1}, {0, 0}, {kButton + 16, kButton + 16}))
                       ->gameObject();
    // The ring of the level reached, behind its button.
    engine::Image* ring =
        UiBuilder::CreateImage("img_current", &cell.object->transform(), Layout::Stretch(), Color::white());
    ring->cornerRadius = 38;
    ring->raycastTarget = false;
    cell.mark = &ring->gameObject();
    StandardAssets::ButtonClick* button = parts::TextButton(
        "btn_level", &cell.object->transform(), Layout::Stretch({8, 8}, {-8, -8}), "1", 52, kGold, {});
    cell.button = &button->gameObject();
    cell.image = button->gameObject().GetComponent<engine::Image>();
    if (Transform* label = button->transform().Find("txt_label"))
        cell.label = label->gameObject().GetComponent<engine::Text>();
    if (cell.label != nullptr) {
        // Numbers of five digits and more shrink to fit.
        cell.label->bestFit = true;
        cell.label->minFontSize = 22;
        cell.label->maxFontSize = 52;
    }
    return cell;
}

void BuildLevelsButton(Transform* gameBar, std::function<LevelMapPanel*()> map) {
    auto* button = UiBuilder::CreateImage("btn_levels", gameBar,
                                          Layout::At({0, 1}, {132, -24}, {96, 96}, {0, 1}), kPanel);
    button->cornerRadius = 48;
    button->gameObject().AddComponent<StandardAssets::ButtonClick>()->onClick.Add([map] { map()->Open(); });
    // A small grid of levels as its icon.
    for (int i = 0; i < 4; ++i) {
        float x = i % 2 == 0 ? -13.0f : 13.0f;
        float y = i / 2 == 0 ? 13.0f : -13.0f;
        auto* square = UiBuilder::CreateImage("img_levelsIcon", &button->transform(),
                                              Layout::At({0.5f, 0.5f}, {x, y}, {20, 20}),
                                              i == 3 ? kGold : Color::white());
        square->cornerRadius = 5;
        square->raycastTarget = false;
    }
}

// Hidden while it is filled, so that its parts wake in one go when it opens, as they did when it
// was built with the scene.
LevelMapPanel* BuildMap(LateChildren& late, int slot) {
    GameObject* panel =
        &UiBuilder::CreatePanel("pan_levelMap", late.parent(), Layout::Stretch())->gameObject();
    panel->SetActive(false);
    late.Place(panel->transform(), slot);
    UiBuilder::CreateImage("img_levelMapBack", &panel->transform(), Layout::Stretch({-400, -400}, {400, 400}),
                           Color(0.04f, 0.06f, 0.16f, 0.62f));
    auto* card = UiBuilder::CreateImage("img_levelMapCard", &panel->transform(),
                                        Layout::Stretch({40, 60}, {-40, -60}), kPanel);
    card->cornerRadius = 40;
    Transform* c = &card->transform();

    // The grid scrolls in the band between the header and the footer.
    engine::RectTransform* viewport =
        UiBuilder::CreatePanel("pan_levelView", c, Layout::Stretch({0, kFooter}, {0, -kHeader}));
    // Takes the finger between the buttons too.
    UiBuilder::CreateImage("img_levelViewBack", &viewport->transform(), Layout::Stretch(),
                           Color(0, 0, 0, 0.12f));
    engine::RectTransform* content =
        UiBuilder::CreatePanel("pan_levelGrid", &viewport->transform(), Layout::Stretch());
    auto* scroll = viewport->gameObject().AddComponent<engine::ScrollView>();
    scroll->viewport = viewport;
    scroll->content = content;

    // Opaque, drawn after the grid, so that a row partly out of view is cut at the band's edges.
    auto* header = UiBuilder::CreateImage(
        "img_levelMapHeader", c, Layout::At({0.5f, 1}, {0, 0}, {kCardWidth, kHeader}, {0.5f, 1}), kPanel);
    header->cornerRadius = 40;
    // Square where the header meets the grid, so no row shows past its lower corners.
    UiBuilder::CreateImage("img_levelMapHeaderEdge", &header->transform(),
                           Layout::At({0.5f, 0}, {0, 0}, {kCardWidth, 50}, {0.5f, 0}), kPanel);
    parts::StyledText("txt_levels", &header->transform(), Layout::Stretch({0, 20}, {0, -10}), "LEVELS", 60,
                      kGold, StandardAssets::TextType::t2);
    auto* footer = UiBuilder::CreateImage(
        "img_levelMapFooter", c, Layout::At({0.5f, 0}, {0, 0}, {kCardWidth, kFooter}, {0.5f, 0}), kPanel);
    footer->cornerRadius = 40;
    UiBuilder::CreateImage("img_levelMapFooterEdge", &footer->transform(),
                           Layout::At({0.5f, 1}, {0, 0}, {kCardWidth, 50}, {0.5f, 1}), kPanel);

    auto* map = panel->AddComponent<LevelMapPanel>();
    map->scroll = scroll;
    map->cellPitch = 150;
    map->padding = 20;
    map->columns = 4;
    map->makeCell = [map](Transform* grid) {
        LevelMapPanel::Cell cell = MakeCell(grid);
        if (auto* button = cell.button->GetComponent<StandardAssets::ButtonClick>()) {
            GameObject* object = cell.button;
            button->onClick.Add([map, object] { map->Choose(LevelMapPanel::LevelOf(*object)); });
        }
        return cell;
    };
    parts::TextButton("btn_closeMap", &footer->transform(), Layout::At({0.5f, 0.5f}, {0, 0}, {380, 110}),
                      "BACK", 44, kGold, [map] { map->Close(); });
    return map;
}

}  // namespace

void BuildLevelMap(const std::shared_ptr<LateChildren>& late, Transform* gameBar) {
    // Seldom opened: built the first time it is.
    int slot = late->Reserve();
    LevelMapPanel* built = nullptr;
    BuildLevelsButton(gameBar, [late, slot, built]() mutable {
        if (built == nullptr)
            built = BuildMap(*late, slot);
        return built;
    });
}

}  // namespace scenes
