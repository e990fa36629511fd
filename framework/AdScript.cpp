// The advertising hook's only behaviour: free rewards.
#include "framework/AdScript.h"

#include "engine/core/World.h"

namespace StandardAssets {

bool AdScript::adsActive = false;
bool AdScript::isRewardReady = false;
bool AdScript::free = false;
std::function<void(bool)> AdScript::afterInter;
// A world reset (a test booting another game) turns the ads hook back off.
[[maybe_unused]] const bool kResetsWithWorld = engine::World::ResetsWith([] {
    AdScript::adsActive = false;
    AdScript::afterInter = nullptr;
});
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
