// The coin reward's flights and arrivals.
#include "presentation/CoinMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "framework/PanelManager.h"
#include "framework/SA.h"
#include "presentation/CoinScript.h"
#include "presentation/SoundManager.h"
#include "presentation/UIMoveManager.h"

using StandardAssets::SA;

// Plays the win reward once per instance: GetWinCoinsVisual saves, then launches ten coins whose
// arrival events drive sound, haptics, counter and scene reload.
CoinMover* CoinMover::instance = nullptr;

void CoinMover::Awake() { instance = this; }

void CoinMover::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CoinMover::GetWinCoinsVisual() {
    if (onceReward) return;
    onceReward = true;
    // Saving comes before the null checks, so it happens even when the coin visuals aren't set up.
    SA::Save();
    if (uiMove == nullptr || winCoin == nullptr || trEndMoney == nullptr) return;
    for (int i = 0; i < 10; ++i) {
        engine::Event<> arrival;
        // i is captured by value since the event outlives the loop step. Coin 0 plays the sound,
        // and each coin adds one to the counter.
        arrival.Add([i] {
            if (i == 0) SoundManager::PlaySound(SoundType::coins, 1, 1, 0);
            if (i == 9 && StandardAssets::PanelManager::manager != nullptr) {
                StandardAssets::PanelManager::manager->ReloadScene("win");
            }
            SA::PlayHaptic(SA::HapticTypes::QuickImpact);
            if (CoinScript::instance != nullptr) CoinScript::instance->UpdateTextOne();
        });
        float duration = engine::Random::Range(0.5f, 0.75f);
        uiMove->StartMove(winCoin->position(), trEndMoney->position(), duration, static_cast<float>(i) * 0.02f, arrival);
    }
}
