// Opening, switching and closing the settings panel.
#include "framework/PreferencesPanel.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/GamePause.h"
#include "framework/LevelProgress.h"
#include "framework/PanelManager.h"
#include "framework/Preferences.h"
#include "framework/SA.h"

namespace StandardAssets {

// Runs the settings panel on top of the pause, panel and preference code. Enabling the panel holds
// the game paused and redraws the switches from Preferences, and disabling it releases the hold.
// Open and Close only ask PanelManager to change panels, so the pause follows from the panel being
// switched on or off. Restart leaves the panel up and sets restarting_, which keeps Update from
// closing it.
engine::SingletonRef<PreferencesPanel> PreferencesPanel::instance;

namespace {

// Any name other than the first three yields colour-blind mode, so pass only known names.
bool Value(std::string_view preference) {
    const PreferencesData& p = Preferences::Current();
    if (preference == "sound")
        return p.sound;
    if (preference == "music")
        return p.music;
    if (preference == "haptics")
        return p.haptics;
    return p.colorBlindMode;
}

}  // namespace

void PreferencesPanel::Awake() {
    instance = this;
}

void PreferencesPanel::OnDestroy() {
    GamePause::Release(GamePause::Reason::Settings);
    if (instance == this)
        instance = nullptr;
}

void PreferencesPanel::OnEnable() {
    GamePause::Hold(GamePause::Reason::Settings);
    // Puts away a confirmation card left open the last time the panel was shown.
    CancelRestart();
    for (const Switch* s : {&sound, &music, &haptics, &colorBlindMode}) Show(*s);
}

void PreferencesPanel::OnDisable() {
    GamePause::Release(GamePause::Reason::Settings);
}

void PreferencesPanel::Update() {
    // A result decided just before the panel opened shows after its real-time delay; it wins.
    if (!restarting_ && !SA::IsGame())
        Close();
}

void PreferencesPanel::Open() {
    if (!SA::IsGame() || PanelManager::manager == nullptr)
        return;
    PanelManager::manager->SettingsPanel();
}

void PreferencesPanel::Close() {
    PanelManager* manager = PanelManager::manager;
    if (manager == nullptr)
        return;
    // Once play has ended only the settings are hidden, because MenuPanel would also hide the
    // result panel.
    if (!SA::IsGame()) {
        manager->Activate(PanelType::settings, false);
        return;
    }
    // MenuPanel clears the settings and brings back level and coins; GamePanel then swaps the menu
    // for the game panel.
    manager->MenuPanel();
    manager->GamePanel();
}

void PreferencesPanel::Toggle(Switch& s) {
    // The new value is saved at once, and the switch is redrawn from Preferences rather than from
    // the value asked for.
    Preferences::SetByName(s.preference, Value(s.preference) ? "false" : "true", nullptr);
    Show(s);
}

void PreferencesPanel::AskRestart() {
    if (confirmRestart != nullptr)
        confirmRestart->SetActive(true);
}

void PreferencesPanel::CancelRestart() {
    if (confirmRestart != nullptr)
        confirmRestart->SetActive(false);
}

void PreferencesPanel::Restart() {
    PanelManager* manager = PanelManager::manager;
    // Nothing here clears restarting_, so a second press is ignored.
    if (manager == nullptr || restarting_)
        return;
    // A replayed level has to be requested again before the reload, or the replay would not be
    // asked for.
    if (std::optional<std::int32_t> replay = LevelProgress::Replaying())
        LevelProgress::RequestReplay(*replay);
    // The level stays paused under the panel while the screen fades out.
    restarting_ = true;
    manager->ReloadScene("restart");
}

// The image and the label are each optional.
void PreferencesPanel::Show(const Switch& s) const {
    bool on = Value(s.preference);
    if (s.image != nullptr)
        s.image->color = on ? onColor : offColor;
    if (s.label != nullptr)
        s.label->text = on ? "ON" : "OFF";
}

}  // namespace StandardAssets
