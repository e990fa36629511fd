// Level label text from the save record and the settings texts.
#include "framework/GetCurrentLevel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/LevelProgress.h"
#include "framework/SA.h"

namespace StandardAssets {

void GetCurrentLevel::OnEnable() {
    if (set_)
        return;
    set_ = true;
    auto* text = gameObject().GetComponent<engine::Text>();
    if (text == nullptr)
        return;
    const auto& ui = SA::Settings.uiSettings;
    // On the win screen the win has already been counted, unless it was a replay, which counts nothing.
    bool counted = textType == TextType::levelCompleted && !LevelProgress::Replaying();
    int n = counted ? SA::GetLevel() : SA::GetLevelNumber();
    std::string label = ui.levelText + " " + std::to_string(n);
    if (textType == TextType::levelCompleted)
        label += " " + ui.levelCompletedText;
    if (textType == TextType::levelFailed)
        label += " " + ui.levelFailedText;
    text->text = label;
}

}  // namespace StandardAssets
