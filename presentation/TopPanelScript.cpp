// Building the stage circles of the current level.
#include "presentation/TopPanelScript.h"

#include "board/LevelSpawnManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "presentation/UI_StageCircle.h"

void TopPanelScript::Start() {
    if (!initOnStart)
        return;
    Init();
    // One circle tells nothing; several show the way through the stages.
    if (stageCircles.size() < 2 && stagesParent != nullptr)
        stagesParent->gameObject().SetActive(false);
    // Play is on the first stage.
    if (!stageCircles.empty())
        stageCircles.front()->EnableYellow();
}

void TopPanelScript::Init() {
    const LevelScript* level = LevelSpawnManager::currentLevel;
    if (level == nullptr || stagesParent == nullptr)
        return;
    for (std::size_t i = 0; i < level->stages.size(); ++i) {
        engine::GameObject* copy = stagePref.Instantiate(stagesParent, false);
        if (copy == nullptr)
            continue;
        auto* circle = copy->GetComponent<UI_StageCircle>();
        if (circle == nullptr)
            continue;
        stageCircles.push_back(circle);
    }
    // Side by side, centred on the holder.
    constexpr float kSpacing = 64;
    float n = static_cast<float>(stageCircles.size());
    for (std::size_t i = 0; i < stageCircles.size(); ++i) {
        if (auto* rect = stageCircles[i]->gameObject().GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition({(static_cast<float>(i) - (n - 1) / 2) * kSpacing, 0});
        }
    }
    if (stageCircles.empty())
        return;
    if (stageCircles.front()->leftWhite != nullptr)
        stageCircles.front()->leftWhite->SetActive(false);
    if (stageCircles.back()->rightOutline != nullptr)
        stageCircles.back()->rightOutline->SetActive(false);
}
