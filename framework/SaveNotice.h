// The on-screen notice that the player's progress could not be saved: a banner over every scene
// for a few seconds when saving starts to fail, and a small "NOT SAVED" mark that stays for as
// long as saving fails, so a full or read-only storage is seen, not only logged.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace StandardAssets {

class SaveNotice : public engine::Component {
public:
    /// Seconds of real time the banner stays fully visible, then the seconds it takes to fade.
    static constexpr float kShowSeconds = 5.0f;
    static constexpr float kFadeSeconds = 0.5f;

    /// Shows the banner with `reason` (the system's, "No space left on device") under its title,
    /// then the mark once the banner has gone, building them on first use; they survive scene
    /// changes.
    static void Show(const std::string& reason);
    /// Shows the mark while saving fails and hides it (and the banner) once a save succeeds.
    static void SetFailing(bool failing);
    /// The reason as the banner words it: "The storage is full" for a full disk, the system's own
    /// words for what it cannot name.
    static std::string PlayerReason(const std::string& reason);
    /// The notice when its banner is on screen, or nullptr.
    static SaveNotice* Visible();
    /// Whether the "NOT SAVED" mark is on screen (not while the banner is).
    static bool MarkVisible();

    engine::Text* reasonText = nullptr;
    /// The banner's group, faded on its own; the mark stays.
    engine::CanvasGroup* group = nullptr;
    engine::GameObject* banner = nullptr;
    engine::GameObject* mark = nullptr;

protected:
    void Update() override;

private:
    static SaveNotice* Get();
    // A handle, so a world reset (tests) leaves nothing dangling.
    static engine::Ref<SaveNotice> instance_;
    float shownSeconds_ = 0;
    bool failing_ = false;
};

}  // namespace StandardAssets
