// An item on a shelf: its colour and model variant, its looks by state (dark, collectible,
// flying, collected), and its take-off and curved flight onto a stickman's anchor.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "data/Colors.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Outline;
class Transform;
}  // namespace engine

class ItemScript : public engine::Component {
public:
    Colors color = Colors::NULL_;
    engine::Transform* tr = nullptr;
    // Items taken and not yet landed.
    static std::vector<ItemScript*> movingItems;
    std::function<void()> action;
    engine::Transform* target = nullptr;
    std::array<engine::Vector3, 4> path{};
    bool canMove = false;
    float deltaMove = 0;
    std::vector<engine::Outline*> outlines;
    /// Its shelf's entry in the stage's `topList` times 3 plus its anchor there.
    int buildId = -1;
    int matIndex = 0;
    int matIndex2 = 1;

    void Move(engine::Transform* t, float delay, std::function<void()> act);
    void MakeCollectible();
    void MakeCollected();
    void SetMaterial(bool dark);

protected:
    void Awake() override;
    void Update() override;

private:
    void SetWhiteOutline();
    void Land();
};
