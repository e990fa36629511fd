// The advertising hook's only behaviour: free rewards.
#include "framework/AdScript.h"

namespace StandardAssets {

// Pays out a reward without an advert: with the free flag set, StartReward passes true to onReward
// and clears it; otherwise it does nothing.
bool AdScript::adsActive = false;
bool AdScript::isRewardReady = false;
bool AdScript::free = false;
std::function<void(bool)> AdScript::afterInter;
std::function<void(bool)> AdScript::onReward;

void AdScript::StartReward(const std::string&) {
    if (!free)
        return;
    auto reward = onReward;
    if (reward)
        reward(true);
    onReward = nullptr;
}

}  // namespace StandardAssets
