// The on-screen notice that the player's progress could not be saved: a banner over every scene
// for a few seconds, so a full or read-only storage is seen, not only logged.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace StandardAssets {

class SaveNotice : public engine::Component {
public:
    /// Seconds of real time the banner stays fully visible, then the seconds it takes to fade.
    static constexpr float kShowSeconds = 5.0f;
    static constexpr float kFadeSeconds = 0.5f;

    /// Shows the banner with `reason` (the system's, "No space left on device") under its title,
    /// building it on first use; it survives scene changes.
    static void Show(const std::string& reason);
    /// The reason as the banner words it: "The storage is full" for a full disk, the system's own
    /// words for what it cannot name.
    static std::string PlayerReason(const std::string& reason);
    /// The banner now on screen, or nullptr.
    static SaveNotice* Visible();

    engine::Text* reasonText = nullptr;
    engine::CanvasGroup* group = nullptr;

protected:
    void Update() override;

private:
    // A handle, so a world reset (tests) leaves nothing dangling.
    static engine::Ref<SaveNotice> instance_;
    float shownSeconds_ = 0;
};

}  // namespace StandardAssets
