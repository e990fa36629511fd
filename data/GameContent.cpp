// Loading and checking the authored content before anything is built.
#include "data/GameContent.h"

#include "engine/core/World.h"

#include "data/LevelLoader.h"
#include "data/LevelValidator.h"

// Holds the game's authored content in static members and fills them. Load has to succeed first:
// it sets the catalog that both level loaders are handed and the assets folder LoadLevel reads
// from. LoadLevel and LoadOverride each run the level loader and then ValidateLevel, so a level
// that parses but fails the check comes back as a message naming its file.
GameSettings GameContent::settings;
ItemDatas GameContent::catalog;
int GameContent::levelCount = 1;
std::filesystem::path GameContent::assetsDir = "assets";
std::optional<LevelScript> GameContent::levelOverride;
std::string GameContent::levelError;
// A world reset (a test booting another game) drops the developer's level override.
[[maybe_unused]] const bool kResetsWithWorld = engine::World::ResetsWith([] {
    GameContent::levelOverride.reset();
    GameContent::levelError.clear();
});
bool GameContent::loaded_ = false;

std::string GameContent::Load(const std::filesystem::path& assets) {
    std::string error;
    auto loadedSettings = GameSettings::Load(assets / "GameSettings.json", &error);
    if (!loadedSettings)
        return error;
    auto loadedCatalog = ItemDatas::LoadFromFile(assets / "ItemDatas.json");
    if (!loadedCatalog.catalog)
        return loadedCatalog.error;
    int count = LevelLoader::CountLevelFiles(assets);
    if (count < 1)
        return (assets / "Levels" / "Level 1.json").string() + ": missing: no level files";
    // The readings above went into locals, so a file that cannot be read leaves the earlier
    // settings and catalog in place.
    settings = std::move(*loadedSettings);
    catalog = std::move(*loadedCatalog.catalog);
    // Past the last level the sequence loops without the tutorial levels: some must be left.
    if (static_cast<int>(settings.tutorialLevels.size()) >= count) {
        // Equality is refused too: 3 tutorial levels with 3 level files stop here, 2 with 3 files
        // pass.
        return (assets / "GameSettings.json").string() +
               ": tutorialLevels: " + std::to_string(settings.tutorialLevels.size()) +
               " tutorial levels leave nothing to play after the " + std::to_string(count) + " level files";
    }
    levelCount = count;
    assetsDir = assets;
    loaded_ = true;
    return {};
}

LevelLoader::Result GameContent::LoadLevel(int levelNumber) {
    LevelLoader::Result result = LevelLoader::LoadLevelByNumber(assetsDir, levelNumber, catalog);
    if (result.level) {
        // A problem replaces the whole result, which drops the parsed level: the caller gets a
        // checked level or a message, not both.
        std::string problem = ValidateLevel(*result.level);
        if (!problem.empty())
            result = {std::nullopt, LevelLoader::LevelPath(assetsDir, levelNumber).string() + ": " + problem};
    }
    levelError = result.error;
    return result;
}

std::string GameContent::LoadOverride(const std::filesystem::path& levelFile) {
    auto level = LevelLoader::LoadFile(levelFile, catalog);
    if (!level.level)
        return level.error;
    std::string problem = ValidateLevel(*level.level);
    if (!problem.empty())
        return levelFile.string() + ": " + problem;
    // Reached only after both checks, so a failed attempt keeps the override chosen before.
    levelOverride = std::move(level.level);
    return {};
}
