// The tools' rules taken from the game's own settings and save record.
#include "level/authoring/ModelRulesOf.h"

#include "data/GameSettings.h"
#include "data/SaveData.h"

ModelRules ModelRulesOf(const GameSettings& settings, const StandardAssets::SaveData& save) {
    ModelRules rules;
    rules.tuning = settings;
    rules.topVerticalGap = settings.TopVerticalGap(save.shelfSize);
    rules.slotCount = save.slotCount;
    rules.shelfGlass = save.shelfGlass;
    rules.directlyToSlot = save.directlyToSlot;
    rules.levelIndex = save.level;
    return rules;
}
