// Praise and warning popups.
#include "board/FeedbackScript.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// Runs three popups that share popupCurve: praise, a warning and the reason for a refused tap.
// Praise passes a rate limit and random picks, then StartFeedback colours, places and fills it,
// and Update advances its scale. The warning is scaled by a tween instead, and a refusal keeps its
// own timer in UpdateRefusal. The static praise calls need the instance registered in Awake and do
// nothing without it.
engine::SingletonRef<FeedbackScript> FeedbackScript::Instance;

void FeedbackScript::Awake() {
    Instance = this;
    // Both popups rest at the curve's first value until one of them plays.
    float start = popupCurve.Evaluate(0);
    if (scaleObj != nullptr)
        scaleObj->transform().SetLocalScale(engine::Vector3::one() * start);
    if (warningText != nullptr)
        warningText->transform().SetLocalScale(engine::Vector3::one() * start);
    canShow = true;
}

void FeedbackScript::OnDestroy() {
    if (Instance == this)
        Instance = nullptr;
}

void FeedbackScript::ShowFeedback() {
    FeedbackScript* f = Instance;
    // Praise asked for while the gate is closed is dropped, not queued. Direct calls to
    // StartFeedback do not pass this gate.
    if (f == nullptr || !f->canShow || f->colors.empty())
        return;
    f->canShow = false;
    engine::Invoke(
        f, [f] { f->canShow = true; }, f->waitDelay);
    int pick = engine::Random::Range(0, static_cast<int>(f->colors.size()));
    f->StartFeedback(f->colors[static_cast<std::size_t>(pick)].colorType);
}

void FeedbackScript::ShowFeedbackAt(engine::Vector3 worldPoint) {
    FeedbackScript* f = Instance;
    if (f == nullptr)
        return;
    // The point is kept only for the length of this call. ShowFeedback places the popup before it
    // returns, and the reset stops a later call without a point from using this one, even when the
    // gate dropped the praise.
    f->origin_ = worldPoint;
    ShowFeedback();
    f->origin_.reset();
}

std::optional<engine::Vector3> FeedbackScript::PlaceOver(engine::GameObject& obj,
                                                         engine::Vector3 worldPoint) {
    engine::Camera* cam = engine::Camera::main();
    if (cam == nullptr)
        return std::nullopt;
    engine::Vector3 p = cam->WorldToScreenPoint(worldPoint);
    // A depth of zero or less means the point is not in front of the camera, so its screen
    // position would mislead; the object then stays where it is.
    if (p.z <= 0)
        return std::nullopt;
    // Clear of the screen's edges, and of the slot row: the text rises above the point.
    auto* rect = obj.GetComponent<engine::RectTransform>();
    auto* canvas = obj.GetComponentInParent<engine::Canvas>();
    // The rectangle is measured in canvas units, while the clamping below works in screen pixels.
    float pixels = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    engine::Rect r = rect != nullptr ? rect->rect() : engine::Rect();
    float halfW = r.width * pixels * 0.5f, halfH = r.height * pixels * 0.5f;
    float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // A popup 400 pixels wide on a 1000 pixel screen may be centred from 200 to 800. When it is
    // wider than the screen, both bounds become the middle; without the inner min and max the
    // lower bound would exceed the upper one, which std::clamp does not allow.
    float x = std::clamp(p.x, std::min(halfW, w / 2), std::max(w - halfW, w / 2));
    // The centre is raised by 0.6 of the half height before clamping, so near the top edge the
    // popup sits lower than that.
    float y = std::clamp(p.y + halfH * 0.6f, std::min(halfH, h / 2), std::max(h - halfH, h / 2));
    obj.transform().SetPosition({x, y, 0});
    return p;
}

void FeedbackScript::PlaceAtOrigin() {
    if (!origin_ || scaleObj == nullptr)
        return;
    // The particles go to the projected point itself, not to the raised and clamped position of
    // the text.
    std::optional<engine::Vector3> p = PlaceOver(*scaleObj, *origin_);
    if (p && ps != nullptr)
        ps->transform().SetPosition({p->x, p->y, 0});
}

void FeedbackScript::StartFeedback(ColorType color) {
    if (feedbacks.empty())
        return;
    int pick = engine::Random::Range(0, static_cast<int>(feedbacks.size()));
    StartFeedback(feedbacks[static_cast<std::size_t>(pick)], color);
}

void FeedbackScript::StartFeedback(const std::string& txt, ColorType color) {
    // The scheme and the position are set before the particles play, so the burst starts in the
    // right colour and place.
    ApplyScheme(color);
    PlaceAtOrigin();
    isMoving = true;
    SetText(txt);
    // Restarting the clock lets a new praise replace one still running, from the start of the
    // curve.
    elapsedTime = 0;
    if (ps != nullptr)
        ps->Play();
}

void FeedbackScript::SetText(const std::string& text) {
    for (engine::Text* t : {feedbackText, feedbackTextBack}) {
        if (t != nullptr)
            t->text = text;
    }
}

