// Announces a hard or very hard level with a short banner and keeps its marker visible.
#pragma once

#include <string>
#include <vector>

#include "data/Difficulties.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// The banner content for one difficulty. GetData finds it by `difficulty`, so a second entry with
// the same value is not reached.
struct DifficultyData {
    Difficulties difficulty = Difficulties::Normal;
    std::string text;
    engine::Color textColor;
    engine::Color outlineColor;
    engine::Color panelBackgroundColor;
    std::string img;
};

class DifficultyManager : public engine::Component {
public:
    static engine::SingletonRef<DifficultyManager> instance;

    engine::Image* panelBackground = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* panelDifficultyText = nullptr;
    engine::GameObject* hardObj = nullptr;
    engine::GameObject* veryhardObj = nullptr;
    // The colour the background is set to when a banner begins and fades back to at its end;
    // transparent by default.
    engine::Color panelStartColor{0, 0, 0, 0};
    std::vector<DifficultyData> difficultyDatas;

    // Reads the level that is current at the moment of the call, so that level has to be set
    // first.
    void SetDifficulty();
    static const DifficultyData* GetData(Difficulties difficulty);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Banner(const DifficultyData& data);
};
