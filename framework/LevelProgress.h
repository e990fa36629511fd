// Which levels the player has won and which one is being replayed, kept in "progress.json" in the
// data folder beside the save file, so that save.data keeps its layout.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace StandardAssets {

class LevelProgress {
public:
    static constexpr std::string_view kFileName = "progress.json";
    /// A few ranges take a few bytes; anything past this is not one of our files and is not read.
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

    /// Level numbers (from 1) won, as sorted, disjoint, non-adjacent ranges [first, last].
    using Ranges = std::vector<std::pair<std::int32_t, std::int32_t>>;

    struct LoadResult {
        /// Nothing when there was no file (or it could not be used).
        std::optional<Ranges> won;
        /// A line to log ("SA: ..."), set when a file existed but could not be used.
        std::string warning;
    };

    /// As Preferences::Load: no file, nothing and no warning; a file that is not
    /// {"won": [[first, last], ...]} (or not a file at all) is kept aside with a warning naming
    /// the file and the field. Temporary files a killed Save left are removed.
    static LoadResult Load(const std::filesystem::path& path);
    /// Writes the file whole through a temporary file, through a link only to a sound progress
    /// file. Empty on success, else an "SA: ..." line; the old file is then kept.
    static std::string Save(const std::filesystem::path& path, const Ranges& won);
    static std::string Encode(const Ranges& won);
    /// `won` with `level` added, merged so that the ranges stay sorted and disjoint.
    static Ranges With(Ranges won, std::int32_t level);

    static std::filesystem::path Path();
    /// Loads the data folder's file (a warning on the engine log); nothing is written.
    static void LoadFromDataFolder();

    /// Whether level number `level` has been won. Without a file every level before the one the
    /// save record has reached counts as won, as the progression allows no other way there.
    static bool IsWon(std::int32_t level);
    /// Records a first win of level number `level` and writes the file (a failure is logged).
    static void MarkWon(std::int32_t level);
    /// The ranges in force (the implicit ones when there is no file).
    static Ranges Won();

    /// Asks the next game scene to replay level index `levelIndex` (zero-based) instead of the
    /// level reached.
    static void RequestReplay(std::int32_t levelIndex);
    /// Called once as a game scene is built: takes the request, if any, as the scene's replay.
    static std::optional<std::int32_t> BeginScene();
    /// The level index being replayed in this scene, or nothing when the level reached is played.
    static std::optional<std::int32_t> Replaying();

    /// No file, no replay (tests start each game from scratch).
    static void ResetForTests();
};

}  // namespace StandardAssets
