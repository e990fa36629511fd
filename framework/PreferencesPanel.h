// The settings panel opened from the top bar during play: switches for sound, music, haptics
// and colour-blind mode that take effect and are saved at once, restarting the level (once the player
// confirms), and going back to it. The level is paused while the panel is open.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace StandardAssets {

class PreferencesPanel : public engine::Component {
public:
    /// One switch: its button's image and label show the preference's state.
    struct Switch {
        std::string_view preference;
        engine::Image* image = nullptr;
        engine::Text* label = nullptr;
    };

    static engine::SingletonRef<PreferencesPanel> instance;

    Switch sound{"sound"}, music{"music"}, haptics{"haptics"}, colorBlindMode{"colorBlindMode"};
    engine::Color onColor{0.22f, 0.62f, 0.33f};
    engine::Color offColor{0.5f, 0.53f, 0.62f};
    /// The "Restart this level?" card, hidden until the restart button is pressed.
    engine::GameObject* confirmRestart = nullptr;

    /// The top bar's button: opens the panel while a level is being played.
    static void Open();
    /// Back to the level where it was.
    void Close();
    /// Flips the preference named by the switch.
    void Toggle(Switch& s);
    /// Shows the restart confirmation.
    void AskRestart();
    /// Hides it; nothing else changes.
    void CancelRestart();
    /// The level again from its start (a replayed level is replayed again); nothing is saved.
    void Restart();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Show(const Switch& s) const;

    bool restarting_ = false;
};

}  // namespace StandardAssets
