// Application-wide facts: product name, the persistent data folder, frame-rate wishes, quitting.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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

    /// Whether the window has the player's attention (focused and not minimised; in a browser,
    /// the page visible). The backend reports changes; headless runs stay focused unless told.
    static bool isFocused();
    static void SetFocused(bool focused);
    /// Called on every change of isFocused, with the new value. Returns an id for RemoveFocusListener.
    static std::uint64_t AddFocusListener(std::function<void(bool)> listener);
    static void RemoveFocusListener(std::uint64_t id);

    static void Quit();
    static bool quitRequested();
    static void ResetQuit();
};

}  // namespace engine
