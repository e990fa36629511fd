// The level map's pieces of the game scene: its button on the in-game bar and the map itself.
#pragma once

#include <memory>

#include "scenes/LateChildren.h"

namespace scenes {

/// The button beside the settings gear on the in-game bar `gameBar` that opens the map, which it
/// builds in a slot of `late` the first time. Reserve it last, so that the map is drawn over
/// everything.
void BuildLevelMap(const std::shared_ptr<LateChildren>& late, engine::Transform* gameBar);

}  // namespace scenes
