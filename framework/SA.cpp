// The facade's game flow (start, end, reload), haptics with their gate, saving and utilities.
#include "framework/SA.h"

#include <optional>
#include <vector>

#include "data/SaveFile.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/AnalyticsClient.h"
#include "engine/device/Haptics.h"
#include "engine/device/PersistentStorage.h"
#include "engine/math/Mathf.h"
#include "framework/EventScript.h"
#include "framework/FadeScript.h"
#include "framework/GamePause.h"
#include "framework/LevelProgress.h"
#include "framework/PanelManager.h"
#include "framework/Preferences.h"
#include "framework/SaveNotice.h"

namespace StandardAssets {

// Keeps the settings, the save record and the in-play flag in statics, while the SA component
// itself carries the delayed result panel and the timed save retry. Boot goes through Hide::Load,
// which must take the settings first, since the text styles and the save record are read as those
// settings say. A round runs from StartGame to EndGame, which pays out a first win and calls Save.
// A failed Save sets a flag, and Update and the focus listener then save again until an attempt
// succeeds.
engine::SingletonRef<SA> SA::instance;
engine::SingletonRef<Initialize> SA::Init;
SettingsData SA::Settings;
bool SA::Hide::developmentOverride = false;
SaveData SA::SaveData;
std::shared_ptr<const TextSettingsData> SA::TextSettingsData;
engine::Event<> SA::onStart;
engine::Event<bool> SA::onEnd;
std::function<void(SaveData&)> SA::afterSaveDataLoaded;
bool SA::canPlayHaptic = false;
void (*SA::soundPlayer)(SoundType, float, float, float) = nullptr;

namespace {
bool isGame = false;
bool saveFailing = false;
float retrySeconds = 0;
}  // namespace

bool SA::IsGame() {
    return isGame;
}
void SA::SetIsGame(bool value) {
    isGame = value;
}

void SA::Awake() {
    instance = this;
}

namespace {
// The start-up check reads the very files the boot then loads: the boot takes what it read.
struct CheckedSettings {
    // An empty path means the settings have already been taken; the styles may still be waiting
    // for LoadTextSettings.
    std::filesystem::path settingsPath;
    SettingsData::LoadResult settings;
    std::filesystem::path stylesPath;
    std::filesystem::path fontsDir;
    std::optional<StandardAssets::TextSettingsData::LoadResult> styles;
};

std::optional<CheckedSettings>& Checked() {
    static std::optional<CheckedSettings> checked;
    return checked;
}

std::filesystem::path FontsDir() {
    return engine::Resources::root() / "fonts";
}
}  // namespace

[[maybe_unused]] const bool kResetsWithWorld = engine::World::ResetsWith(&SA::ResetForTests);

void SA::ResetForTests() {
    instance = nullptr;
    Init = nullptr;
    Settings = {};
    Hide::developmentOverride = false;
    SaveData = {};
    TextSettingsData = nullptr;
    // Otherwise the next boot could take settings read for the previous game instead of reading
    // the files.
    Checked().reset();
    onStart.Clear();
    onEnd.Clear();
    afterSaveDataLoaded = nullptr;
    isGame = false;
    saveFailing = false;
    retrySeconds = 0;
}

void SA::StartGame(bool openPanel) {
    if (isGame)
        return;
    // Set before the listeners run, so they see IsGame() true and a nested StartGame returns at
    // once.
    isGame = true;
    onStart.Invoke();
    if (openPanel && PanelManager::manager != nullptr) {
        PanelManager::manager->Activate(PanelType::menu, false);
        PanelManager::manager->Activate(PanelType::game, true);
    }
}

void SA::EndGame(bool win, float delay, bool forceEnd, bool openPanel) {
    // With forceEnd the whole end runs even when no round is in play, a win's level and coins
    // included.
    if (!isGame && !forceEnd)
        return;
    // Cleared first, so an onEnd listener that calls EndGame again without forceEnd does nothing.
    // Listeners also run before the reward and still see the old SaveData.level.
    isGame = false;
    onEnd.Invoke(win);
    if (win && LevelProgress::Replaying()) {
        // A level won before: the reward and the progress were given the first time.
        PlaySound(SoundType::win, 1, 1, 0);
    } else if (win) {
        PlaySound(SoundType::win, 1, 1, 0);
        // Must come before the level is raised, because GetLevelNumber() is computed from it. With
        // SaveData.level at 4, level 5 is marked as won and 5 is then stored as the next index.
        LevelProgress::MarkWon(GetLevelNumber());
        SaveData.level = engine::Mathf::AddSaturated(SaveData.level, 1);
        SaveData.coins = engine::Mathf::AddSaturated(SaveData.coins, 5);
        Save();
    } else {
        PlaySound(SoundType::fail, 1, 1, 0);
    }
    if (!openPanel)
        return;
    if (delay == 0.0f) {
        ShowResultPanel(win);
        return;
    }
    if (instance != nullptr) {
        engine::StartRoutine(instance, EndDelay(win, delay));
    } else {
        engine::Log::Warning("SA: no facade component to delay the result panel; showing it now");
        ShowResultPanel(win);
    }
}

void SA::ShowResultPanel(bool win) {
    // The manager current when the delay ends: the scene may have changed meanwhile.
    if (PanelManager::manager == nullptr)
        return;
    if (win) {
        PanelManager::manager->WinPanel();
    } else {
        PanelManager::manager->LosePanel();
    }
}

engine::Routine SA::EndDelay(bool win, float delay) {
    co_await engine::WaitForSecondsRealtime{delay};
    ShowResultPanel(win);
}

void SA::ReloadScene(int sceneIndex) {
    // The index is captured by value because the fade may run the callback after this method has
    // returned.
    FadeScript::StartFade(true, [sceneIndex] {
        EventScript::NextScene();
        LoadScene(sceneIndex);
    });
}

void SA::LoadScene(int sceneIndex) {
    engine::SceneManager::Get().LoadScene(sceneIndex);
}

void SA::Save() {
    // Every save writes the whole record, so any later attempt retries a failed one. The player
    // sees the banner when saving starts to fail and the mark until a save succeeds; the log
    // has every attempt.
    retrySeconds = 0;
    std::string error = SaveFile::Save(Hide::savePath(), SaveData, Settings.loadSettings.loadSaveData);
    if (error.empty()) {
        engine::PersistentStorage::Flush();
        if (saveFailing) {
            saveFailing = false;
            SaveNotice::SetFailing(false);
            engine::Log::Info("SA: saved to " + Hide::savePath().string() + " again");
        }
        return;
    }
    engine::Log::Warning(error);
    // Only the first failure in a row raises the banner; retries that fail as well are just
    // logged, so it does not come back every ten seconds.
    if (!saveFailing) {
        saveFailing = true;
        // Keeps what follows the last colon and space, the innermost cause: "SA: a: b" gives "b".
        // A message without that separator is shown whole.
        const std::size_t colon = error.rfind(": ");
        SaveNotice::Show(colon == std::string::npos ? error : error.substr(colon + 2));
    }
}

void SA::RetryFailedSave() {
    if (saveFailing)
        Save();
}

void SA::Update() {
    // Real time, so a paused game retries too.
    if (!saveFailing)
        return;
    retrySeconds += engine::Time::unscaledDeltaTime();
    // Save sets the count back to 0 before it writes, so another failure waits the full
    // kRetrySeconds again.
    if (retrySeconds >= kRetrySeconds)
        Save();
}

bool SA::SaveFailing() {
    return saveFailing;
}

int SA::GetLevel() {
    return LevelProgress::Replaying().value_or(SaveData.level);
}

int SA::GetLevelNumber() {
    return engine::Mathf::AddSaturated(GetLevel(), 1);
}

void SA::PlaySound(SoundType sound, float volume, float pitch, float delay) {
    if (soundPlayer != nullptr)
        soundPlayer(sound, volume, pitch, delay);
}

engine::AnalyticsClient& SA::Analytics() {
    static engine::AnalyticsClient client;
    return client;
}

void SA::PlayHaptic(HapticTypes haptic) {
    if (!canPlayHaptic)
        return;
    // Closed before the effect is chosen, so each call that passes the gate uses it up, None
    // included. Of several effects asked for in a row, only the first plays until the gate is
    // opened again.
    canPlayHaptic = false;
    using engine::HapticPattern;
    using engine::Haptics;
    switch (haptic) {
        case HapticTypes::Selection:
            Haptics::Vibrate(Haptics::kLightDurationSeconds, Haptics::kLightStrength, "Selection");
            break;
        case HapticTypes::Success:
            Haptics::Play(HapticPattern::Success);
            break;
        case HapticTypes::Warning:
            Haptics::Play(HapticPattern::Warning);
            break;
        case HapticTypes::Failure:
            Haptics::Play(HapticPattern::Failure);
            break;
        case HapticTypes::QuickImpact:
            Haptics::Vibrate(Haptics::kLightDurationSeconds, Haptics::kMediumStrength, "QuickImpact");
            break;
        case HapticTypes::LightImpact:
            Haptics::Play(HapticPattern::LightImpact);
            break;
        case HapticTypes::MediumImpact:
            Haptics::Play(HapticPattern::MediumImpact);
            break;
        case HapticTypes::HeavyImpact:
            Haptics::Play(HapticPattern::HeavyImpact);
            break;
        case HapticTypes::None:
            break;
    }
}

engine::Routine SA::Timer(float time, std::function<void()> action) {
    // The parameters live in the routine's own frame, so action outlasts the caller during the
    // wait.
    co_await engine::WaitForSecondsRealtime{time};
    if (action)
        action();
}

std::string SA::GetHierachyPath(const engine::GameObject& object) {
    std::vector<const engine::Transform*> chain;
    // Collected from the object up to its root, then joined in reverse: a button in a panel in a
    // canvas gives canvas/panel/button.
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) chain.push_back(t);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty())
            path += "/";
        path += (*it)->gameObject().name();
    }
    return path;
}

