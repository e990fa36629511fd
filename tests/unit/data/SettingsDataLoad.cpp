// The settings asset: its defaults, the shipped file, partial files and the messages of bad ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/SettingsData.h"
#include "tests/fixtures/TempDir.h"

using namespace StandardAssets;

namespace {

// Checks that settings JSON turns into either the values it holds or the complete defaults with an
// error message. The loading tests call SettingsData::Parse on text or SettingsData::LoadFromFile
// on a path; both give a LoadResult, whose error is empty when the load worked. The defaults are
// written out here as literals rather than compared with a fresh SettingsData, so a default that
// changes by accident fails the tests. The same list serves the new asset, the missing file, the
// partial file and each bad one, so a new setting belongs in it too.
void ExpectDefaults(const SettingsData& s) {
    EXPECT_EQ(s.releaseSettings.buildType, BuildType::development);
    EXPECT_EQ(s.releaseSettings.privacyPolicyTitle, "");
    EXPECT_EQ(s.releaseSettings.privacyPolicyURL, "");
    EXPECT_EQ(s.releaseSettings.privacyPolicyDescription, "");
    EXPECT_TRUE(s.loadSettings.loadSaveData);
    EXPECT_EQ(s.loadSettings.loadingType, LoadingType::directly);
    EXPECT_EQ(s.loadSettings.loadingStyle, LoadingStyle::black);
    EXPECT_EQ(s.loadSettings.loadingColor, engine::Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(s.otherSettings.fadeTime, 0.375f);
    EXPECT_FLOAT_EQ(s.otherSettings.imageFadeInTime, 0.25f);
    EXPECT_EQ(s.uiSettings.textStyles, "");
    EXPECT_EQ(s.uiSettings.levelText, "LEVEL");
    EXPECT_EQ(s.uiSettings.levelCompletedText, "COMPLETED!");
    EXPECT_EQ(s.uiSettings.levelFailedText, "FAILED!");
}

}  // namespace

TEST(SettingsDataLoad, NewAssetHasTheDefaults) {
    ExpectDefaults(SettingsData{});
}

// The new temporary directory holds no such file. That counts as a normal start, unlike a file
// that exists but is empty: the "Empty" case below expects a malformed JSON message.
TEST(SettingsDataLoad, MissingFileGivesTheDefaultsWithoutAMessage) {
    TempDir dir;
    SettingsData::LoadResult loaded = SettingsData::LoadFromFile(dir / "SettingsData.json");
    EXPECT_EQ(loaded.error, "");
    ExpectDefaults(loaded.settings);
}

TEST(SettingsDataLoad, ShippedFileLoads) {
    SettingsData::LoadResult loaded =
        SettingsData::LoadFromFile(SHELF_SOURCE_DIR "/assets/SettingsData.json");
    // Stops here on a failed load, because the settings would then be the defaults and the checks
    // below would report differences that hide the real message.
    ASSERT_EQ(loaded.error, "");
    const SettingsData& s = loaded.settings;
    // What players get: no developer tools, and the notice the game ships beside the file.
    EXPECT_EQ(s.releaseSettings.buildType, BuildType::release);
    EXPECT_EQ(s.releaseSettings.privacyPolicyTitle, "Privacy Policy");
    EXPECT_EQ(s.releaseSettings.privacyPolicyURL, "privacy.html");
    // The URL is a relative name, so the file it points to has to lie in the same directory as the
    // settings. The name stands in both checks; renaming the notice means changing both and the
    // JSON.
    EXPECT_TRUE(std::filesystem::is_regular_file(SHELF_SOURCE_DIR "/assets/privacy.html"));
    EXPECT_FALSE(s.releaseSettings.privacyPolicyDescription.empty());
    EXPECT_TRUE(s.loadSettings.loadSaveData);
    EXPECT_EQ(s.loadSettings.loadingType, LoadingType::directly);
    EXPECT_EQ(s.loadSettings.loadingStyle, LoadingStyle::black);
    EXPECT_EQ(s.loadSettings.loadingColor, engine::Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(s.otherSettings.fadeTime, 0.375f);
    EXPECT_FLOAT_EQ(s.otherSettings.imageFadeInTime, 0.25f);
    // Differs from the default, which is empty: the shipped file names its text styles explicitly.
    EXPECT_EQ(s.uiSettings.textStyles, "TextSettingsData");
    EXPECT_EQ(s.uiSettings.levelText, "LEVEL");
    EXPECT_EQ(s.uiSettings.levelCompletedText, "COMPLETED!");
    EXPECT_EQ(s.uiSettings.levelFailedText, "FAILED!");
}

TEST(SettingsDataLoad, MembersAbsentFromTheFileKeepTheirDefaults) {
    // Three shapes of absence in one text: a group with one member set, a group that is present
    // but empty, and groups left out altogether. The fade time is the JSON integer 1, so whole
    // numbers must be accepted for a float.
    SettingsData::LoadResult loaded =
        SettingsData::Parse(R"({"otherSettings": {"fadeTime": 1}, "uiSettings": {}})", "SettingsData.json");
    ASSERT_EQ(loaded.error, "");
    EXPECT_FLOAT_EQ(loaded.settings.otherSettings.fadeTime, 1.0f);
    // Puts the one member that was read back to its default, so that ExpectDefaults can check all
    // the others.
    loaded.settings.otherSettings.fadeTime = 0.375f;
    ExpectDefaults(loaded.settings);
}

TEST(SettingsDataLoad, ReadsEnumerationsByNameAndColoursAsHex) {
    SettingsData::LoadResult loaded = SettingsData::Parse(
        R"({"releaseSettings": {"buildType": "release"},
            "loadSettings": {"loadSaveData": false, "loadingType": "async", "loadingStyle": "loadingScreen",
                             "loadingColor": "#FF000080"}})",
        "SettingsData.json");
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.settings.releaseSettings.buildType, BuildType::release);
    EXPECT_FALSE(loaded.settings.loadSettings.loadSaveData);
    EXPECT_EQ(loaded.settings.loadSettings.loadingType, LoadingType::async);
    EXPECT_EQ(loaded.settings.loadSettings.loadingStyle, LoadingStyle::loadingScreen);
    // The pairs run red, green, blue, alpha. In "#FF000080" the first pair is 255, giving 255/255
    // = 1, and the last is hex 80 = 128, giving 128/255, about 0.502.
    EXPECT_FLOAT_EQ(loaded.settings.loadSettings.loadingColor.r, 1.0f);
    EXPECT_NEAR(loaded.settings.loadSettings.loadingColor.a, 128.0f / 255.0f, 1e-6);
}

