// The feature bar, the pointer hand and the guiding hand.
#include "scenes/GameSceneParts.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "framework/ButtonClick.h"
#include "presentation/FeatureManagerScript.h"
#include "presentation/HandPose.h"
#include "presentation/HandScript.h"
#include "presentation/TutorialHand.h"
#include "scenes/TemplateParts.h"
#include "scenes/UiParts.h"

using engine::Color;
using engine::GameObject;
using engine::UiBuilder;
using Layout = engine::UiBuilder::Layout;
using StandardAssets::TextType;

namespace scenes {

namespace {

const Color kTrack(0.08f, 0.1f, 0.26f, 0.75f);
const Color kBadge(0.24f, 0.28f, 0.5f, 1);

struct Hand {
    GameObject* object = nullptr;
    engine::Animator* anim = nullptr;
};

// The hand picture with its fingertip as the pivot, and the pose it takes from "press".
Hand MakeHand(const std::string& name, engine::Transform* parent) {
    engine::Image* image = UiBuilder::CreateImage(name, parent, Layout::At({0.5f, 0.5f}, {0, 0}, {150, 150}),
                                                  Color::white(), "hand");
    image->raycastTarget = false;
    image->rectTransform()->SetPivot({38.0f / 128.0f, 1.0f - 6.0f / 128.0f});
    auto* anim = image->gameObject().AddComponent<engine::Animator>();
    anim->AddBool("press");
    auto* pose = image->gameObject().AddComponent<HandPose>();
    pose->anim = anim;
    pose->image = image;
    return {&image->gameObject(), anim};
}

}  // namespace

GameObject* BuildFeatureBar(engine::Transform* win, float height, StandardAssets::ButtonClick* next) {
    GameObject* root = &UiBuilder::CreatePanel("pan_feature", win, Layout::At({0.5f, height}, {0, 0}, {560, 130}))
                            ->gameObject();
    GameObject* bar = &UiBuilder::CreatePanel("pan_featureBar", &root->transform(), Layout::Stretch())->gameObject();
    parts::StyledText("txt_nextFeature", &bar->transform(), Layout::At({0.5f, 1}, {-40, -18}, {460, 40}),
                      "NEXT FEATURE", 30, Color(0.8f, 0.88f, 1), TextType::t4);

    // The badge at the bar's end waits for the feature's icon, which shows on unlock.
    engine::Image* badge = UiBuilder::CreateImage("img_featureBadge", &bar->transform(),
                                                  Layout::At({1, 0.5f}, {-54, -14}, {100, 100}), kBadge);
    badge->cornerRadius = 50;
    badge->raycastTarget = false;
    parts::DropShadow(*badge, {0, -5}, Color(0, 0, 0, 0.3f));
    engine::Image* icon = UiBuilder::CreateImage("img_featureIcon", &badge->transform(),
                                                 Layout::Stretch({6, 6}, {-6, -6}), Color::white());
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    parts::PopIn(icon->gameObject());
    icon->gameObject().SetActive(false);

    engine::Image* bg = UiBuilder::CreateImage("img_featureBg", &bar->transform(),
                                               Layout::At({0.5f, 0.5f}, {-40, -14}, {440, 56}), kTrack, "bar_white");
    bg->raycastTarget = false;
    engine::Image* fill =
        UiBuilder::CreateImage("img_featureFill", &bg->transform(), Layout::Stretch({4, 4}, {-4, -4}), Color::white(),
                               "bar_green");
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    engine::Text* percent = parts::StyledText("txt_featurePercent", &bg->transform(), Layout::Stretch(), "0%", 34,
                                              Color::white(), TextType::t4);
    // The question mark on the badge goes with the percentage when the icon takes its place.
    parts::StyledText("txt_featureLock", &percent->transform(), Layout::At({1, 0.5f}, {46, 0}, {100, 100}), "?", 60,
                      Color(0.75f, 0.8f, 1), TextType::t2);

    engine::ParticleSystem* confetti =
        parts::Burst("Feature Confetti", &badge->transform(), {}, Color(1, 0.85f, 0.35f), 40, 520, 16, 1.1f);
    confetti->gravityModifier = 60;

    // Every feature unlocked: a beaming face instead of the bar.
    engine::Image* emoji = UiBuilder::CreateImage("img_featureEmoji", win,
                                                  Layout::At({0.5f, height}, {-150, 0}, {110, 110}), Color::white(),
                                                  "emoji");
    emoji->raycastTarget = false;
    parts::StyledText("txt_allUnlocked", &emoji->transform(), Layout::At({1, 0.5f}, {175, 0}, {330, 90}),
                      "ALL FEATURES\nUNLOCKED!", 32, Color(1, 0.9f, 0.5f), TextType::t2);
    parts::PopIn(emoji->gameObject());
    emoji->gameObject().SetActive(false);

    auto* script = root->AddComponent<FeatureManagerScript>();
    script->button = next;
    script->parent = bar;
    script->bg = bg;
    script->fill = fill;
    script->icon = icon;
    script->percentText = percent;
    script->ps_confetti = confetti;
    script->emoji = &emoji->gameObject();
    return root;
}

void BuildPointerHand() {
    engine::Canvas* canvas = parts::FittedCanvas("Hand Canvas", 90);
    GameObject* holder = &UiBuilder::CreatePanel("PointerHand", &canvas->transform())->gameObject();
    auto* script = holder->AddComponent<HandScript>();
    Hand hand = MakeHand("img_hand", &holder->transform());
    script->parent = hand.object;
    script->anim = hand.anim;
    hand.object->SetActive(false);
}

TutorialHand* BuildTutorialHand(engine::Transform* parent) {
    GameObject* holder = &UiBuilder::CreatePanel("TutorialHand", parent)->gameObject();
    auto* guide = holder->AddComponent<TutorialHand>();
    Hand hand = MakeHand("img_tutorialHand", &holder->transform());
    guide->hand = hand.object;
    guide->anim = hand.anim;
    hand.object->SetActive(false);
    return guide;
}

}  // namespace scenes
