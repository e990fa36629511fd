// The coin balance shown on screen.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class CoinScript : public engine::Component {
public:
    static engine::SingletonRef<CoinScript> instance;
    engine::Text* cointText = nullptr;

    void Refresh();
    /// Adds 1 to the number shown, never past the saved balance (the number shown is always true).
    void UpdateTextOne();
    /// The number shown now.
    int shown() const { return shown_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int shown_ = 0;
};
