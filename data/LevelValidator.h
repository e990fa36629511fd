// Whether a level asset can be played: one check shared by the loader's callers, the level
// generator and the tests.
#pragma once

#include <string>

#include "data/LevelScript.h"

/// The shelf template carries this many item anchors.
inline constexpr int kMaxShelfItems = 3;
/// Items each stickman collects.
inline constexpr int kItemsPerStickman = 3;

/// Empty when the level can be played; otherwise one sentence naming the entry at fault, e.g.
/// "stages[0].bottomList[2] at (1, 0) is chained RIGHT but no LEFT-chained stickman stands at (2, 0).".
std::string ValidateLevel(const LevelScript& level);
