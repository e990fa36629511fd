// Turns the level to play into a board: selects the level from the progression, builds slots,
// stages, shelves, grid cells and stickmen, hands them to the board, then runs the start
// sequence (border, tutorial, difficulty, game start, camera).
#pragma once

#include <optional>
#include <vector>

#include "data/LevelScript.h"
#include "engine/core/Component.h"
#include "rules/BoardModel.h"

namespace engine {
class Transform;
}

class LevelSpawnManager : public engine::Component {
public:
    static engine::SingletonRef<LevelSpawnManager> scr;
    static const LevelScript* currentLevel;

    int levelCount = 1;
    std::vector<int> tutorialLevels;
    bool openThis = false;
    const LevelScript* openThisLevel = nullptr;
    bool spawn = true;
    std::vector<int> lvlList;
    bool looped = false;
    int levelNumber = 0;
    int levelName = 0;
    int loops = 0;
    const LevelScript* obj = nullptr;
    engine::Transform* tr_gameField = nullptr;
    std::vector<engine::Transform*> stageTransforms;

    void SetValues();
    void GetLevel();
    /// The rules the board is played by: the tuning values, the save record's switches and the level.
    static ModelRules Rules();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SpawnLevel();
    std::optional<LevelScript> loaded_;
};
