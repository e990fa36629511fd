// Fade blending on real time.
#include "framework/FadeScript.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "framework/SA.h"

namespace StandardAssets {

// Blends an image between clear and opaque black on unscaled time. StartFade passes the request to
// the current instance's Begin, which sets the two end colours and arms the animation; LateUpdate
// advances it and runs the stored completion when the fade time is up. Awake must register the
// instance before it starts the opening fade, because StartFade works through that static
// reference.
engine::SingletonRef<FadeScript> FadeScript::fadeScript;

void FadeScript::Awake() {
    fadeScript = this;
    image = gameObject().GetComponent<engine::Image>();
    StartFade(false, nullptr);
}

void FadeScript::OnDestroy() {
    // Another instance may have registered itself since, and its reference must survive this one's
    // end.
    if (fadeScript == this)
        fadeScript = nullptr;
}

bool FadeScript::Running() {
    return fadeScript != nullptr && fadeScript->animate;
}

void FadeScript::StartFade(bool fadeToBlack, std::function<void()> then) {
    if (fadeScript == nullptr) {
        // No fade in this scene: finish at once rather than never.
        if (then)
            then();
        return;
    }
    fadeScript->Begin(fadeToBlack, std::move(then));
}

void FadeScript::Begin(bool fadeToBlack, std::function<void()> then) {
    action = std::move(then);
    colorFrom = fadeToBlack ? engine::Color(0, 0, 0, 0) : engine::Color(0, 0, 0, 1);
    colorTo = fadeToBlack ? engine::Color(0, 0, 0, 1) : engine::Color(0, 0, 0, 0);
    if (image != nullptr) {
        image->color = colorFrom;
        image->raycastTarget = true;
    }
    time = 0;
    animate = true;
}

void FadeScript::LateUpdate() {
    if (!animate)
        return;
    time += engine::Time::unscaledDeltaTime();
    float fadeTime = SA::Settings.otherSettings.fadeTime;
    // A fade time of zero or less skips the division and gives k = 1, so the first update ends the
    // fade.
    float k = fadeTime > 0 ? std::clamp(time / fadeTime, 0.0f, 1.0f) : 1.0f;
    if (image != nullptr)
        image->color = engine::Color::Lerp(colorFrom, colorTo, k);
    if (time >= fadeTime) {
        // Reset before the completion runs, so that a fade started from it is not cancelled here.
        time = 0;
        animate = false;
        if (image != nullptr)
            image->raycastTarget = false;
        if (action) {
            // Runs from a copy, since starting another fade inside the completion replaces
            // `action` during the call.
            auto then = action;
            then();
        }
    }
}

}  // namespace StandardAssets