TEST(SettingsDataLoad, EnumerationNamesRoundTrip) {
    for (BuildType v : {BuildType::release, BuildType::development}) {
        EXPECT_EQ(ParseBuildType(ToString(v)), v);
    }
    for (LoadingType v : {LoadingType::directly, LoadingType::async}) {
        EXPECT_EQ(ParseLoadingType(ToString(v)), v);
    }
    for (LoadingStyle v : {LoadingStyle::black, LoadingStyle::loadingScreen}) {
        EXPECT_EQ(ParseLoadingStyle(ToString(v)), v);
    }
    // Pins the numbers as well as the names, so reordering the enumerators fails here even though
    // the round trip above would still pass.
    EXPECT_EQ(static_cast<int>(BuildType::development), 1);
    EXPECT_EQ(static_cast<int>(LoadingType::async), 1);
    EXPECT_EQ(static_cast<int>(LoadingStyle::loadingScreen), 1);
    // Names match by exact case, and an unknown one gives an empty optional rather than some
    // fallback value.
    EXPECT_EQ(ParseBuildType("Development"), std::nullopt);
}

struct BadSettings {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique and made of
    // letters, digits or underscores.
    const char* label;
    const char* json;
    const char* message;  // the whole message, or its start when it ends in "..."
};

class SettingsDataBadFile : public ::testing::TestWithParam<BadSettings> {};

