// Booting and stepping the game, and the process-wide resets tests need.
#include "app/driver/GameSession.h"

#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/ItemScript.h"
#include "data/GameContent.h"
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
#include "framework/FadeScript.h"
#include "framework/SA.h"
#include "presentation/UIMover.h"
#include "scenes/Scenes.h"

using StandardAssets::SA;

namespace {
// The board's own process-wide flags and motion lists, until the rules core holds them.
[[maybe_unused]] const bool kBoardResetsWithWorld = engine::World::ResetsWith([] {
    // These statics outlive a scene, and a stale entry left in either motion list would hold
    // Settled() at false in the next session of the same process.
    GameManager::canClick = false;
    GameManager::canPlayHaptic = false;
    ClickableObject::movingObjects.clear();
    ItemScript::movingItems.clear();
});
}  // namespace

// Each module registers its own reset beside its state (World::ResetsWith), and managers' static
// accessors read as null once the world has freed their components.
void GameSession::ResetProcess() {
    engine::World::ResetProcess();
}

GameSession::GameSession() = default;

GameSession::~GameSession() {
    // The listener registered in Prepare captures this, so it has to be gone before the session's
    // memory is.
    engine::SceneManager::Get().RemoveListener(sceneListener_);
}

// Checks the content first and returns its message before the data folder is locked, the generator
// seeded or the listener registered, so a failed content check leaves those untouched. The
// resource root and the development override are set even then.
std::string GameSession::Prepare(const SessionOptions& options) {
    engine::Resources::SetRoot(options.assets);
    SA::Hide::developmentOverride = options.developmentBuild;
    std::string error = GameContent::Load(options.assets);
    if (!error.empty())
        return error;
    error = SA::Hide::CheckSettingsFiles();
    if (!error.empty())
        return error;
    if (options.levelFile) {
        error = GameContent::LoadOverride(*options.levelFile);
        if (!error.empty())
            return error;
    }
    const std::filesystem::path dataFolder = engine::Application::ResolveDataFolder(options.dataDir);
    // Drops the lock of an earlier Prepare before asking again, so that a session prepared twice
    // does not compete with itself for the same folder.
    dataLock_.reset();
    engine::DataFolderLock::Result lock = engine::DataFolderLock::Acquire(dataFolder);
    // Busy is the one outcome that stops the session. The two below it warn and go on.
    if (lock.outcome == engine::DataFolderLock::Outcome::Busy) {
        return "the data folder " + dataFolder.string() +
               " is in use by another Shelf Crew; one game at a time per data folder (quit the other, or "
               "give this one "
               "its own --data-dir)";
    }
    if (lock.outcome == engine::DataFolderLock::Outcome::Unavailable) {
        // Nobody can write a folder we cannot open; play on and let each save report the failure.
        engine::Log::Warning("SA: the data folder " + dataFolder.string() + " " + lock.reason +
                             "; progress will not be saved");
    }
    if (lock.outcome == engine::DataFolderLock::Outcome::NoLocks) {
        engine::Log::Warning("SA: the data folder " + dataFolder.string() + " cannot be locked (" +
                             lock.reason + "); run one game at a time on it");
    }
    // Held in a member so the lock lasts until the session is destroyed or prepared again.
    dataLock_ = std::move(lock.lock);
    engine::Application::SetPersistentDataPath(dataFolder);
    engine::Random::InitState(options.seed);
    engine::EventSystem::Install();
    engine::ColliderPicker::Install();
    scenes::RegisterScenes();
    // A repeated Prepare would otherwise leave two listeners, and scenesLoaded_ would rise by two
    // for one load.
    engine::SceneManager::Get().RemoveListener(sceneListener_);
    sceneListener_ = engine::SceneManager::Get().OnSceneLoaded([this](int index) {
        ++scenesLoaded_;
        // Other scenes count as loads but leave the start time alone, so reported time runs on
        // from the latest game scene.
        if (index == scenes::kGameScene)
            sceneStartTime_ = engine::Time::time();
    });
    return {};
}

void GameSession::Boot(std::function<void(StandardAssets::SaveData&)> beforeBuild) {
    // Set before the boot scene loads, or the hook would come too late to edit the save record.
    // Passing nothing clears the hook of an earlier Boot.
    SA::afterSaveDataLoaded = std::move(beforeBuild);
    engine::SceneManager::Get().LoadSceneNow(scenes::kBootScene);
}

void GameSession::Step() {
    // The step is the same 1/60 s whatever the wall clock says, so frame counts and game time stay
    // in proportion.
    engine::World::Get().Step(kFrameSeconds);
    if (afterFrame)
        afterFrame();
}

bool GameSession::Playable() {
    // The null test has to precede started(). A pending load also counts as not playable, because
    // the present board is about to be replaced.
    return engine::SceneManager::Get().activeScene() == scenes::kGameScene &&
           GameManager::instance != nullptr && GameManager::instance->started() &&
           !StandardAssets::FadeScript::Running() && !engine::SceneManager::Get().loadPending();
}

bool GameSession::RunUntilPlayable(float maxSeconds, const std::function<bool()>& pause, bool* paused) {
    if (paused != nullptr)
        *paused = false;
    // The fraction is cut off: 0.01 s gives 0 frames, and the call returns false without asking
    // pause or stepping.
    int frames = static_cast<int>(maxSeconds / kFrameSeconds);
    for (int i = 0; i < frames; ++i) {
        if (pause && pause()) {
            if (paused != nullptr)
                *paused = true;
            return false;
        }
        // The frame runs before the check, so a session that is already playable still advances by
        // one frame.
        Step();
        if (Playable())
            return true;
        if (!GameContent::levelError.empty())
            return false;  // no board will come
    }
    return false;
}

const std::string& GameSession::levelError() {
    return GameContent::levelError;
}

bool GameSession::Settled() {
    if (!ClickableObject::movingObjects.empty() || !ItemScript::movingItems.empty())
        return false;
    // The flag is read beside the shared list, so either sign of motion is enough to answer false.
    for (ClickableObject* s : GameManager::GetBottomObjects()) {
        if (s->isMoving)
            return false;
    }
    // Tweens that loop without end are left out, since one of them would keep this from turning
    // true.
    if (engine::Tweens::ActiveFiniteCount() > 0)
        return false;
    auto& scheduler = engine::Scheduler::Get();
    if (scheduler.pendingCalls() > 0 || scheduler.runningRoutines() > 0)
        return false;
    if (StandardAssets::FadeScript::Running() || engine::SceneManager::Get().loadPending())
        return false;
    return UIMover::flying == 0;
}
