// The application facade: the settings and the save record for the whole process, the in-play
// flag with its start and end listeners, scene switches through the fade, haptics, saving and a
// few utilities.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "data/SaveData.h"
#include "data/SettingsData.h"
#include "data/TextSettingsData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "framework/SoundType.h"

namespace engine {
class AnalyticsClient;
class GameObject;
}  // namespace engine

namespace StandardAssets {

class Initialize;

class SA : public engine::Component {
public:
    enum class HapticTypes : std::int32_t {
        Selection = 0,
        Success = 1,
        Warning = 2,
        Failure = 3,
        QuickImpact = 4,
        LightImpact = 5,
        MediumImpact = 6,
        HeavyImpact = 7,
        None = 8,
    };

    static engine::SingletonRef<SA> instance;
    static engine::SingletonRef<Initialize> Init;
    static SettingsData Settings;
    static StandardAssets::SaveData SaveData;
    /// The text style set the settings name; null when they name none or it could not be read.
    static std::shared_ptr<const StandardAssets::TextSettingsData> TextSettingsData;
    static engine::Event<> onStart;
    static engine::Event<bool> onEnd;
    /// Runs right after the save record is loaded at boot (the driver's early `set` lines).
    static std::function<void(StandardAssets::SaveData&)> afterSaveDataLoaded;

    static bool IsGame();
    static void SetIsGame(bool value);

    static void StartGame(bool openPanel);
    static void EndGame(bool win, float delay, bool forceEnd, bool openPanel);
    static void ReloadScene(int sceneIndex);
    static void LoadScene(int sceneIndex);
    /// Seconds of real time between retries of a failed save.
    static constexpr float kRetrySeconds = 10.0f;

    /// Writes the record; a failure is logged, shown on screen (a banner when saving starts to
    /// fail, a mark until a save succeeds), and retried every kRetrySeconds, at the next save
    /// point, when the window loses focus (a page hidden or left) and at quit.
    static void Save();
    /// Saves again when the last save failed; called as the program quits and as focus is lost.
    static void RetryFailedSave();
    /// True from a failed save until one succeeds.
    static bool SaveFailing();
    /// The level index in play: SaveData.level, or the level replayed from the map.
    static int GetLevel();
    /// The level shown to the player and reported: GetLevel() + 1, held at the int range's end.
    static int GetLevelNumber();
    static void PlayHaptic(HapticTypes haptic);
    /// A haptic effect plays only while true; playing one closes it until the game opens it again.
    static bool canPlayHaptic;
    /// Plays one of the game's sounds (a button, a win, a loss) through the sound manager, which
    /// sets it as it starts: the framework names nothing above it. Until then nothing plays.
    static void (*soundPlayer)(SoundType sound, float volume, float pitch, float delay);
    static void PlaySound(SoundType sound, float volume, float pitch, float delay);
    /// A routine for a component to run: waits `time` seconds of real time, then calls `action`.
    static engine::Routine Timer(float time, std::function<void()> action);
    static std::string GetHierachyPath(const engine::GameObject& object);

    /// The facade's internals: loading and boot.
    class Hide {
    public:
        static void Initialize();
        static void Load();
        static void LoadSettings();
        static void LoadSettingsData();
        static void LoadTextSettings();
        static void LoadSaveData();
        static void SetFrameRate();
        static void CheckPrivacyPolicy();
        static void ShowPrivacyPolicy();
        static std::filesystem::path savePath();
        /// Reads the settings asset and the text style set it names without keeping them: empty
        /// when both can be used, else the message naming the file and field at fault.
        static std::string CheckSettingsFiles();
        /// Set before boot (the `--dev` flag): the settings asset's build type is taken as
        /// `development` whatever it says, so the developer tools show in a release build.
        static bool developmentOverride;
    };

    /// The analytics service client of the process.
    static engine::AnalyticsClient& Analytics();

    /// Forgets the process-wide state (tests start each game from scratch).
    static void ResetForTests();

protected:
    void Awake() override;
    void Update() override;

private:
    static engine::Routine EndDelay(bool win, float delay);
    static void ShowResultPanel(bool win);
};

}  // namespace StandardAssets
