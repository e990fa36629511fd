// The coin counter: the saved balance, counted up toward it as the reward coins arrive.
#include "board/CoinScript.h"

#include <string>

#include "engine/ui/Text.h"
#include "framework/SA.h"

engine::SingletonRef<CoinScript> CoinScript::instance;

void CoinScript::Awake() {
    instance = this;
    Refresh();  // no frame shows the authored placeholder
}

void CoinScript::Start() {
    Refresh();
}

void CoinScript::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void CoinScript::Refresh() {
    shown_ = StandardAssets::SA::SaveData.coins;
    if (cointText != nullptr)
        cointText->text = std::to_string(shown_);
}

void CoinScript::UpdateTextOne() {
    if (shown_ >= StandardAssets::SA::SaveData.coins)
        return;
    ++shown_;
    if (cointText != nullptr)
        cointText->text = std::to_string(shown_);
}
