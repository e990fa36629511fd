// The preferences file: defaults without a file, the round trip, damaged files that fall back to
// the defaults with a warning naming the file and the field and are kept aside as a damaged save
// file is, failed writes, and names (links: DataFileLinks.cpp).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "framework/Preferences.h"
#include "tests/fixtures/StorageFull.h"
#include "tests/fixtures/TempDir.h"

using StandardAssets::Preferences;
using StandardAssets::PreferencesData;

namespace {

// Gives the exact bytes, with no translation of line ends, and an empty string if the file can't
// be opened.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the bytes are on disk before the next call reads them.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

/// Everything under the folder, named relative to it, with each file's bytes.
std::map<std::string, std::string> Contents(const TempDir& dir) {
    std::map<std::string, std::string> out;
    // Goes into subfolders, so a damaged entry that is itself a folder is compared with what it
    // holds. Comparing the whole map also catches files that should not be there.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
        const std::string name = std::filesystem::relative(entry.path(), dir.path()).string();
        out[name] = entry.is_directory() ? "<folder>" : Read(entry.path());
    }
    return out;
}

// The three switches are on and colour-blind mode is off by default. They are checked one by one
// because comparing with PreferencesData{} alone would still pass if a default changed.
TEST(PreferencesFile, NoFileGivesTheDefaultsQuietly) {
    TempDir dir;
    Preferences::LoadResult loaded = Preferences::Load(dir.path() / "preferences.json");
    EXPECT_EQ(loaded.data, PreferencesData{});
    EXPECT_TRUE(loaded.data.sound);
    EXPECT_TRUE(loaded.data.music);
    EXPECT_TRUE(loaded.data.haptics);
    EXPECT_FALSE(loaded.data.colorBlindMode);
    EXPECT_EQ(loaded.warning, "");
}

TEST(PreferencesFile, SavedPreferencesLoadBack) {
    TempDir dir;
    std::filesystem::path file = dir.path() / "preferences.json";
    PreferencesData data{.sound = false, .music = false, .haptics = true, .colorBlindMode = true};
    ASSERT_EQ(Preferences::Save(file, data), "");
    // Fixes the text itself: the order of the members, the indent and the final line end. A new
    // preference has to be added here.
    EXPECT_EQ(
        Read(file),
        "{\n  \"sound\": false,\n  \"music\": false,\n  \"haptics\": true,\n  \"colorBlindMode\": true\n}\n");
    EXPECT_EQ(Contents(dir), (std::map<std::string, std::string>{{"preferences.json", Read(file)}}))
        << "no temporary file is left behind";
    Preferences::LoadResult loaded = Preferences::Load(file);
    EXPECT_EQ(loaded.data, data);
    EXPECT_EQ(loaded.warning, "");
}

// Files that lack a member stay valid, so a preference can be added later without old files being
// reported as damaged.
TEST(PreferencesFile, AMissingMemberKeepsItsDefault) {
    TempDir dir;
    std::filesystem::path file = dir.path() / "preferences.json";
    Write(file, R"({"colorBlindMode": true})");
    Preferences::LoadResult loaded = Preferences::Load(file);
    EXPECT_EQ(loaded.data, (PreferencesData{.sound = true, .haptics = true, .colorBlindMode = true}));
    EXPECT_EQ(loaded.warning, "");
}

// Each case makes `preferences.json` in the folder in a way no Save writes it.
struct Damaged {
    // make puts the damaged entry into an empty folder, and says is the part of the warning that
    // names the damage. make is a plain function pointer, so its lambdas can't capture anything.
    const char* name;
    void (*make)(const TempDir& dir);
    const char* says;
};
std::ostream& operator<<(std::ostream& out, const Damaged& d) {
    // Shows the case by name in GoogleTest's output.
    return out << d.name;
}

void WriteText(const TempDir& dir, const char* text) {
    dir.Write("preferences.json", std::string_view(text));
}

// An empty file counts as damage, unlike a missing one. The byte 0xFF can't occur in UTF-8.
// Numbers, null and text are refused where a bool belongs instead of being converted. The large
// file is one byte over kMaxFileBytes and holds nothing but spaces, so its size has to be noticed
// before its content is parsed: otherwise it would be reported as malformed JSON.
const Damaged kDamaged[] = {
    {"NotJson", [](const TempDir& d) { WriteText(d, "{\"sound\": tru"); }, "malformed JSON"},
    {"Empty", [](const TempDir& d) { WriteText(d, ""); }, "malformed JSON"},
    {"NotUtf8", [](const TempDir& d) { WriteText(d, "{\"sound\": \"\xFF\"}"); }, "malformed JSON"},
    {"NotAnObject", [](const TempDir& d) { WriteText(d, "[true, false]"); },
     "expected an object, found an array"},
    {"NumberForABool", [](const TempDir& d) { WriteText(d, R"({"sound": 1})"); },
     "sound: expected true or false"},
    {"NullForABool", [](const TempDir& d) { WriteText(d, R"({"haptics": null})"); },
     "haptics: expected true or false"},
    {"TextForMusic", [](const TempDir& d) { WriteText(d, R"({"music": "off"})"); },
     "music: expected true or false"},
    {"TextForABool", [](const TempDir& d) { WriteText(d, R"({"sound": true, "colorBlindMode": "yes"})"); },
     "colorBlindMode: expected true or false"},
    {"LargerThanAnyPreferencesFile",
     [](const TempDir& d) { d.Write("preferences.json", std::string(Preferences::kMaxFileBytes + 1, ' ')); },
     "more than any preferences file"},
    {"AFolder",
     [](const TempDir& d) {
         // The folder is given a file so that the test can show that its content is moved along
         // with it.
         std::filesystem::create_directory(d / "preferences.json");
         d.Write("preferences.json/inside", std::string_view("the player's"));
     },
     "not a regular file"},
};