void FeedbackScript::ApplyScheme(ColorType color) {
    // The first set of the given type is used; if none matches, the previous colours stay.
    for (const ColorSet& set : colors) {
        if (set.colorType != color)
            continue;
        for (engine::Text* t : {feedbackText, feedbackTextBack}) {
            if (t == nullptr)
                continue;
            t->outlineColor = set.outlineColor;
            t->underlayColor = set.underlayColor;
        }
        if (ps != nullptr) {
            ps->startColor = set.outlineColor;
            // Only direct children are tinted; particle systems nested deeper keep their own
            // colour.
            for (engine::Transform* child : ps->transform().children()) {
                if (auto* sub = child->gameObject().GetComponent<engine::ParticleSystem>())
                    sub->startColor = set.outlineColor;
            }
        }
        return;
    }
}

void FeedbackScript::Update() {
    UpdateRefusal();
    // Once the lose screen shows its own line, the popup would print the same words over it.
    if (warningReason != nullptr && warningText != nullptr && warningReason->activeInHierarchy() &&
        warningText->activeSelf()) {
        warningText->SetActive(false);
    }
    if (!isMoving)
        return;
    // `speed` scales time along the curve: with a last key at 1, a speed of 2 ends the popup after
    // half a second.
    elapsedTime += engine::Time::deltaTime() * speed;
    if (scaleObj != nullptr)
        scaleObj->transform().SetLocalScale(engine::Vector3::one() * popupCurve.Evaluate(elapsedTime));
    // The scale has already been evaluated at or past the last key, so the popup rests at the end
    // of the curve.
    if (elapsedTime >= popupCurve.lastKeyTime())
        isMoving = false;
}

void FeedbackScript::ShowWarning() {
    // This comes before the early return, so the lasting line appears even when the popup is
    // already running or absent.
    if (warningReason != nullptr)
        warningReason->SetActive(true);
    if (isWarningShowing || warningText == nullptr)
        return;
    // Stays set through the one-second tween and one more second, so repeated warnings within
    // about two seconds do not restart the popup.
    isWarningShowing = true;
    engine::Tweens::Complete(warningText);
    // Both callbacks run later, when this component may be gone, so they hold a checked reference
    // in place of a bare `this`.
    engine::Ref<FeedbackScript> self(this);
    engine::Tweens::Scale(warningText->transform(), engine::Vector3::one(), 1.0f)
        ->SetEase(popupCurve)
        .OnComplete([self] {
            if (self)
                engine::Invoke(
                    self.get(),
                    [self] {
                        if (self)
                            self->isWarningShowing = false;
                    },
                    1.0f);
        });
}

void FeedbackScript::ShowRefusal(Refusal why, engine::Vector3 worldPoint, int cost) {
    // The refusal's value is the index into refusalTexts, so the enum and the array must keep the
    // same order.
    auto index = static_cast<std::size_t>(why);
    if (why == Refusal::None || index >= refusalTexts.size() || refusalObj == nullptr ||
        refusalText == nullptr)
        return;
    refusalText->text = WithCost(refusalTexts[index], cost);
    refusalObj->SetActive(true);
    // Above the head of the stickman (or the padlock), where the finger does not hide it.
    PlaceOver(*refusalObj, worldPoint + engine::Vector3{0, 2.5f, 0});
    refusalTime_ = 0;
    // Applied at once, so the popup does not appear at the scale the last refusal ended with.
    refusalObj->transform().SetLocalScale(engine::Vector3::one() * popupCurve.Evaluate(0));
}

std::string FeedbackScript::ShownRefusal() const {
    bool shown = refusalObj != nullptr && refusalText != nullptr && refusalObj->activeInHierarchy();
    return shown ? refusalText->text : std::string();
}

void FeedbackScript::UpdateRefusal() {
    // The object's own active flag doubles as the running flag; no separate one is kept.
    if (refusalObj == nullptr || !refusalObj->activeSelf())
        return;
    refusalTime_ += engine::Time::deltaTime();
    float end = popupCurve.lastKeyTime();
    // Maps elapsed seconds onto the curve: with refusalSeconds at 2 and a last key at 0.5, one
    // second gives 1 / 2 * 0.5 = 0.25. A duration of zero or less jumps to the end, so the popup
    // goes off in this update.
    float along = refusalSeconds > 0 ? refusalTime_ / refusalSeconds * end : end;
    refusalObj->transform().SetLocalScale(engine::Vector3::one() * popupCurve.Evaluate(std::min(along, end)));
    if (along >= end)
        refusalObj->SetActive(false);
}

std::string FeedbackScript::WithCost(std::string text, int cost) {
    constexpr std::string_view kCost = "{cost}";
    // Only the first placeholder is replaced, and text without one comes back unchanged. With a
    // cost of 50, "{cost} coins needed" becomes "50 coins needed".
    if (auto at = text.find(kCost); at != std::string::npos)
        text.replace(at, kCost.size(), std::to_string(cost));
    return text;
}
