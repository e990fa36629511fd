// The framework's settings asset: build type, privacy-notice texts, loading behaviour, fade times
// and level texts, read from SettingsData.json.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace StandardAssets {

enum class BuildType : std::int32_t { release = 0, development = 1 };
enum class LoadingType : std::int32_t { directly = 0, async = 1 };
enum class LoadingStyle : std::int32_t { black = 0, loadingScreen = 1 };

/// Enumeration values by their authored names ("development", "async", "loadingScreen").
std::string_view ToString(BuildType value);
std::string_view ToString(LoadingType value);
std::string_view ToString(LoadingStyle value);
std::optional<BuildType> ParseBuildType(std::string_view name);
std::optional<LoadingType> ParseLoadingType(std::string_view name);
std::optional<LoadingStyle> ParseLoadingStyle(std::string_view name);

/// JSON form: an object per group, each member optional (absent members keep the defaults
/// below); enumerations by name; `loadingColor` as "#RRGGBBAA" (or "#RRGGBB", opaque);
/// `textStyles` as the resource name of the text style set. Unknown members are errors.
struct SettingsData {
    struct ReleaseSettings {
        BuildType buildType = BuildType::development;
        std::string privacyPolicyTitle;
        /// An http or https address, or the file name of a page in the assets folder ("privacy.html").
        std::string privacyPolicyURL;
        std::string privacyPolicyDescription;
    };

    struct LoadSettings {
        /// False: the save file is never read or written.
        bool loadSaveData = true;
        LoadingType loadingType = LoadingType::directly;
        LoadingStyle loadingStyle = LoadingStyle::black;
        engine::Color loadingColor{0.0f, 0.0f, 0.0f, 1.0f};
    };

    struct OtherSettings {
        float fadeTime = 0.375f;
        float imageFadeInTime = 0.25f;
    };

    struct UiSettings {
        /// Resource name of the text style set ("TextSettingsData"); empty for none.
        std::string textStyles;
        std::string levelText = "LEVEL";
        std::string levelCompletedText = "COMPLETED!";
        std::string levelFailedText = "FAILED!";
    };

    ReleaseSettings releaseSettings;
    LoadSettings loadSettings;
    OtherSettings otherSettings;
    UiSettings uiSettings;

    struct LoadResult;

    /// A missing file gives the defaults and no error. A file that is present but malformed, or
    /// has a wrong-typed, unknown or unknown-valued member, gives the defaults and an error
    /// naming the file (as `path` spells it) and the member; the caller decides what to do.
    static LoadResult LoadFromFile(const std::filesystem::path& path);
    /// The same from text; `fileLabel` names the file in messages.
    static LoadResult Parse(std::string_view text, std::string_view fileLabel);
};

struct SettingsData::LoadResult {
    SettingsData settings;
    std::string error;
};

}  // namespace StandardAssets
