// Application-wide facts: product name, the persistent data folder, frame-rate wishes, quitting.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Application {
public:
    static const std::string& productName();
    /// The data folder: the given directory, else $XDG_DATA_HOME/shelfcrew, else
    /// ~/.local/share/shelfcrew. Created on first use.
    static std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& overrideDir);
    static void SetPersistentDataPath(std::filesystem::path path);
    static const std::filesystem::path& persistentDataPath();

    /// A wish the window backend honours; headless runs ignore it.
    static void SetTargetFrameRate(int framesPerSecond);
    static int targetFrameRate();
    static void SetVSyncCount(int count);
    static int vSyncCount();

    static void Quit();
    static bool quitRequested();
    static void ResetQuit();
};

}  // namespace engine
