// The shipped content the level tools prove and rate: the settings catalog, the item catalog and
// every level file, loaded once.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/GameSettings.h"
#include "data/ItemDatas.h"
#include "data/LevelScript.h"

struct ShippedLevels {
    GameSettings settings;
    /// The levels point into it; moving the whole keeps them valid.
    ItemDatas catalog;
    /// Level N at index N - 1.
    std::vector<LevelScript> levels;
    /// The first file that did not load, as the game reports it; empty when all did.
    std::string error;

    static ShippedLevels Load(const std::filesystem::path& assets);
};
