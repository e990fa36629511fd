// Building, showing and fading the save-failure banner, and the mark that stays.
#include "framework/SaveNotice.h"

#include <cerrno>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "framework/PanelSafeArea.h"

namespace StandardAssets {

engine::Ref<SaveNotice> SaveNotice::instance_;

namespace {

using engine::Color;
using engine::UiBuilder;
using Layout = engine::UiBuilder::Layout;

const Color kPanel(0.55f, 0.12f, 0.14f, 0.94f);
const Color kInk(0.16f, 0.18f, 0.3f);

engine::Text* Line(const std::string& name, engine::Transform* parent, const Layout& layout,
                   const std::string& text, int size) {
    engine::Text* t = UiBuilder::CreateText(name, parent, layout, text, size, Color::white());
    t->outlineEnabled = true;
    t->outlineColor = kInk;
    t->outlineWidth = 2;
    t->raycastTarget = false;
    t->bestFit = true;
    t->minFontSize = size / 2;
    t->maxFontSize = size;
    return t;
}

SaveNotice* Build() {
    // Above the panels, below the screen fade, and never in the way of a tap.
    engine::Canvas* canvas =
        UiBuilder::CreateCanvas("Save Notice", engine::Canvas::RenderMode::ScreenSpaceOverlay, 90);
    engine::GameObject& root = canvas->gameObject();
    engine::DontDestroyOnLoad(&root);
    auto* rootGroup = root.AddComponent<engine::CanvasGroup>();
    rootGroup->blocksRaycasts = false;
    rootGroup->interactable = false;
    engine::Image* panel = UiBuilder::CreateImage("img_saveNotice", &canvas->transform(),
                                                  Layout::At({0.5f, 1}, {0, -230}, {660, 150}), kPanel);
    panel->cornerRadius = 28;
    panel->raycastTarget = false;
    Line("txt_saveNoticeTitle", &panel->transform(), Layout::At({0.5f, 0.68f}, {0, 0}, {620, 56}),
         "PROGRESS NOT SAVED!", 44);
    auto* notice = root.AddComponent<SaveNotice>();
    notice->banner = &panel->gameObject();
    notice->group = panel->gameObject().AddComponent<engine::CanvasGroup>();
    notice->reasonText =
        Line("txt_saveNotice", &panel->transform(), Layout::At({0.5f, 0.28f}, {0, 0}, {620, 60}), "", 26);
    // Small, under the settings button inside the safe area, clear of the level label, the coins,
    // the difficulty markers, the board and the lessons, for as long as saving fails.
    engine::RectTransform* safe =
        UiBuilder::CreatePanel("pan_saveNoticeSafeArea", &canvas->transform(), Layout::Stretch());
    safe->gameObject().AddComponent<PanelSafeArea>();
    engine::Image* mark = UiBuilder::CreateImage("img_notSaved", &safe->transform(),
                                                 Layout::At({0, 1}, {24, -126}, {196, 48}, {0, 1}), kPanel);
    mark->cornerRadius = 24;
    mark->raycastTarget = false;
    Line("txt_notSaved", &mark->transform(), Layout::At({0.5f, 0.5f}, {0, 0}, {180, 40}), "NOT SAVED", 26);
    notice->mark = &mark->gameObject();
    notice->banner->SetActive(false);
    notice->mark->SetActive(false);
    return notice;
}

}  // namespace

std::string SaveNotice::PlayerReason(const std::string& reason) {
    // The system's words for the common causes, told the way a player sees them.
    for (int full : {ENOSPC, EDQUOT, EFBIG}) {
        if (reason == std::strerror(full))
            return "The storage is full";
    }
    for (int locked : {EACCES, EPERM, EROFS}) {
        if (reason == std::strerror(locked))
            return "The game's data folder cannot be written";
    }
    return reason;
}

SaveNotice* SaveNotice::Get() {
    if (!instance_)
        instance_ = Build();
    return instance_.get();
}

void SaveNotice::Show(const std::string& reason) {
    SaveNotice* notice = Get();
    notice->reasonText->text = PlayerReason(reason) + ". Trying again in a moment.";
    notice->shownSeconds_ = 0;
    notice->group->alpha = 1;
    notice->banner->SetActive(true);
    // The banner says it already; the mark takes over when the banner goes.
    notice->mark->SetActive(false);
    notice->failing_ = true;
}

void SaveNotice::SetFailing(bool failing) {
    if (!failing && !instance_)
        return;
    SaveNotice* notice = Get();
    notice->failing_ = failing;
    notice->mark->SetActive(failing && !notice->banner->activeSelf());
    if (!failing)
        notice->banner->SetActive(false);
}

SaveNotice* SaveNotice::Visible() {
    return instance_ && instance_->banner->activeSelf() ? instance_.get() : nullptr;
}

bool SaveNotice::MarkVisible() {
    return instance_ && instance_->mark->activeSelf();
}

void SaveNotice::Update() {
    if (!banner->activeSelf())
        return;
    // Real time: the banner must go away even while the game is paused.
    shownSeconds_ += engine::Time::unscaledDeltaTime();
    const float fade = shownSeconds_ - kShowSeconds;
    if (fade >= kFadeSeconds) {
        banner->SetActive(false);
        mark->SetActive(failing_);
        return;
    }
    group->alpha = fade > 0 ? 1 - fade / kFadeSeconds : 1;
}

}  // namespace StandardAssets
