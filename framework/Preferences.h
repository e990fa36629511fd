// The player's own preferences that the save record has no member for (sound, music, haptics,
// colour-blind mode), kept in "preferences.json" in the data folder so that save.data keeps its layout.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace StandardAssets {

struct PreferencesData {
    bool sound = true;
    /// Background music, its own switch beside `sound`.
    bool music = true;
    bool haptics = true;
    bool colorBlindMode = false;

    bool operator==(const PreferencesData&) const = default;
};

class Preferences {
public:
    static constexpr std::string_view kFileName = "preferences.json";
    /// A real file is under 100 bytes; anything past this is not one and is not read.
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

    struct LoadResult {
        PreferencesData data;
        /// A line to log ("SA: ..."), set when a file existed but could not be used; empty otherwise.
        std::string warning;
    };

    /// The preferences in force for the process.
    static const PreferencesData& Current();
    /// The preference names, as in the file and the driver's `set` lines.
    static const std::vector<std::string_view>& Names();

    /// No file: the defaults and no warning. A file that is not a JSON object of booleans (or not
    /// a file at all): the defaults and a warning naming the file and the field, and the file is
    /// kept aside as the save file is (DataFile::KeepAside), so the next Save cannot overwrite it.
    /// Links are followed for reading; what is kept aside is the data folder's own entry, never a
    /// link's target. Temporary files a killed Save left are removed.
    static LoadResult Load(const std::filesystem::path& path);
    /// Writes the file whole, as the save file is written (DataFile::Write): through a link only
    /// when its target holds preferences, else in the link's place. Empty on success, else an
    /// "SA: ..." line; the old file is then kept.
    static std::string Save(const std::filesystem::path& path, const PreferencesData& data);
    static std::string Encode(const PreferencesData& data);

    /// The data folder's file.
    static std::filesystem::path Path();
    /// Loads the data folder's file (warning on the engine log) and applies it; nothing is written.
    static void LoadFromDataFolder();
    /// Puts `data` in force at once (the master volume, the haptics switch, then the listeners)
    /// and, when `save`, writes the data folder's file.
    static void Set(const PreferencesData& data, bool save = true);
    /// One preference by name ("sound", "music", "haptics", "colorBlindMode"), "true" or "false", put in
    /// force as Set does. False with a message for an unknown name or value, and nothing changes.
    static bool SetByName(std::string_view name, std::string_view value, std::string* error,
                          bool save = true);
    static bool IsName(std::string_view name);

    /// Called after every Set, on the main thread. Returns an id for RemoveListener.
    static std::uint64_t AddListener(std::function<void()> listener);
    static void RemoveListener(std::uint64_t id);

    /// The defaults in force, no listeners (tests start each game from scratch).
    static void ResetForTests();
};

}  // namespace StandardAssets