class PreferencesDamaged : public ::testing::TestWithParam<Damaged> {};

// One bad member discards the whole file: in the TextForABool case sound is valid, yet all the
// preferences come back as defaults.
TEST_P(PreferencesDamaged, DefaultsAWarningAndTheFileKeptAsideFromTheNextSave) {
    const Damaged& d = GetParam();
    TempDir dir;
    std::filesystem::path file = dir / "preferences.json";
    d.make(dir);
    std::map<std::string, std::string> kept;
    // Works out the expected folder before Load changes it. "preferences.json" has 16 characters,
    // so substr(16) is what follows it: nothing for the file itself, "/inside" for the file in the
    // folder, which becomes "preferences.json.corrupt/inside".
    for (auto& [name, bytes] : Contents(dir)) kept["preferences.json.corrupt" + name.substr(16)] = bytes;

    Preferences::LoadResult loaded = Preferences::Load(file);
    EXPECT_EQ(loaded.data, PreferencesData{});
    // rfind with position 0 can match just at the start, so the warning has to begin with this
    // text, not merely contain it.
    EXPECT_EQ(loaded.warning.rfind("SA: preferences file " + file.string() + ": ", 0), 0u) << loaded.warning;
    EXPECT_NE(loaded.warning.find(d.says), std::string::npos) << loaded.warning;
    EXPECT_NE(loaded.warning.find("; kept as preferences.json.corrupt, playing with the default preferences"),
              std::string::npos)
        << loaded.warning;
    EXPECT_EQ(Contents(dir), kept) << "every byte the player had is kept, under the corrupt name";

    // The next Save starts a new file beside it.
    PreferencesData chosen{.sound = false};
    // With the damaged entry moved away the name is free, even where a folder stood, so Save
    // succeeds and the kept copy stays as it was.
    ASSERT_EQ(Preferences::Save(file, chosen), "");
    kept["preferences.json"] = Preferences::Encode(chosen);
    EXPECT_EQ(Contents(dir), kept);
    EXPECT_EQ(Preferences::Load(file).data, chosen);
}

INSTANTIATE_TEST_SUITE_P(Files, PreferencesDamaged, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

// The first damaged file gets the bare .corrupt name, the next ones .corrupt.1 and .corrupt.2, so
// a second accident doesn't overwrite what the first one saved.
TEST(PreferencesFile, EveryDamagedFileIsKeptUnderItsOwnNumber) {
    TempDir dir;
    std::filesystem::path file = dir / "preferences.json";
    for (int i = 0; i < 3; ++i) {
        Write(file, "bad " + std::to_string(i));
        const std::string kept =
            i == 0 ? "preferences.json.corrupt" : "preferences.json.corrupt." + std::to_string(i);
        // The comma belongs to the search: without it "preferences.json.corrupt" would also match
        // the numbered names.
        EXPECT_NE(Preferences::Load(file).warning.find("kept as " + kept + ","), std::string::npos);
    }
    EXPECT_EQ(Contents(dir), (std::map<std::string, std::string>{{"preferences.json.corrupt", "bad 0"},
                                                                 {"preferences.json.corrupt.1", "bad 1"},
                                                                 {"preferences.json.corrupt.2", "bad 2"}}));
}

// The old file has to survive a write that breaks off halfway, so the new text can't go straight
// into it.
TEST(PreferencesFile, AFailedSaveIsReportedAndKeepsTheOldFile) {
    TempDir dir;
    std::filesystem::path file = dir / "preferences.json";
    ASSERT_EQ(Preferences::Save(file, PreferencesData{.haptics = false}), "");
    std::string error;
    {
        // Lives just for this one Save. The encoded preferences are longer than 10 bytes, so the
        // write fails partway.
        StorageFull full(10);
        error = Preferences::Save(file, PreferencesData{.sound = false});
    }
    // The error names the file and ends with the system's own reason for the failure.
    EXPECT_EQ(error, "SA: could not save the preferences to " + file.string() + ": File too large");
    EXPECT_EQ(Contents(dir),
              (std::map<std::string, std::string>{
                  {"preferences.json", Preferences::Encode(PreferencesData{.haptics = false})}}))
        << "the old file whole, no temporary file left";
}

// Load clears away both leftovers, the fixed name and the one with numbers, and does not take
// their broken text for the preferences. The real file keeps its bytes, so loading does not
// rewrite it in Save's layout.
TEST(PreferencesFile, TemporaryFilesAKilledSaveLeftAreRemovedAtLoad) {
    TempDir dir;
    std::filesystem::path file = dir / "preferences.json";
    Write(file, R"({"sound": false})");
    Write(dir / "preferences.json.tmp", "{\"so");  // the fixed name an earlier version wrote
    Write(dir / "preferences.json.tmp-123-0", "{");
    EXPECT_EQ(Preferences::Load(file).data, PreferencesData{.sound = false});
    EXPECT_EQ(Contents(dir),
              (std::map<std::string, std::string>{{"preferences.json", R"({"sound": false})"}}));
}

// SetByName returns false and fills in the error for an unknown name, and likewise for a value
// other than the words true and false; sound is still on after the refused "off". The names are
// those used in the file.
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
    // The current preferences are shared by the whole process, so the changed mode must not reach
    // other tests.
    Preferences::ResetForTests();
}

}  // namespace
