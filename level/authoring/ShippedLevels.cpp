// Loading the settings, the item catalog and the level files of an assets folder.
#include "level/authoring/ShippedLevels.h"

#include "data/LevelLoader.h"

// Loads the settings, then the item catalog, then the level files in number order, and stops at
// the first failure with its message in `error`. What loaded before the failure stays in the
// result, so callers must check `error` first.
ShippedLevels ShippedLevels::Load(const std::filesystem::path& assets) {
    ShippedLevels shipped;
    auto settings = GameSettings::Load(assets / "GameSettings.json", &shipped.error);
    if (!settings)
        return shipped;
    shipped.settings = std::move(*settings);
    auto catalog = ItemDatas::LoadFromFile(assets / "ItemDatas.json");
    if (!catalog.catalog) {
        shipped.error = catalog.error;
        return shipped;
    }
    // The catalog takes its place in the result before the loop, since the levels are loaded
    // against it and point into it.
    shipped.catalog = std::move(*catalog.catalog);
    for (int n = 1; n <= LevelLoader::CountLevelFiles(assets); ++n) {
        auto level = LevelLoader::LoadLevelByNumber(assets, n, shipped.catalog);
        if (!level.level) {
            shipped.error = level.error;
            return shipped;
        }
        shipped.levels.push_back(std::move(*level.level));
    }
    return shipped;
}
