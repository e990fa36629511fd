// Booting and stepping the game, and the process-wide resets tests need.
#include "app/driver/GameSession.h"

#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/DataFolderLock.h"
#include "engine/physics/ColliderPicker.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "framework/AdScript.h"
#include "framework/ConnectionChecker.h"
#include "framework/EventScript.h"
#include "framework/FadeScript.h"
#include "framework/GamePause.h"
#include "framework/Initialize.h"
#include "framework/LoadScript.h"
#include "framework/PanelManager.h"
#include "framework/Preferences.h"
#include "framework/SA.h"
#include "level/GameContent.h"
#include "level/ItemScript.h"
#include "level/LevelSpawnManager.h"
#include "presentation/BorderManager.h"
#include "presentation/CoinMover.h"
#include "presentation/CoinScript.h"
#include "presentation/DifficultyManager.h"
#include "presentation/FeatureManagerScript.h"
#include "presentation/FeedbackScript.h"
#include "presentation/SA_Screenshots.h"
#include "presentation/SettingsScript.h"
#include "presentation/SoundManager.h"
#include "presentation/TutorialManager.h"
#include "presentation/UIMover.h"
#include "scenes/Scenes.h"

using StandardAssets::SA;

void GameSession::ResetProcess() {
    engine::World::Reset();
    SA::ResetForTests();
    StandardAssets::LoadScript::ResetForTests();
    StandardAssets::EventScript::eventScript = nullptr;
    StandardAssets::AdScript::adsActive = false;
    StandardAssets::AdScript::afterInter = nullptr;
    GameManager::canClick = false;
    GameManager::canPlayHaptic = false;
    ClickableObject::movingObjects.clear();
    ItemScript::movingItems.clear();
    GameContent::levelOverride.reset();
    GameContent::levelError.clear();
    LevelSpawnManager::currentLevel = nullptr;
    LevelSpawnManager::scr = nullptr;
    GameManager::instance = nullptr;
    GameManager::onSlotToBuy.Clear();
    GameManager::onHandOver.Clear();
    // The world was freed without destroy callbacks: forget every scene's managers.
    StandardAssets::PanelManager::manager = nullptr;
    StandardAssets::FadeScript::fadeScript = nullptr;
    StandardAssets::LoadFillBar::loadFillBar = nullptr;
    CoinMover::instance = nullptr;
    FeatureManagerScript::instance = nullptr;
    CoinScript::instance = nullptr;
    BorderManager::instance = nullptr;
    FeedbackScript::Instance = nullptr;
    DifficultyManager::instance = nullptr;
    TutorialManager::instance = nullptr;
    SettingsScript::instance = nullptr;
    SoundManager::scr = nullptr;
    StandardAssets::ConnectionChecker::instance = nullptr;
    SA_Screenshots::s = 0;
    SA_Screenshots::bl_exists = false;
    UIMover::flying = 0;
    engine::Application::ResetQuit();
    engine::Application::SetFocused(true);
    StandardAssets::GamePause::ResetForTests();
    StandardAssets::Preferences::ResetForTests();
}

GameSession::GameSession() = default;

GameSession::~GameSession() { engine::SceneManager::Get().RemoveListener(sceneListener_); }

std::string GameSession::Prepare(const SessionOptions& options) {
    engine::Resources::SetRoot(options.assets);
    std::string error = GameContent::Load(options.assets);
    if (!error.empty()) return error;
    error = SA::Hide::CheckSettingsFiles();
    if (!error.empty()) return error;
    if (options.levelFile) {
        error = GameContent::LoadOverride(*options.levelFile);
        if (!error.empty()) return error;
    }
    const std::filesystem::path dataFolder = engine::Application::ResolveDataFolder(options.dataDir);
    dataLock_.reset();
    engine::DataFolderLock::Result lock = engine::DataFolderLock::Acquire(dataFolder);
    if (lock.outcome == engine::DataFolderLock::Outcome::Busy) {
        return "the data folder " + dataFolder.string() +
               " is in use by another Shelf Crew; one game at a time per data folder (quit the other, or give this one "
               "its own --data-dir)";
    }
    if (lock.outcome == engine::DataFolderLock::Outcome::Unavailable) {
        // Nobody can write a folder we cannot open; play on and let each save report the failure.
        engine::Log::Warning("SA: the data folder " + dataFolder.string() + " " + lock.reason +
                             "; progress will not be saved");
    }
    if (lock.outcome == engine::DataFolderLock::Outcome::NoLocks) {
        engine::Log::Warning("SA: the data folder " + dataFolder.string() + " cannot be locked (" + lock.reason +
                             "); run one game at a time on it");
    }
    dataLock_ = std::move(lock.lock);
    engine::Application::SetPersistentDataPath(dataFolder);
    engine::Random::InitState(options.seed);
    engine::EventSystem::Install();
    engine::ColliderPicker::Install();
    scenes::RegisterScenes();
    engine::SceneManager::Get().RemoveListener(sceneListener_);
    sceneListener_ = engine::SceneManager::Get().OnSceneLoaded([this](int index) {
        ++scenesLoaded_;
        if (index == scenes::kGameScene) sceneStartTime_ = engine::Time::time();
    });
    return {};
}

void GameSession::Boot(std::function<void(StandardAssets::SaveData&)> beforeBuild) {
    SA::afterSaveDataLoaded = std::move(beforeBuild);
    engine::SceneManager::Get().LoadSceneNow(scenes::kBootScene);
}

void GameSession::Step() {
    engine::World::Get().Step(kFrameSeconds);
    if (afterFrame) afterFrame();
}

bool GameSession::Playable() {
    return engine::SceneManager::Get().activeScene() == scenes::kGameScene && GameManager::instance != nullptr &&
           GameManager::instance->started() && !StandardAssets::FadeScript::Running() &&
           !engine::SceneManager::Get().loadPending();
}

bool GameSession::RunUntilPlayable(float maxSeconds, const std::function<bool()>& pause, bool* paused) {
    if (paused != nullptr) *paused = false;
    int frames = static_cast<int>(maxSeconds / kFrameSeconds);
    for (int i = 0; i < frames; ++i) {
        if (pause && pause()) {
            if (paused != nullptr) *paused = true;
            return false;
        }
        Step();
        if (Playable()) return true;
        if (!GameContent::levelError.empty()) return false;  // no board will come
    }
    return false;
}

const std::string& GameSession::levelError() { return GameContent::levelError; }

bool GameSession::Settled() {
    if (!ClickableObject::movingObjects.empty() || !ItemScript::movingItems.empty()) return false;
    for (ClickableObject* s : GameManager::GetBottomObjects()) {
        if (s->isMoving) return false;
    }
    if (engine::Tweens::ActiveFiniteCount() > 0) return false;
    auto& scheduler = engine::Scheduler::Get();
    if (scheduler.pendingCalls() > 0 || scheduler.runningRoutines() > 0) return false;
    if (StandardAssets::FadeScript::Running() || engine::SceneManager::Get().loadPending()) return false;
    return UIMover::flying == 0;
}
