// Praise and warning popups.
#include "presentation/FeedbackScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

// Runs two popups off one scale curve: praise, advanced by hand in Update, and a warning, driven
// by a tween. ShowFeedback works on the current Instance, picks a colour and then a text, and
// starts a run that Update scales until the curve's last key. The flags canShow and
// isWarningShowing hold back repeats of each popup.
FeedbackScript* FeedbackScript::Instance = nullptr;

void FeedbackScript::Awake() {
    Instance = this;
    // Both popups rest at the curve's value at time 0, so a run begins without a jump in scale.
    float start = popupCurve.Evaluate(0);
    if (scaleObj != nullptr) scaleObj->transform().SetLocalScale(engine::Vector3::one() * start);
    if (warningText != nullptr) warningText->transform().SetLocalScale(engine::Vector3::one() * start);
    canShow = true;
}

void FeedbackScript::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FeedbackScript::ShowFeedback() {
    FeedbackScript* f = Instance;
    if (f == nullptr || !f->canShow || f->colors.empty()) return;
    f->canShow = false;
    // Requests made during the wait are dropped, not queued.
    engine::Invoke(f, [f] { f->canShow = true; }, f->waitDelay);
    // The pick is used directly as an index, which relies on Range leaving out its upper bound.
    int pick = engine::Random::Range(0, static_cast<int>(f->colors.size()));
    f->StartFeedback(f->colors[static_cast<std::size_t>(pick)].colorType);
}

void FeedbackScript::StartFeedback(ColorType color) {
    if (feedbacks.empty()) return;
    int pick = engine::Random::Range(0, static_cast<int>(feedbacks.size()));
    StartFeedback(feedbacks[static_cast<std::size_t>(pick)], color);
}

// Called during a run, this restarts the same popup with the new text. The colours are applied
// before Play so that the burst starts in them.
void FeedbackScript::StartFeedback(const std::string& txt, ColorType color) {
    ApplyScheme(color);
    isMoving = true;
    SetText(txt);
    elapsedTime = 0;
    if (ps != nullptr) ps->Play();
}

void FeedbackScript::SetText(const std::string& text) {
    for (engine::Text* t : {feedbackText, feedbackTextBack}) {
        if (t != nullptr) t->text = text;
    }
}

// The first set with this colour wins; with no match, the texts and particles keep the colours
// they had.
void FeedbackScript::ApplyScheme(ColorType color) {
    for (const ColorSet& set : colors) {
        if (set.colorType != color) continue;
        for (engine::Text* t : {feedbackText, feedbackTextBack}) {
            if (t == nullptr) continue;
            t->outlineColor = set.outlineColor;
            t->underlayColor = set.underlayColor;
        }
        if (ps != nullptr) {
            ps->startColor = set.outlineColor;
            for (engine::Transform* child : ps->transform().children()) {
                if (auto* sub = child->gameObject().GetComponent<engine::ParticleSystem>()) sub->startColor = set.outlineColor;
            }
        }
        return;
    }
}

void FeedbackScript::Update() {
    if (!isMoving) return;
    // Time along the curve, not plain seconds: at speed 2, a curve whose last key is at 1 plays in
    // half a second.
    elapsedTime += engine::Time::deltaTime() * speed;
    if (scaleObj != nullptr) scaleObj->transform().SetLocalScale(engine::Vector3::one() * popupCurve.Evaluate(elapsedTime));
    if (elapsedTime >= popupCurve.lastKeyTime()) isMoving = false;
}

void FeedbackScript::ShowWarning() {
    // Comes before the guard, so the reason is switched on even while a warning is already
    // showing.
    if (warningReason != nullptr) warningReason->SetActive(true);
    if (isWarningShowing || warningText == nullptr) return;
    isWarningShowing = true;
    engine::Tweens::Complete(warningText);
    engine::Ref<FeedbackScript> self(this);
    engine::Tweens::Scale(warningText->transform(), engine::Vector3::one(), 1.0f)
        ->SetEase(popupCurve)
        .OnComplete([self] {
            // The flag is released a second after the one-second tween ends, so warnings start at
            // least about two seconds apart. Both callbacks test the handle because the component
            // may be gone by then.
            if (self) engine::Invoke(self.get(), [self] { if (self) self->isWarningShowing = false; }, 1.0f);
        });
}
