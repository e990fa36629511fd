// The interface every platform implements for what the game asks of the device: sound, haptics,
// dialogs, the browser, reachability, screen capture, analytics hand-off and the wall clock.
// The window backend talks to SDL; the headless backend records every request.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/backend/DeviceRequests.h"

namespace engine {

class DeviceJournal;

/// Every call comes from the main thread, inside or between frames, and must return at once.
class Backend {
public:
    virtual ~Backend() = default;

    /// The backend in force; a process-wide headless one until SetCurrent names another.
    static Backend& Current();
    /// Not owned; it must outlive its use. Null goes back to the built-in headless backend.
    static void SetCurrent(Backend* backend);

    /// Fire and forget: `clip` is a resource name ("sounds/tap_1"), `volume` already includes
    /// the source's and the listener's volume.
    virtual void PlaySound(const std::string& clip, float volume, float pitch) = 0;
    virtual void PlayHaptic(const HapticRequest& request) = 0;
    /// Shows the dialog without blocking; when the user answers, the backend calls
    /// AnswerAlert or DismissAlert on the main thread, between frames.
    virtual void ShowAlert(AlertRequest request) = 0;
    /// Only checked http and https addresses, and addresses made by ShippedPageAddress for
    /// Browser::OpenShippedPage, arrive here (see Browser).
    virtual bool OpenURL(const std::string& url) = 0;
    /// The address under which the system browser finds `page`, an absolute path in the assets
    /// folder: its file:// address (the browser build: the site's page of that name).
    virtual std::string ShippedPageAddress(const std::filesystem::path& page);
    /// A percent-encoded file:// address of an absolute path.
    static std::string FileAddress(const std::filesystem::path& absolute);
    virtual NetworkReachability internetReachability() = 0;
    /// The parent folder exists; false (with an error line) when nothing was written.
    virtual bool CaptureScreen(const std::filesystem::path& path) = 0;
    /// An analytics event as sent: "event" and its fields, without time or session.
    virtual void OnAnalyticsEvent(const nlohmann::json& event) = 0;
    /// The only clock of the program that tells the date.
    virtual std::chrono::system_clock::time_point WallClockUtc() = 0;
    virtual bool isHeadless() const = 0;
    /// A file of the data folder changed. Where the files are not themselves the persistent
    /// storage (the browser), the backend copies them through; nothing to do elsewhere.
    virtual void FlushStorage() {}
    /// Background music: `clip` played round and round at `volume` (0 to 1), eased in; the same
    /// clip again only sets the volume and keeps it playing where it is.
    virtual void PlayMusic(const std::string& clip, float volume) = 0;
    /// Eases the music's volume there over a few milliseconds, so that changes never click.
    virtual void SetMusicVolume(float volume) = 0;
    /// Fades the music out and ends it.
    virtual void StopMusic() = 0;
    /// Holds the music where it is (true) or resumes it, whatever SetAudioPaused says: the game
    /// pauses the music in more places than the sound effects.
    virtual void SetMusicPaused(bool paused) = 0;
    /// Holds (true) or resumes (false) every sound playing, the music too.
    virtual void SetAudioPaused(bool /*paused*/) {}
    /// The world was reset (tests): forget what is pending.
    virtual void OnWorldReset() {}
    /// Where the backend keeps the sounds, haptics and analytics events it was asked for; null
    /// when it keeps none.
    virtual DeviceJournal* journal() { return nullptr; }
};

}  // namespace engine
