// The coin reward's flights and arrivals.
#include "presentation/CoinMover.h"

#include <memory>

#include "board/CoinScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "framework/PanelManager.h"
#include "framework/SA.h"
#include "presentation/SoundManager.h"
#include "presentation/UIMoveManager.h"

using StandardAssets::SA;

// Pays out the win reward once per component: the balance is saved first, then the coins are
// launched and each arrival moves the counter on. The arrival callbacks of one payout share a
// single landing count, and the coin launched last asks for the scene reload.
engine::SingletonRef<CoinMover> CoinMover::instance;

void CoinMover::Awake() {
    instance = this;
}

void CoinMover::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void CoinMover::GetWinCoinsVisual() {
    if (onceReward)
        return;
    // Set before the references are checked, so a call with a missing reference still saves and
    // uses up the payout.
    onceReward = true;
    SA::Save();
    if (uiMove == nullptr || winCoin == nullptr || trEndMoney == nullptr)
        return;
    // Ten coins fly whatever the reward: the counter climbs from what it shows to the saved
    // balance in step with the arrivals, in whatever order they land.
    constexpr int kCoins = 10;
    int from = CoinScript::instance != nullptr ? CoinScript::instance->shown() : SA::SaveData.coins;
    int to = SA::SaveData.coins;
    auto arrived = std::make_shared<int>(0);
    for (int i = 0; i < kCoins; ++i) {
        engine::Event<> arrival;
        arrival.Add([i, from, to, arrived] {
            if (i == 0)
                SoundManager::PlaySound(SoundType::coins, 1, 1, 0);
            if (i == kCoins - 1 && StandardAssets::PanelManager::manager != nullptr) {
                StandardAssets::PanelManager::manager->ReloadScene("win");
            }
            SA::PlayHaptic(SA::HapticTypes::QuickImpact);
            // Integer steps that end exactly on the balance: from 100 to 125, the first landing
            // gives 102, the second 105 and the tenth 125.
            int shownNow = from + (to - from) * ++*arrived / kCoins;
            if (CoinScript* counter = CoinScript::instance) {
                // The balance is read again here, so the climb stops at the current balance even
                // if that fell during the flight.
                while (counter->shown() < shownNow && counter->shown() < SA::SaveData.coins)
                    counter->UpdateTextOne();
            }
        });
        float duration = engine::Random::Range(0.5f, 0.75f);
        uiMove->StartMove(winCoin->position(), trEndMoney->position(), duration,
                          static_cast<float>(i) * 0.02f, arrival);
    }
}
