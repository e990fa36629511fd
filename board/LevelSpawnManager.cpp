// Level selection and the build of slots, stages, shelves, cells and stickmen.
#include "board/LevelSpawnManager.h"

#include <algorithm>

#include "board/BorderManager.h"
#include "board/ClickableObject.h"
#include "board/DifficultyManager.h"
#include "board/GameManager.h"
#include "board/SettingsScript.h"
#include "board/ShelfObject.h"
#include "board/SlotObject.h"
#include "data/GameContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "framework/PanelManager.h"
#include "framework/SA.h"
#include "presentation/TutorialManager.h"

using StandardAssets::SA;

engine::SingletonRef<LevelSpawnManager> LevelSpawnManager::scr;
const LevelScript* LevelSpawnManager::currentLevel = nullptr;
// A world reset (a test booting another game) forgets the level being played.
[[maybe_unused]] const bool kResetsWithWorld =
    engine::World::ResetsWith([] { LevelSpawnManager::currentLevel = nullptr; });

void LevelSpawnManager::Awake() {
    scr = this;
}

void LevelSpawnManager::OnDestroy() {
    currentLevel = nullptr;
    if (scr == this)
        scr = nullptr;
}

void LevelSpawnManager::Start() {
    SetValues();
    GetLevel();
    if (currentLevel == nullptr) {
        engine::Log::Error("SA: no level to build");
        return;
    }
    SpawnLevel();
    if (BorderManager::instance != nullptr)
        BorderManager::instance->SetBorder();
    if (TutorialManager::instance != nullptr)
        TutorialManager::instance->Init();
    if (DifficultyManager::instance != nullptr)
        DifficultyManager::instance->SetDifficulty();
    if (StandardAssets::PanelManager::manager != nullptr)
        StandardAssets::PanelManager::manager->StartGame();
    if (GameManager::instance != nullptr)
        GameManager::instance->SetCamera();
}

void LevelSpawnManager::SetValues() {
    int level = SA::GetLevel();
    levelNumber = SA::GetLevelNumber();
    lvlList.clear();
    for (int i = 1; i <= levelCount; ++i) lvlList.push_back(i);
    if (level >= static_cast<int>(lvlList.size())) {
        for (int number : tutorialLevels) {
            auto it = std::find(lvlList.begin(), lvlList.end(), number);
            if (it != lvlList.end())
                lvlList.erase(it);
        }
        looped = true;
    }
    if (looped && !lvlList.empty()) {
        loops = (level - static_cast<int>(tutorialLevels.size())) / static_cast<int>(lvlList.size());
    }
}

void LevelSpawnManager::GetLevel() {
    if (!spawn)
        return;
    const LevelScript* level = nullptr;
    if (openThis && openThisLevel != nullptr) {
        level = openThisLevel;
    } else {
        if (lvlList.empty())
            return;
        int i = SA::GetLevel();
        if (looped)
            i = engine::Mathf::AddSaturated(i, -static_cast<int>(tutorialLevels.size()));
        int count = static_cast<int>(lvlList.size());
        int index = ((i % count) + count) % count;  // a level below the tutorials must not index before 0
        levelName = lvlList[static_cast<std::size_t>(index)];
        auto result = GameContent::LoadLevel(levelName);
        if (!result.level) {
            engine::Log::Error("SA: " + result.error);
            return;
        }
        loaded_ = std::move(result.level);
        level = &*loaded_;
    }
    obj = level;
    currentLevel = level;
}

void LevelSpawnManager::SpawnLevel() {
    SettingsScript* settings = SettingsScript::instance;
    GameManager* board = GameManager::instance;
    engine::GameObject* gameField = engine::GameObject::Create("GAME FIELD");
    tr_gameField = &gameField->transform();
    engine::GameObject* slotRow = engine::GameObject::Create("SLOTS");

    int slotCount = SA::SaveData.slotCount;
    for (int i = 0; i < slotCount; ++i) {
        engine::GameObject* copy = settings->pref_slotObject.Instantiate();
        copy->transform().SetParent(&slotRow->transform(), true);
        auto* slot = copy->GetComponent<SlotObject>();
        slot->Init(i, i == slotCount - 1 ? settings->slotCost : 0);
        board->slots.push_back(slot);
    }

    for (std::size_t s = 0; s < currentLevel->stages.size(); ++s) {
        const LevelScript::StageData& stage = currentLevel->stages[s];
        int stageIndex = static_cast<int>(s);
        engine::GameObject* stageObject =
            engine::GameObject::Create("STAGE " + std::to_string(stageIndex + 1));
        stageObject->transform().SetParent(tr_gameField, true);
        stageObject->transform().SetPosition({15.0f * static_cast<float>(stageIndex), 0, 0});
        stageTransforms.push_back(&stageObject->transform());

        engine::GameObject* bottom = engine::GameObject::Create("BOTTOM FIELD");
        bottom->transform().SetParent(&stageObject->transform(), true);
        engine::GameObject* top = engine::GameObject::Create("TOP FIELD");
        top->transform().SetPosition(SettingsScript::GetTopPosition());
        top->transform().SetRotation(engine::Quaternion::Euler(settings->topRotation));
        top->transform().SetParent(&stageObject->transform(), true);

        GameManager::StageData record;
        for (const ShelfData& entry : stage.topList) {
            engine::GameObject* copy = settings->pref_shelfObject.Instantiate();
            copy->transform().SetParent(&top->transform(), true);
            auto* shelf = copy->GetComponent<ShelfObject>();
            shelf->Init(entry.coor, entry.chain, entry.hidden, entry.items, stageIndex);
            record.topObjects.push_back(shelf);
        }

        engine::GameObject* canvas = settings->pref_gridCanvas.Instantiate(&bottom->transform(), false);
        if (canvas != nullptr)
            canvas->SetActive(true);

        std::vector<ClickableData> sorted = stage.bottomList;
        std::stable_sort(sorted.begin(), sorted.end(), [](const ClickableData& a, const ClickableData& b) {
            return a.coor.y != b.coor.y ? a.coor.y < b.coor.y : a.coor.x < b.coor.x;
        });
        for (const ClickableData& entry : sorted) {
            engine::GameObject* copy = settings->pref_clickableObject.Instantiate();
            copy->transform().SetParent(&bottom->transform(), true);
            auto* stickman = copy->GetComponent<ClickableObject>();
            stickman->Init(entry.color, entry.coor, entry.hidden, entry.ice, entry.chain, stageIndex);
            record.bottomObjects.push_back(stickman);

            if (canvas != nullptr) {
                engine::GameObject* cell = settings->pref_gridObject.Instantiate(&canvas->transform(), false);
                if (cell != nullptr) {
                    cell->SetActive(true);
                    cell->transform().SetPosition(
                        SettingsScript::GetBottomPos(
                            {static_cast<float>(entry.coor.x), static_cast<float>(entry.coor.y)},
                            stageIndex) +
                        engine::Vector3{0, 0.025f, 0.25f});
                }
            }
        }
        board->stageDatas.push_back(std::move(record));

        std::vector<ClickableObject*> chained;
        for (ClickableObject* c : board->stageDatas.back().bottomObjects) {
            if (c->isChained != ChainDirection::NONE)
                chained.push_back(c);
        }
        for (ClickableObject* c : chained) c->SetChains();
    }
}
