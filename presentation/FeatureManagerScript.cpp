// The feature bar's span (from the feature passed last to the next one), its fill and the unlock.
#include "presentation/FeatureManagerScript.h"

#include <cfenv>
#include <cmath>

#include "board/SettingsScript.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ButtonClick.h"
#include "framework/SA.h"
#include "presentation/SoundManager.h"

using StandardAssets::SA;

// Animates progress between two feature unlock levels and celebrates when it is complete. Each
// enabling runs Init, which sets the sprites, draws the starting value and starts a delayed tween.
// The tween redraws through Show on its way and ends in Finish, which gives the button back and
// plays the unlock if the bar is full.
engine::SingletonRef<FeatureManagerScript> FeatureManagerScript::instance;

void FeatureManagerScript::Awake() {
    instance = this;
}

void FeatureManagerScript::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void FeatureManagerScript::OnEnable() {
    Init();
}

// For example, 0.125 becomes 12.5 and reads "12%", while 0.375 becomes 37.5 and reads "38%".
std::string FeatureManagerScript::PercentText(float value) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return std::to_string(static_cast<long>(std::nearbyint(value * 100.0f))) + "%";
}

void FeatureManagerScript::Show(float value) {
    if (fill != nullptr)
        fill->SetFillAmount(value);
    if (percentText != nullptr)
        percentText->text = PercentText(value);
}

void FeatureManagerScript::Init() {
    const int level = SA::GetLevel();
    const FeatureData* next = SettingsScript::GetFeatureData(false);
    const FeatureData* prev = SettingsScript::GetFeatureData(true);
    if (next == nullptr) {
        if (emoji != nullptr)
            emoji->SetActive(true);
        // Nothing is left to count toward, so the object switches itself off and returns before
        // next is dereferenced below.
        gameObject().SetActive(false);
        return;
    }
    if (bg != nullptr)
        bg->sprite = next->white;
    if (fill != nullptr)
        fill->sprite = next->green;
    if (icon != nullptr)
        icon->sprite = next->icon;
    const int start = prev != nullptr ? prev->unlockLevel : 0;
    const int end = next->unlockLevel;
    // A float, so the divisions below keep their fraction. The two unlock levels must differ, or
    // the span would be zero.
    const float span = static_cast<float>(end - start);
    // With unlocks at 5 and 10 and level 8, the bar runs from 0.4 to 0.6; at level 10 it runs from
    // 0.8 to 1 and unlocks.
    const float percent = static_cast<float>(level - start) / span;
    if (percent >= 1 && button != nullptr)
        button->SetEnabled(false);
    const float from = static_cast<float>(level - 1 - start) / span;
    Show(from);

    // A new run replaces whatever an earlier enabling left running.
    engine::Tweens::Kill(this);
    engine::Tweens::Float(this, from, percent, 1.0f, [this](float value) { Show(value); })
        ->SetEase(engine::Ease::OutQuart)
        .SetDelay(0.5f)
        .OnComplete([this, percent] { Finish(percent); });
}

void FeatureManagerScript::Finish(float percent) {
    // Done before the early return, so the button comes back whether or not a feature was reached.
    if (button != nullptr)
        button->SetEnabled(true);
    if (percent < 1)
        return;
    SoundManager::PlaySound(SoundType::newFeature, 1, 1, 0);
    SA::PlayHaptic(SA::HapticTypes::Success);
    if (percentText != nullptr)
        percentText->gameObject().SetActive(false);
    if (icon != nullptr)
        icon->gameObject().SetActive(true);
    if (ps_confetti != nullptr)
        ps_confetti->Play();
    if (parent != nullptr) {
        engine::Transform* tr = &parent->transform();
        // The shrink is started from the growth's completion, so the two scale tweens run one
        // after the other, 0.4 seconds in all.
        engine::Tweens::Scale(*tr, engine::Vector3::one() * 1.2f, 0.2f)
            ->SetEase(engine::Ease::OutQuart)
            .OnComplete([tr] {
                engine::Tweens::Scale(*tr, engine::Vector3::one(), 0.2f)->SetEase(engine::Ease::InQuart);
            });
    }
}
