// The rules the authoring tools play a level with: the game's tuning values and the save record's
// switches, as the game scene would use them.
#pragma once

#include "rules/BoardModel.h"

struct GameSettings;
namespace StandardAssets {
struct SaveData;
}

ModelRules ModelRulesOf(const GameSettings& settings, const StandardAssets::SaveData& save);
