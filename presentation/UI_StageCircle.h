// One circle of the stage progress bar: connectors to its neighbours and its two fills.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class UI_StageCircle : public engine::Component {
public:
    engine::GameObject* leftWhite = nullptr;
    engine::GameObject* rightOutline = nullptr;
    engine::GameObject* yellow = nullptr;
    engine::GameObject* green = nullptr;

    void EnableYellow();
    void EnableGreen();
};
