// The boot and loading scene: the boot object, the loading cover, the loading bar and the fade.
#include "data/GameContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "framework/FadeScript.h"
#include "framework/Initialize.h"
#include "presentation/SA_Screenshots.h"
#include "scenes/GameTemplates.h"
#include "scenes/Scenes.h"
#include "scenes/UiParts.h"

using engine::Color;
using engine::UiBuilder;

namespace scenes {

// Builds the whole scene in code: the camera, two objects that each carry one component, the
// loading canvas with cover, title and bar, and a separate canvas for the fade. Parents are
// created before their children, because each image is handed its parent's transform.
void BuildBootScene() {
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = Color(0.55f, 0.72f, 0.98f, 1);

    engine::GameObject::Create("Initialize")->AddComponent<StandardAssets::Initialize>();
    engine::GameObject::Create("SA_Screenshots")->AddComponent<SA_Screenshots>();

    engine::Canvas* canvas = parts::FittedCanvas("Loading Canvas", 10);
    auto* cover = UiBuilder::CreateImage("img_cover", &canvas->transform(), UiBuilder::Layout::Stretch(),
                                         Color::black());
    // The cover stretches over the whole canvas, so it is kept out of raycasts.
    cover->raycastTarget = false;
    cover->gameObject().AddComponent<StandardAssets::LoadBlackImage>();
    parts::StyledText("txt_title", &canvas->transform(),
                      UiBuilder::Layout::At({0.5f, 0.6f}, {0, 0}, {640, 160}), "SHELF CREW", 96,
                      Color(1, 0.92f, 0.45f), StandardAssets::TextType::t1);
    auto* barBack =
        UiBuilder::CreateImage("img_barBack", &canvas->transform(),
                               UiBuilder::Layout::At({0.5f, 0.3f}, {0, 0}, {520, 36}), Color(1, 1, 1, 0.25f));
    barBack->cornerRadius = 18;
    // As a stretched child of the bar's back, the fill takes its 520 by 36 size and follows it if
    // that layout changes. The corner radius of 18 is half the height, which rounds both ends
    // fully, and both images need the same value to line up.
    auto* fill = UiBuilder::CreateImage("img_barFill", &barBack->transform(), UiBuilder::Layout::Stretch(),
                                        Color(1, 0.85f, 0.3f));
    // The horizontal fill shows part of the image's width, so progress needs no change to its
    // layout.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->cornerRadius = 18;
    {
        // The bar reads its fill image when it is created.
        engine::GameObject* barObject = engine::GameObject::Create("Load Bar", &canvas->transform());
        auto* bar = barObject->AddComponent<StandardAssets::LoadFillBar>();
        bar->fillImage = fill;
    }

    engine::Canvas* fadeCanvas = parts::FittedCanvas("Fade Canvas", 100);
    // The fade has its own canvas, so its black image is no child of the loading canvas and stays
    // independent of the cover there.
    auto* fade = UiBuilder::CreateImage("img_fade", &fadeCanvas->transform(), UiBuilder::Layout::Stretch(),
                                        Color::black());
    fade->gameObject().AddComponent<StandardAssets::FadeScript>();
}

// The builders are handed over as functions and not called here. A new scene needs its own id,
// name and builder registered in the same way.
void RegisterScenes() {
    RegisterTemplates(GameContent::catalog);
    engine::SceneManager::Get().Register(kBootScene, "Boot", BuildBootScene);
    engine::SceneManager::Get().Register(kGameScene, "Game", BuildGameScene);
}

}  // namespace scenes
