// Application settings shared by the backends.
#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/Event.h"

namespace engine {

namespace {
// Keeps process-wide settings in file-local variables that the static methods read and write
// without a lock. Choosing the data folder and adopting it are separate steps: ResolveDataFolder
// only computes a path, and SetPersistentDataPath stores it and creates the folder. Focus changes
// are pushed to listeners, while the frame-rate, vsync and quit values just wait to be polled.
std::filesystem::path dataPath = "shelfcrew-data";
int frameRate = -1;
int vsync = 1;
bool quit = false;
bool focused = true;

// A function-local static is built on the first call, so code that registers during static
// initialisation still finds it ready.
Event<bool>& FocusListeners() {
    static Event<bool> listeners;
    return listeners;
}
}  // namespace

const std::string& Application::productName() {
    static const std::string name = "ShelfCrew";
    return name;
}

std::filesystem::path Application::ResolveDataFolder(
    const std::optional<std::filesystem::path>& overrideDir) {
    if (overrideDir && !overrideDir->empty())
        return *overrideDir;
    // An empty variable counts as unset; joining an empty path would give the relative folder
    // "shelfcrew".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "shelfcrew";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "shelfcrew";
    }
    return std::filesystem::current_path() / "shelfcrew-data";
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
    dataPath = std::move(path);
    // With the error_code overload a file-system failure does not throw, and dataPath stays set
    // either way.
    std::error_code ec;
    std::filesystem::create_directories(dataPath, ec);
}

const std::filesystem::path& Application::persistentDataPath() {
    return dataPath;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    frameRate = framesPerSecond;
}
int Application::targetFrameRate() {
    return frameRate;
}
void Application::SetVSyncCount(int count) {
    vsync = count;
}
int Application::vSyncCount() {
    return vsync;
}
bool Application::isFocused() {
    return focused;
}
void Application::SetFocused(bool value) {
    if (value == focused)
        return;
    // Stored before the call, so a listener that reads isFocused sees the new value.
    focused = value;
    FocusListeners().Invoke(value);
}
std::uint64_t Application::AddFocusListener(std::function<void(bool)> listener) {
    return FocusListeners().Add(std::move(listener));
}
void Application::RemoveFocusListener(std::uint64_t id) {
    FocusListeners().Remove(id);
}
void Application::Quit() {
    quit = true;
}
bool Application::quitRequested() {
    return quit;
}
void Application::ResetQuit() {
    quit = false;
}

}  // namespace engine
