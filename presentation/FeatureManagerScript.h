// The win screen's bar toward the next unlockable feature: it fills from the progress before the
// won level to the progress after it and celebrates when the feature is reached.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace StandardAssets {
class ButtonClick;
}

class FeatureManagerScript : public engine::Component {
public:
    static engine::SingletonRef<FeatureManagerScript> instance;

    /// Disabled while an unlock plays (the win screen's continue button).
    StandardAssets::ButtonClick* button = nullptr;
    /// The bar's root, which pulses on unlock.
    engine::GameObject* parent = nullptr;
    /// The bar's background, showing the next feature's white sprite.
    engine::Image* bg = nullptr;
    engine::Image* icon = nullptr;
    engine::Image* fill = nullptr;
    engine::Text* percentText = nullptr;
    engine::ParticleSystem* ps_confetti = nullptr;
    /// Shown instead of the bar once no feature is left to unlock.
    engine::GameObject* emoji = nullptr;

    /// Sets the bar up for the current level and animates it (runs each time it is enabled).
    void Init();
    /// A bar value as the bar writes it: value x 100 to the nearest whole number, halves to the
    /// even neighbour, then "%".
    static std::string PercentText(float value);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Show(float value);
    void Finish(float percent);
};
