// The preferences file: defaults without a file, the round trip, damaged files that fall back to
// the defaults with a warning naming the file and the field (and are left as they are), and names.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "framework/Preferences.h"
#include "tests/fixtures/TempDir.h"

using StandardAssets::Preferences;
using StandardAssets::PreferencesData;

namespace {

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(PreferencesFile, NoFileGivesTheDefaultsQuietly) {
    TempDir dir;
    Preferences::LoadResult loaded = Preferences::Load(dir.path() / "preferences.json");
    EXPECT_EQ(loaded.data, PreferencesData{});
    EXPECT_TRUE(loaded.data.sound);
    EXPECT_TRUE(loaded.data.haptics);
    EXPECT_FALSE(loaded.data.colorBlindMode);
    EXPECT_EQ(loaded.warning, "");
}

TEST(PreferencesFile, SavedPreferencesLoadBack) {
    TempDir dir;
    std::filesystem::path file = dir.path() / "preferences.json";
    PreferencesData data{.sound = false, .haptics = true, .colorBlindMode = true};
    ASSERT_EQ(Preferences::Save(file, data), "");
    EXPECT_EQ(Read(file), "{\n  \"sound\": false,\n  \"haptics\": true,\n  \"colorBlindMode\": true\n}\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "preferences.json.tmp"));
    Preferences::LoadResult loaded = Preferences::Load(file);
    EXPECT_EQ(loaded.data, data);
    EXPECT_EQ(loaded.warning, "");
}

TEST(PreferencesFile, AMissingMemberKeepsItsDefault) {
    TempDir dir;
    std::filesystem::path file = dir.path() / "preferences.json";
    Write(file, R"({"colorBlindMode": true})");
    Preferences::LoadResult loaded = Preferences::Load(file);
    EXPECT_EQ(loaded.data, (PreferencesData{.sound = true, .haptics = true, .colorBlindMode = true}));
    EXPECT_EQ(loaded.warning, "");
}

struct Damaged {
    const char* name;
    const char* text;
    const char* says;
};
std::ostream& operator<<(std::ostream& out, const Damaged& d) { return out << d.name; }

class PreferencesDamaged : public ::testing::TestWithParam<Damaged> {};

TEST_P(PreferencesDamaged, DefaultsAndAWarningNamingTheFileAndField) {
    const Damaged& d = GetParam();
    TempDir dir;
    std::filesystem::path file = dir.path() / "preferences.json";
    Write(file, d.text);
    Preferences::LoadResult loaded = Preferences::Load(file);
    EXPECT_EQ(loaded.data, PreferencesData{});
    EXPECT_NE(loaded.warning.find(file.string()), std::string::npos) << loaded.warning;
    EXPECT_NE(loaded.warning.find(d.says), std::string::npos) << loaded.warning;
    EXPECT_EQ(loaded.warning.rfind("SA: ", 0), 0u) << loaded.warning;
    EXPECT_EQ(Read(file), d.text) << "the file is left for the player to look at";
}

INSTANTIATE_TEST_SUITE_P(
    Files, PreferencesDamaged,
    ::testing::Values(Damaged{"NotJson", "{\"sound\": tru", ""}, Damaged{"NotAnObject", "[true, false]", ""},
                      Damaged{"NumberForABool", R"({"sound": 1})", "sound"},
                      Damaged{"TextForABool", R"({"sound": true, "colorBlindMode": "yes"})", "colorBlindMode"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreferencesNames, UnknownNamesAndValuesAreRefused) {
    Preferences::ResetForTests();
    std::string error;
    EXPECT_FALSE(Preferences::SetByName("volume", "true", &error, false));
    EXPECT_EQ(error, "unknown preference \"volume\"");
    EXPECT_FALSE(Preferences::SetByName("sound", "off", &error, false));
    EXPECT_EQ(error, "sound takes true or false, not \"off\"");
    EXPECT_TRUE(Preferences::Current().sound);
    EXPECT_TRUE(Preferences::SetByName("colorBlindMode", "true", &error, false));
    EXPECT_TRUE(Preferences::Current().colorBlindMode);
    Preferences::ResetForTests();
}

}  // namespace