TEST_P(SettingsDataBadFile, NamesTheFileAndTheFieldAndFallsBackToDefaults) {
    SettingsData::LoadResult loaded = SettingsData::Parse(GetParam().json, "assets/SettingsData.json");
    std::string expected = GetParam().message;
    // Cuts the three dots off, leaving a prefix to compare. The size check keeps a message of just
    // "..." from shrinking to an empty prefix, which would match any error.
    if (expected.size() > 3 && expected.ends_with("...")) {
        expected.resize(expected.size() - 3);
        // Searching backwards from position 0 can only find a match at the very start, so the
        // result is 0 for a prefix and npos otherwise.
        EXPECT_EQ(loaded.error.rfind(expected, 0), 0u) << loaded.error;
    } else {
        EXPECT_EQ(loaded.error, expected);
    }
    // A bad file is refused as a whole. In the "Malformed" case a fade time of 0.5 stands before
    // the text breaks off, yet the setting must still be 0.375.
    ExpectDefaults(loaded.settings);
}

// Each row holds one fault. The message is the path as given, then the dotted name of the field,
// then what is wrong; faults of the whole text, such as a top-level array, have no field name.
// "MisspeltMember" differs from the real name only in case, so member names are case-sensitive
// too.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsDataBadFile,
    ::testing::Values(
        BadSettings{"UnknownEnumName", R"({"loadSettings": {"loadingType": "fast"}})",
                    "assets/SettingsData.json: loadSettings.loadingType: unknown loading type \"fast\""},
        BadSettings{
            "EnumNameInTheWrongCase", R"({"releaseSettings": {"buildType": "Development"}})",
            "assets/SettingsData.json: releaseSettings.buildType: unknown build type \"Development\""},
        BadSettings{
            "EnumAsNumber", R"({"loadSettings": {"loadingStyle": 1}})",
            "assets/SettingsData.json: loadSettings.loadingStyle: expected a string, found the integer 1"},
        BadSettings{"NumberAsText", R"({"otherSettings": {"fadeTime": "slow"}})",
                    "assets/SettingsData.json: otherSettings.fadeTime: expected a number, found a string"},
        BadSettings{"BoolAsNumber", R"({"loadSettings": {"loadSaveData": 1}})",
                    "assets/SettingsData.json: loadSettings.loadSaveData: expected true or false, found the "
                    "integer 1"},
        BadSettings{"TextAsNumber", R"({"uiSettings": {"levelText": 5}})",
                    "assets/SettingsData.json: uiSettings.levelText: expected a string, found the integer 5"},
        BadSettings{
            "BadColour", R"({"loadSettings": {"loadingColor": "#GG000000"}})",
            "assets/SettingsData.json: loadSettings.loadingColor: expected a colour \"#RRGGBBAA\", found "
            "\"#GG000000\""},
        BadSettings{"GroupNotAnObject", R"({"otherSettings": [0.5]})",
                    "assets/SettingsData.json: otherSettings: expected an object, found an array"},
        BadSettings{"MisspeltMember", R"({"otherSettings": {"fadetime": 0.5}})",
                    "assets/SettingsData.json: otherSettings.fadetime: unknown field"},
        BadSettings{"UnknownGroup", R"({"audioSettings": {}})",
                    "assets/SettingsData.json: audioSettings: unknown field"},
        BadSettings{"TopLevelNotAnObject", R"([1, 2])",
                    "assets/SettingsData.json: expected an object, found an array"},
        BadSettings{"Malformed", R"({"otherSettings": {"fadeTime": 0.5)",
                    "assets/SettingsData.json: malformed JSON: ..."},
        BadSettings{"Empty", "", "assets/SettingsData.json: malformed JSON: ..."}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SettingsDataLoad, ABadFileOnDiskIsNamedAsThePathWasGiven) {
    TempDir dir;
    // An explicit null is a value of the wrong type, not an absent member, so it gives an error
    // instead of quietly keeping the default.
    const auto path = dir.Write("SettingsData.json", R"({"otherSettings": {"imageFadeInTime": null}})");
    SettingsData::LoadResult loaded = SettingsData::LoadFromFile(path);
    // The message starts with the full path handed to LoadFromFile, not just the file name.
    EXPECT_EQ(loaded.error, path.string() + ": otherSettings.imageFadeInTime: expected a number, found null");
}
