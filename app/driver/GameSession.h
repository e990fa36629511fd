// One run of the game from boot: loads the content, wires the engine's input routing, boots
// scene 0 and runs frames until the game scene is ready for its first tap. The program, the
// driver and the tests all start the game through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class DataFolderLock;
}

namespace StandardAssets {
struct SaveData;
}

struct SessionOptions {
    std::filesystem::path assets = "assets";
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> levelFile;
    std::uint64_t seed = 1;
    /// The development build: the developer tools show whatever the settings asset's build type.
    bool developmentBuild = false;
};

class GameSession {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Resets every process-wide piece of state, so tests can boot several games in one process.
    static void ResetProcess();

    /// Loads and checks the content, takes the data folder for this session's life and sets up
    /// the engine. Empty on success, else the message naming the file at fault, or saying that
    /// another game uses the data folder.
    std::string Prepare(const SessionOptions& options);
    /// Loads the boot scene; `beforeBuild` edits the save record right after it is loaded.
    void Boot(std::function<void(StandardAssets::SaveData&)> beforeBuild = nullptr);
    /// Runs frames until the game scene has started and its opening fade has ended. False after
    /// `maxSeconds` of game time without that, or as soon as the level to play could not be read.
    /// `pause`, when set, is asked before each frame: true stops the run there, with `*paused` set.
    bool RunUntilPlayable(float maxSeconds = 30, const std::function<bool()>& pause = nullptr,
                          bool* paused = nullptr);
    /// Why the last level to play could not be read ("FILE: what"); empty when it could.
    static const std::string& levelError();
    /// One frame of 1/60 s; `afterFrame` (the window's drawing) runs after it when set.
    void Step();
    /// True while the game scene is loaded, its level built and no fade runs.
    static bool Playable();
    /// Nothing in motion or pending: no walk, flight, finite tween, delayed call, routine, fade,
    /// coin flight or scene load.
    static bool Settled();

    std::function<void()> afterFrame;
    /// Game time when the current game scene was loaded.
    double sceneStartTime() const { return sceneStartTime_; }
    std::int64_t scenesLoaded() const { return scenesLoaded_; }

private:
    std::unique_ptr<engine::DataFolderLock> dataLock_;
    double sceneStartTime_ = 0;
    std::int64_t scenesLoaded_ = 0;
    std::uint64_t sceneListener_ = 0;
};
