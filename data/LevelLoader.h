// Reading level assets ("Levels/Level N.json") against the item catalog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data/ItemDatas.h"
#include "data/LevelScript.h"

/// Loading only reads the asset; whether it can be played is ValidateLevel's question, since the
/// authoring tools also load levels that are not finished yet.
class LevelLoader {
public:
    // Generous bounds, far beyond any level that plays on a phone, so that a damaged or hostile
    // file is refused before it costs seconds and gigabytes to build.
    static constexpr std::size_t kMaxStages = 8;
    static constexpr int kMaxColumns = 16;
    /// Shelves or stickmen of one stage; also the generator's goal and item lists.
    static constexpr std::size_t kMaxEntries = 512;
    /// Every entry may stand in one column (a tall stack of shelves).
    static constexpr int kMaxRows = static_cast<int>(kMaxEntries);
    /// Item names one shelf entry may list (a playable shelf holds 1 to 3).
    static constexpr std::size_t kMaxShelfItems = 16;
    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

    struct Result {
        std::optional<LevelScript> level;
        /// "FILE: FIELD: what", e.g. `assets/Levels/Level 3.json: stages[0].bottomList[2].color:
        /// unknown colour "REDD"`; empty on success.
        std::string error;
    };

    /// Absent fields take their defaults (false, 0, empty, none, `NONE`, `Normal`); unknown fields,
    /// unknown names, wrong types, malformed JSON and a level beyond the bounds above are errors.
    /// `fileLabel` names the file.
    static Result Parse(std::string_view text, std::string_view fileLabel, const ItemDatas& catalog);
    /// Messages name the file as `path` spells it.
    static Result LoadFile(const std::filesystem::path& path, const ItemDatas& catalog);
    /// Loads assetsDir/"Levels/Level N.json"; `levelNumber` counts from 1.
    static Result LoadLevelByNumber(const std::filesystem::path& assetsDir, int levelNumber,
                                    const ItemDatas& catalog);

    /// The resource name "Levels/Level N" (decimal, no leading zeros).
    static std::string ResourceName(int levelNumber);
    /// assetsDir/"Levels/Level N.json".
    static std::filesystem::path LevelPath(const std::filesystem::path& assetsDir, int levelNumber);
    /// How many of "Level 1.json", "Level 2.json", ... exist without a gap from 1.
    static int CountLevelFiles(const std::filesystem::path& assetsDir);
};
