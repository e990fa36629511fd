// The advertising hook: flags and callbacks through which panels would wait for an
// interstitial. No advertising runs in this configuration.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace StandardAssets {

class AdScript : public engine::Component {
public:
    static bool adsActive;
    static bool isRewardReady;
    static std::function<void(bool)> afterInter;
    static std::function<void(bool)> onReward;

    static void StartInterstitial(const std::string&) {}
    static void StartBanner() {}
    static void StopBanner() {}
    static void StartReward(const std::string& placement);
    static void SetFree(bool value) { free = value; }

private:
    static bool free;
};

}  // namespace StandardAssets
