// Places a left and a right border object beside each stage's grid of stickmen.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class BorderManager : public engine::Component {
public:
    static engine::SingletonRef<BorderManager> instance;
    std::vector<engine::GameObject*> left;
    std::vector<engine::GameObject*> right;
    /// How far each rail reaches past the first and the last row's cell centres (world units).
    float railOverhang = 0.6f;

    /// Places the borders; each one's first child, its rail one unit long along z, is stretched
    /// from the front row to the back row of its stage's grid.
    void SetBorder();

protected:
    void Awake() override;
    void OnDestroy() override;
};