std::filesystem::path SA::Hide::savePath() {
    return engine::Application::persistentDataPath() / std::string(SaveFile::kFileName);
}

void SA::Hide::Load() {
    LoadSettings();
    // Before the save record: the early driver lines that run after it may change preferences.
    Preferences::LoadFromDataFolder();
    LevelProgress::LoadFromDataFolder();
    LoadSaveData();
    GamePause::WatchFocus();
    // A window losing focus or a page being hidden or left may be the last chance to save.
    static bool retryOnFocusLoss = false;
    // The flag outlives this call, so a second Load in the same process does not add a second
    // listener.
    if (!retryOnFocusLoss) {
        retryOnFocusLoss = true;
        engine::Application::AddFocusListener([](bool focused) {
            if (!focused)
                RetryFailedSave();
        });
    }
}

void SA::Hide::LoadSettings() {
    LoadSettingsData();
    LoadTextSettings();
}

void SA::Hide::LoadSettingsData() {
    const std::filesystem::path path = engine::Resources::PathOf("SettingsData");
    std::optional<CheckedSettings>& checked = Checked();
    SettingsData::LoadResult result;
    // Takes the result of CheckSettingsFiles when it was read from the same path. Clearing the
    // path afterwards makes a second load read the file again instead of using the moved-from
    // value.
    if (checked && checked->settingsPath == path) {
        result = std::move(checked->settings);
        checked->settingsPath.clear();
    } else {
        result = SettingsData::LoadFromFile(path);
    }
    if (!result.error.empty())
        engine::Log::Error(result.error);
    // Assigned even after an error, which is only logged: Settings then holds whatever the result
    // carries.
    Settings = result.settings;
    // Comes after the assignment, which would otherwise overwrite the forced build type.
    if (developmentOverride)
        Settings.releaseSettings.buildType = BuildType::development;
}

