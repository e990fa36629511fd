// The undo button of the game scene's in-game bar and the history it asks.
#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace scenes {

/// The undo button at the lower right of the in-game bar `gameBar`, clear of the front row, with
/// its price line, and the board's undo history.
void BuildUndoButton(engine::Transform* gameBar);

}  // namespace scenes
