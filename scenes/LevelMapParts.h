// The level map's pieces of the game scene: its button on the in-game bar and the map itself.
#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace scenes {

/// The map under `ui`, hidden until opened, and the button beside the settings gear on the
/// in-game bar `gameBar` that opens it. Build it last, so that the map is drawn over everything.
void BuildLevelMap(engine::Transform* ui, engine::Transform* gameBar);

}  // namespace scenes
