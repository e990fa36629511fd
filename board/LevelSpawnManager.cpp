// Level selection and the build of slots, stages, shelves, cells and stickmen.
#include "board/LevelSpawnManager.h"

#include <algorithm>

#include "board/BoardBuilder.h"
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
#include "rules/BoardEvents.h"

using StandardAssets::SA;

// Picks the level to play from the player's progress and builds its scene. Start works out the
// list of playable levels, loads one into `currentLevel`, builds slots and stages from the rules
// core's starting state, and then announces the board and starts the game. The order matters: the
// selection reads the list and the loop flag, the build and the layout formulas read
// `currentLevel`, and the later steps expect the pieces to stand. Stage 0 alone is handed to the
// board as its kept state.
engine::SingletonRef<LevelSpawnManager> LevelSpawnManager::scr;
const LevelScript* LevelSpawnManager::currentLevel = nullptr;
// A world reset (a test booting another game) forgets the level being played.
[[maybe_unused]] const bool kResetsWithWorld =
    engine::World::ResetsWith([] { LevelSpawnManager::currentLevel = nullptr; });

void LevelSpawnManager::Awake() {
    scr = this;
}

// `currentLevel` may point into this object's own `loaded_`, so it is cleared before that storage
// goes. `scr` is cleared only if no newer instance has taken it over.
void LevelSpawnManager::OnDestroy() {
    currentLevel = nullptr;
    if (scr == this)
        scr = nullptr;
}

void LevelSpawnManager::Start() {
    SetValues();
    GetLevel();
    // Reached when spawning is switched off, the level list is empty or the level failed to load;
    // none of the later start steps run then.
    if (currentLevel == nullptr) {
        engine::Log::Error("SA: no level to build");
        return;
    }
    SpawnLevel();
    if (BorderManager::instance != nullptr)
        BorderManager::instance->SetBorder();
    // The lessons the board calls for are shown here, by those who listen.
    GameManager::Emit({.kind = BoardEventKind::LevelBuilt});
    if (DifficultyManager::instance != nullptr)
        DifficultyManager::instance->SetDifficulty();
    if (StandardAssets::PanelManager::manager != nullptr)
        StandardAssets::PanelManager::manager->StartGame();
    if (GameManager::instance != nullptr)
        GameManager::instance->SetCamera();
}

// Builds the level numbers 1 to `levelCount` and, once the player has passed them all, drops the
// tutorials for the repeats. With 10 levels and tutorials 1 and 2, progress 9 still plays level
// 10; progress 10 leaves the 8 levels 3 to 10, and `loops` is (10 - 2) / 8 = 1.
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
    // The list is empty when every level is a tutorial, and the division needs at least one entry.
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
        // Shifts progress by the dropped tutorials so the repeats start at the shortened list's
        // first entry: progress 10 with 2 tutorials gives index 0, level 3.
        if (looped)
            i = engine::Mathf::AddSaturated(i, -static_cast<int>(tutorialLevels.size()));
        int count = static_cast<int>(lvlList.size());
        // For example -1 with 8 levels gives -1, then 7 after adding the count, and the last
        // remainder keeps 7.
        int index = ((i % count) + count) % count;  // a level below the tutorials must not index before 0
        levelName = lvlList[static_cast<std::size_t>(index)];
        auto result = GameContent::LoadLevel(levelName);
        if (!result.level) {
            engine::Log::Error("SA: " + result.error);
            return;
        }
        // The member keeps the level alive, since `obj` and `currentLevel` are plain pointers into
        // it. Loading again replaces what they point at.
        loaded_ = std::move(result.level);
        level = &*loaded_;
    }
    obj = level;
    currentLevel = level;
}

ModelRules LevelSpawnManager::Rules() {
    ModelRules rules;
    // Copies only the tuning part of the settings; without a settings object the default tuning
    // stands. The vertical gap below is computed from this tuning, so it has to come after.
    if (SettingsScript::instance != nullptr)
        rules.tuning = static_cast<const BoardTuning&>(*SettingsScript::instance);
    rules.topVerticalGap = rules.tuning.TopVerticalGap(SA::SaveData.shelfSize);
    rules.slotCount = SA::SaveData.slotCount;
    rules.shelfGlass = SA::SaveData.shelfGlass;
    rules.directlyToSlot = SA::SaveData.directlyToSlot;
    rules.levelIndex = SA::GetLevel();
    return rules;
}

