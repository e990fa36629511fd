// Places a left and a right border object beside each stage's grid of stickmen.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class BorderManager : public engine::Component {
public:
    static BorderManager* instance;
    std::vector<engine::GameObject*> left;
    std::vector<engine::GameObject*> right;

    void SetBorder();

protected:
    void Awake() override;
    void OnDestroy() override;
};
