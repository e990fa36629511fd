// The authored content the game plays with, loaded once per process: the settings catalog's
// values, the item catalog, the number of level files, and a level chosen on the command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "level/ItemDatas.h"
#include "level/LevelScript.h"
#include "presentation/GameSettings.h"

class GameContent {
public:
    static GameSettings settings;
    static ItemDatas catalog;
    static int levelCount;
    static std::filesystem::path assetsDir;
    /// A level asset played instead of the progression's choice (the developer override).
    static std::optional<LevelScript> levelOverride;

    /// Loads GameSettings.json, ItemDatas.json and counts the level files of `assets`; every
    /// shipped level is loaded and validated too. Empty on success, else a message naming the file.
    static std::string Load(const std::filesystem::path& assets);
    /// Loads and validates a level file for the override; empty on success.
    static std::string LoadOverride(const std::filesystem::path& levelFile);
    static bool loaded() { return loaded_; }

private:
    static bool loaded_;
};
