// The game's two scenes by build index, 0 boot and loading, 1 the game, built in code.
#pragma once

namespace scenes {

constexpr int kBootScene = 0;
constexpr int kGameScene = 1;

/// Registers both scene builders and every template. The content (GameContent) must be loaded.
void RegisterScenes();
void BuildBootScene();
void BuildGameScene();

}  // namespace scenes
