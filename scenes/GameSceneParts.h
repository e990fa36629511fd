// Pieces of the game scene's interface built in their own file: the feature bar of the win
// screen, the pointer hand, the first level's guiding hand, the developer panel with its button,
// and the no-connection notice.
#pragma once

#include <functional>
#include <memory>

#include "scenes/LateChildren.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace StandardAssets {
class ButtonClick;
class PanelTypeHolder;
}  // namespace StandardAssets

class TutorialHand;

namespace scenes {

/// The bar toward the next feature, on the win panel at `height` (a fraction of the panel),
/// with the all-unlocked emoji beside it; `next` is the button the bar holds while it unlocks.
engine::GameObject* BuildFeatureBar(engine::Transform* win, float height, StandardAssets::ButtonClick* next);
/// The hand that follows the pointer, on its own canvas above the interface.
void BuildPointerHand();
/// The guiding hand under `parent`, hidden until the tutorial starts it.
TutorialHand* BuildTutorialHand(engine::Transform* parent);
/// The button that opens the developer panel (kind dev), on the in-game bar `gameBar`
/// (development builds only), and what builds the panel in a slot of `late` when it is first shown.
std::function<StandardAssets::PanelTypeHolder*()> BuildDevButton(const std::shared_ptr<LateChildren>& late,
                                                                 engine::Transform* gameBar);
/// The connection watch and the notice it shows under `ui` while the device is offline.
void BuildConnectionNotice(engine::Transform* ui);

}  // namespace scenes
