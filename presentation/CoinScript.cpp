// The coin counter: the saved balance, counted up by one per arriving reward coin.
#include "presentation/CoinScript.h"

#include <string>

#include "engine/ui/Text.h"
#include "framework/SA.h"

CoinScript* CoinScript::instance = nullptr;

void CoinScript::Awake() { instance = this; }

void CoinScript::Start() { Refresh(); }

void CoinScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CoinScript::Refresh() {
    shown_ = StandardAssets::SA::SaveData.coins;
    if (cointText != nullptr) cointText->text = std::to_string(shown_);
}

void CoinScript::UpdateTextOne() {
    ++shown_;
    if (cointText != nullptr) cointText->text = std::to_string(shown_);
}
