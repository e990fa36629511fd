// What the player hears and feels as the board's events happen: the sounds, the haptic
// impacts, the praise of a finished stickman, a refusal's reason and the no-moves warning.
#pragma once

#include <cstdint>

#include "board/GameManager.h"
#include "engine/core/Component.h"
#include "rules/BoardEvents.h"

class BoardEffects : public engine::Component {
public:
    /// The effects of one event, in the order they play.
    static void Play(const BoardEvent& event);

protected:
    void Awake() override;

private:
    BoardSubscription subscription_;
};