void SA::Hide::LoadTextSettings() {
    TextSettingsData = nullptr;
    std::optional<CheckedSettings> checked = std::move(Checked());
    // Moving from an optional leaves it engaged, so it has to be emptied here; a checked result
    // serves one load at most.
    Checked().reset();
    const std::string& name = Settings.uiSettings.textStyles;
    if (name.empty())
        return;
    const std::filesystem::path path = engine::Resources::PathOf(name);
    const std::filesystem::path fonts = FontsDir();
    // The checked styles are used only if both the style file and the fonts folder match;
    // otherwise they are read now. The type is qualified because the bare name means SA's static
    // member here.
    auto loaded = checked && checked->styles && checked->stylesPath == path && checked->fontsDir == fonts
                      ? std::move(*checked->styles)
                      : StandardAssets::TextSettingsData::LoadFromFile(path, fonts);
    if (!loaded.styles) {
        engine::Log::Error(loaded.error);
        return;
    }
    TextSettingsData = std::make_shared<const StandardAssets::TextSettingsData>(std::move(*loaded.styles));
}

std::string SA::Hide::CheckSettingsFiles() {
    CheckedSettings checked;
    checked.settingsPath = engine::Resources::PathOf("SettingsData");
    checked.settings = SettingsData::LoadFromFile(checked.settingsPath);
    // An earlier result is dropped before either check can return, so a failed check leaves
    // nothing for the boot to take.
    Checked().reset();
    if (!checked.settings.error.empty())
        return checked.settings.error;
    const std::string& name = checked.settings.settings.uiSettings.textStyles;
    if (!name.empty()) {
        checked.stylesPath = engine::Resources::PathOf(name);
        checked.fontsDir = FontsDir();
        checked.styles = StandardAssets::TextSettingsData::LoadFromFile(checked.stylesPath, checked.fontsDir);
        if (!checked.styles->error.empty())
            return checked.styles->error;
    }
    // Kept only when no error was found. The reference name points into checked, so it must not be
    // read after this move.
    Checked() = std::move(checked);
    return {};
}

void SA::Hide::LoadSaveData() {
    auto result = SaveFile::LoadSaveData(savePath(), Settings.loadSettings.loadSaveData);
    for (const std::string& warning : result.warnings) engine::Log::Warning(warning);
    if (!result.warnings.empty())
        engine::PersistentStorage::Flush();  // a damaged file may have been set aside
    SaveData = result.data;
    // The hook gets the live record by reference, so its changes are in play at once; nothing is
    // written to disk here.
    if (afterSaveDataLoaded)
        afterSaveDataLoaded(SaveData);
}

void SA::Hide::SetFrameRate() {
    engine::Application::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(60);
}

}  // namespace StandardAssets
