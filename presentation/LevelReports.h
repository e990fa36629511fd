// Reports each level's start and finish to the analytics service, as the board announces them.
#pragma once

#include <cstdint>

#include "board/GameManager.h"
#include "engine/core/Component.h"
#include "rules/BoardEvents.h"

class LevelReports : public engine::Component {
public:
    static void Report(const BoardEvent& event);

protected:
    void Awake() override;

private:
    BoardSubscription subscription_;
};
