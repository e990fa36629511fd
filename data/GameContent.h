// The authored content the game plays with: the settings catalog's values, the item catalog and
// the number of level files, loaded once per process; a level chosen on the command line; and
// each played level, read when it is needed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "data/GameSettings.h"
#include "data/ItemDatas.h"
#include "data/LevelLoader.h"
#include "data/LevelScript.h"

class GameContent {
public:
    static GameSettings settings;
    static ItemDatas catalog;
    static int levelCount;
    static std::filesystem::path assetsDir;
    /// A level asset played instead of the progression's choice (the developer override).
    static std::optional<LevelScript> levelOverride;

    /// Loads GameSettings.json, ItemDatas.json and counts the level files of `assets`. Levels are
    /// read when played (LoadLevel); the tests and the level tools check every shipped one. Empty on
    /// success, else a message naming the file.
    static std::string Load(const std::filesystem::path& assets);
    /// Reads and validates level file N of the loaded assets; the error names the file.
    static LevelLoader::Result LoadLevel(int levelNumber);
    /// The error of the last LoadLevel; empty when it succeeded.
    static std::string levelError;
    /// Loads and validates a level file for the override; empty on success.
    static std::string LoadOverride(const std::filesystem::path& levelFile);
    static bool loaded() { return loaded_; }

private:
    static bool loaded_;
};