void LevelSpawnManager::SpawnLevel() {
    SettingsScript* settings = SettingsScript::instance;
    GameManager* board = GameManager::instance;
    engine::GameObject* gameField = engine::GameObject::Create("GAME FIELD");
    tr_gameField = &gameField->transform();
    engine::GameObject* slotRow = engine::GameObject::Create("SLOTS");

    // Every stage starts as the rules core sets it up; the slot row is the played stage's.
    const ModelRules rules = Rules();
    const int coins = SA::SaveData.coins;
    const BoardState slotsAtStart = BoardBlueprint::AtStart(*currentLevel, 0, rules, coins).state;
    for (std::size_t i = 0; i < slotsAtStart.slots.size(); ++i) {
        engine::GameObject* copy = settings->pref_slotObject.Instantiate();
        copy->transform().SetParent(&slotRow->transform(), true);
        auto* slot = copy->GetComponent<SlotObject>();
        slot->Init(static_cast<int>(i), slotsAtStart.slots[i].cost);
        board->slots.push_back(slot);
    }

    for (std::size_t s = 0; s < currentLevel->stages.size(); ++s) {
        const LevelScript::StageData& stage = currentLevel->stages[s];
        int stageIndex = static_cast<int>(s);
        const BoardBlueprint start = BoardBlueprint::AtStart(*currentLevel, stageIndex, rules, coins);
        engine::GameObject* stageObject =
            engine::GameObject::Create("STAGE " + std::to_string(stageIndex + 1));
        stageObject->transform().SetParent(tr_gameField, true);
        // Stages stand 15 units apart along x, the third at 30. The shelf layout formula adds the
        // same 15 per stage itself, so the two have to change together.
        stageObject->transform().SetPosition({15.0f * static_cast<float>(stageIndex), 0, 0});
        stageTransforms.push_back(&stageObject->transform());

        engine::GameObject* bottom = engine::GameObject::Create("BOTTOM FIELD");
        bottom->transform().SetParent(&stageObject->transform(), true);
        engine::GameObject* top = engine::GameObject::Create("TOP FIELD");
        // Placed before it is parented, and the parenting keeps the world pose, so the stage's x
        // offset is not added to the shelf field. GetTopPos brings that offset in for each shelf.
        top->transform().SetPosition(SettingsScript::GetTopPosition());
        top->transform().SetRotation(engine::Quaternion::Euler(settings->topRotation));
        top->transform().SetParent(&stageObject->transform(), true);

        GameManager::StageData record;
        // The played stage's decisions read its state from the moment its pieces are made.
        if (stageIndex == 0)
            board->Own(start.state);
        record.topObjects = BoardBuilder::BuildShelves(start, stage, stageIndex, &top->transform());

        engine::GameObject* canvas = settings->pref_gridCanvas.Instantiate(&bottom->transform(), false);
        if (canvas != nullptr)
            canvas->SetActive(true);
        // Lays the grid tile under one stickman's cell, slightly raised and shifted in z. A
        // missing canvas or tile template leaves the tile out and the build goes on.
        auto cell = [&](const ModelStickman& m) {
            if (canvas == nullptr)
                return;
            engine::GameObject* made = settings->pref_gridObject.Instantiate(&canvas->transform(), false);
            if (made == nullptr)
                return;
            made->SetActive(true);
            made->transform().SetPosition(
                SettingsScript::GetBottomPos({static_cast<float>(m.x), static_cast<float>(m.y)}, stageIndex) +
                engine::Vector3{0, 0.025f, 0.25f});
        };
        // Receives the piece for each stickman entry of the rules state, null where none was
        // built, whereas `bottomObjects` holds the stage's standing pieces.
        std::vector<ClickableObject*> made;
        record.bottomObjects = BoardBuilder::BuildStickmen(start, stage, stageIndex, &bottom->transform(),
                                                           board->slots, cell, &made);
        // Must come before the record is moved away below. The shelves are copied here because
        // both the board and the stage record keep a list of them.
        if (stageIndex == 0)
            board->Tie(std::move(made), record.topObjects);
        board->stageDatas.push_back(std::move(record));
    }
}
