// The win reward: ten coins fly from the win screen to the balance, counting it up, and the
// last one reloads the game scene for the next level.
#pragma once

#include "engine/core/Component.h"

class UIMoveManager;

class CoinMover : public engine::Component {
public:
    static engine::SingletonRef<CoinMover> instance;
    UIMoveManager* uiMove = nullptr;
    engine::Transform* winCoin = nullptr;
    engine::Transform* trEndMoney = nullptr;
    bool onceReward = false;

    void GetWinCoinsVisual();

protected:
    void Awake() override;
    void OnDestroy() override;
};
