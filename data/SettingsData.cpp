// Reading the settings asset from JSON, and the names of its enumerations.
#include "data/SettingsData.h"

#include <array>
#include <system_error>
#include <utility>

#include "data/JsonReader.h"

namespace StandardAssets {

namespace {

using Json = JsonReader::Json;

// Scans the table in order and compares whole names, case included: "release" gives
// BuildType::release, while "Release" or an empty name gives nullopt. The caller has to turn
// nullopt into its own fault.
template <typename Enum, std::size_t N>
std::optional<Enum> ParseByName(const std::array<std::pair<std::string_view, Enum>, N>& names,
                                std::string_view name) {
    for (const auto& [text, value] : names) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

// The reverse lookup over the same table. A number cast to the enumeration without an entry, such
// as 7, comes back as "INVALID", which ParseByName does not accept in turn. The view points at a
// string literal, so it never dangles.
template <typename Enum, std::size_t N>
std::string_view NameOf(const std::array<std::pair<std::string_view, Enum>, N>& names, Enum value) {
    for (const auto& [text, v] : names) {
        if (v == value) {
            return text;
        }
    }
    return "INVALID";
}

// These tables serve both directions. A new enumerator needs an entry here and a larger array
// size; without one it prints as "INVALID" and its name is refused when reading.
constexpr std::array<std::pair<std::string_view, BuildType>, 2> kBuildTypes = {{
    {"release", BuildType::release},
    {"development", BuildType::development},
}};
constexpr std::array<std::pair<std::string_view, LoadingType>, 2> kLoadingTypes = {{
    {"directly", LoadingType::directly},
    {"async", LoadingType::async},
}};
constexpr std::array<std::pair<std::string_view, LoadingStyle>, 2> kLoadingStyles = {{
    {"black", LoadingStyle::black},
    {"loadingScreen", LoadingStyle::loadingScreen},
}};

/// The group object `key`, or nullptr when it is absent or (with a recorded fault) not an object.
const Json* Group(JsonReader& reader, const Json& root, std::string_view key,
                  std::initializer_list<std::string_view> members) {
    const Json* group = JsonReader::Find(root, key);
    // The order matters: the null test guards the dereference, and the member names are checked
    // only once the value is known to be an object. `key` is both the member looked up and the
    // name given to the reader for its messages.
    if (group == nullptr || !reader.ExpectObject(*group, key) ||
        !reader.RejectUnknownKeys(*group, key, members)) {
        return nullptr;
    }
    return group;
}

// Writes over the defaults already in `s`, so a group or member that is not in the JSON simply
// leaves its default standing. The results of the field readers are not looked at: reading goes on
// to the next field and group after a bad one.
void ReadSettings(JsonReader& reader, const Json& root, SettingsData& s) {
    // The root has no name of its own, hence the empty field name. A misspelt group is caught
    // here, before a single setting is touched.
    if (!reader.ExpectObject(root, "") ||
        !reader.RejectUnknownKeys(root, "",
                                  {"releaseSettings", "loadSettings", "otherSettings", "uiSettings"})) {
        return;
    }
    if (const Json* g =
            Group(reader, root, "releaseSettings",
                  {"buildType", "privacyPolicyTitle", "privacyPolicyURL", "privacyPolicyDescription"})) {
        auto& r = s.releaseSettings;
        // The enumeration's parser is handed over as a function, so the accepted names stay in the
        // tables above; "build type" is the wording for messages.
        reader.EnumField(*g, "releaseSettings", "buildType", r.buildType, &ParseBuildType, "build type");
        reader.StringField(*g, "releaseSettings", "privacyPolicyTitle", r.privacyPolicyTitle);
        reader.StringField(*g, "releaseSettings", "privacyPolicyURL", r.privacyPolicyURL);
        reader.StringField(*g, "releaseSettings", "privacyPolicyDescription", r.privacyPolicyDescription);
    }
    if (const Json* g = Group(reader, root, "loadSettings",
                              {"loadSaveData", "loadingType", "loadingStyle", "loadingColor"})) {
        auto& l = s.loadSettings;
        reader.BoolField(*g, "loadSettings", "loadSaveData", l.loadSaveData);
        reader.EnumField(*g, "loadSettings", "loadingType", l.loadingType, &ParseLoadingType, "loading type");
        reader.EnumField(*g, "loadSettings", "loadingStyle", l.loadingStyle, &ParseLoadingStyle,
                         "loading style");
        reader.ColorField(*g, "loadSettings", "loadingColor", l.loadingColor);
    }
    if (const Json* g = Group(reader, root, "otherSettings", {"fadeTime", "imageFadeInTime"})) {
        reader.FloatField(*g, "otherSettings", "fadeTime", s.otherSettings.fadeTime);
        reader.FloatField(*g, "otherSettings", "imageFadeInTime", s.otherSettings.imageFadeInTime);
    }
    if (const Json* g = Group(reader, root, "uiSettings",
                              {"textStyles", "levelText", "levelCompletedText", "levelFailedText"})) {
        auto& u = s.uiSettings;
        reader.StringField(*g, "uiSettings", "textStyles", u.textStyles);
        reader.StringField(*g, "uiSettings", "levelText", u.levelText);
        reader.StringField(*g, "uiSettings", "levelCompletedText", u.levelCompletedText);
        reader.StringField(*g, "uiSettings", "levelFailedText", u.levelFailedText);
    }
}

}  // namespace

std::string_view ToString(BuildType value) {
    return NameOf(kBuildTypes, value);
}
std::string_view ToString(LoadingType value) {
    return NameOf(kLoadingTypes, value);
}
std::string_view ToString(LoadingStyle value) {
    return NameOf(kLoadingStyles, value);
}
std::optional<BuildType> ParseBuildType(std::string_view name) {
    return ParseByName(kBuildTypes, name);
}
std::optional<LoadingType> ParseLoadingType(std::string_view name) {
    return ParseByName(kLoadingTypes, name);
}
std::optional<LoadingStyle> ParseLoadingStyle(std::string_view name) {
    return ParseByName(kLoadingStyles, name);
}

SettingsData::LoadResult SettingsData::LoadFromFile(const std::filesystem::path& path) {
    std::error_code ec;
    // With the error_code overload a failed query yields false instead of an exception, so a path
    // that cannot be examined is treated like a missing one.
    if (!std::filesystem::exists(path, ec)) {
        // An empty LoadResult is the default settings with an empty error text.
        return {};
    }
    JsonAsset<SettingsData> read = LoadJsonAsset<SettingsData>(path, &ReadSettings);
    // When the loader hands back no value, a fresh SettingsData takes its place, so the caller has
    // usable settings next to the error and must look at `error` to tell the two cases apart.
    return {read.value.value_or(SettingsData{}), std::move(read.error)};
}

// There is no counterpart to the missing-file case here: the text goes to the parser whatever it
// holds, even when empty.
SettingsData::LoadResult SettingsData::Parse(std::string_view text, std::string_view fileLabel) {
    JsonAsset<SettingsData> read = ParseJsonAsset<SettingsData>(text, fileLabel, &ReadSettings);
    return {read.value.value_or(SettingsData{}), std::move(read.error)};
}

}  // namespace StandardAssets
