// The device backend in the browser: the window backend's sounds and screenshots, with what a page
// does instead of a desktop: an HTML dialog for alerts, the vibration API for haptics, a new tab
// for addresses and the data folder kept in IndexedDB (reachability: WebReachability.cpp).
#pragma once

#include <deque>
#include <map>
#include <utility>

#include "engine/platform/sdl/SdlBackend.h"

namespace engine::web {

/// One per page, made current with Backend::SetCurrent; Poll runs once a frame, between frames.
class WebBackend : public sdl::SdlBackend {
public:
    WebBackend();
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    /// Delivers the answers of closed dialogs: AnswerAlert or DismissAlert for each, in order.
    void Poll();

    /// navigator.vibrate where the browser has it; a pattern becomes a short rhythm of pulses.
    void PlayHaptic(const HapticRequest& request) override;
    /// An HTML <dialog> over the canvas; it never blocks the page.
    void ShowAlert(AlertRequest request) override;
    /// The site's page of the same name: the build puts the shipped pages beside the game's own.
    std::string ShippedPageAddress(const std::filesystem::path& page) override;
    void FlushStorage() override;
    void OnWorldReset() override;
    /// After the first won level, asks the browser to keep the stored progress
    /// (navigator.storage.persist) and logs its answer.
    void OnAnalyticsEvent(const nlohmann::json& event) override;

    /// From the page: the dialog `id` closed with button 0 (positive), 1 (neutral) or -1 (none).
    static void OnAlertClosed(int id, int button);
    /// From the page, inside a touch, click or key handler: opens the sound device and resumes
    /// its audio context, which browsers allow only during a user gesture.
    static void OnUserGesture();
    /// From the page, once the sounds' pack is unpacked: a clip missing from now on is reported.
    static void OnSoundsArrived();

private:
    std::map<int, AlertRequest> alerts_;
    std::deque<std::pair<int, int>> closed_;
    int nextAlertId_ = 0;
    bool askedPersistence_ = false;
};

}  // namespace engine::web
