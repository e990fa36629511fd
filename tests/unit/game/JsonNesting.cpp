// JSON nested past the reader's limit is refused with the file's name by every reader (assets,
// preferences, levels, the level command), however deep, instead of overflowing the stack.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "data/GameSettings.h"
#include "data/ItemDatas.h"
#include "data/JsonReader.h"
#include "data/LevelLoader.h"
#include "data/SettingsData.h"
#include "data/TextSettingsData.h"
#include "framework/Preferences.h"
#include "level/authoring/LevelCommand.h"
#include "tests/fixtures/TempDir.h"
#include "tests/support/TestGame.h"

using StandardAssets::JsonReader;

namespace {

// Taken from the reader, so the cases stay exactly at the limit and one past it if the limit is
// changed.
constexpr int kLimit = JsonReader::kMaxNesting;

// Only the part of the message that all readers share; the file's name is checked separately or
// put in front.
const std::string kRefusal = "arrays and objects nested more than " + std::to_string(kLimit) + " deep";

/// `depth` arrays, or objects {"a": ...}, around `core`.
std::string Nested(int depth, bool objects, const std::string& core = "1") {
    std::string text;
    // Nested(2, true) gives {"a":{"a":1}}. Brackets inside the core come on top of `depth`.
    for (int i = 0; i < depth; ++i) text += objects ? "{\"a\":" : "[";
    text += core;
    for (int i = 0; i < depth; ++i) text += objects ? "}" : "]";
    return text;
}

struct Depth {
    const char* name;
    int depth;
    // True wraps the core in objects, false in arrays.
    bool objects;
    /// A \u escape sends the text past the fast reader to nlohmann's.
    const char* core;
    // Whether the text should parse; if not, the nesting message is expected and no other.
    bool accepted;
};

class JsonNestingDepth : public ::testing::TestWithParam<Depth> {};

TEST_P(JsonNestingDepth, IsReadUpToTheLimitAndRefusedPastIt) {
    const Depth& d = GetParam();
    JsonReader reader("doc.json");
    const auto read = reader.ParseDocument(Nested(d.depth, d.objects, d.core));
    EXPECT_EQ(read.has_value(), d.accepted) << reader.error();
    // Compared whole: an accepted text leaves the error empty, and a refused one gives just the
    // document's name and the nesting message, with no parser text around it.
    EXPECT_EQ(reader.error(), d.accepted ? "" : "doc.json: " + kRefusal);
}

// Each limit is tried on both sides, for plain text and for text with an escape. The never-closed
// case puts a lone "[" inside 200000 objects, so the text is malformed as well; the nesting
// message is still expected, which means the depth has to be noticed before the syntax error.
INSTANTIATE_TEST_SUITE_P(Texts, JsonNestingDepth,
                         ::testing::Values(Depth{"ArraysAtTheLimit", kLimit, false, "1", true},
                                           Depth{"ArraysPastIt", kLimit + 1, false, "1", false},
                                           Depth{"ObjectsAtTheLimit", kLimit, true, "1", true},
                                           Depth{"ObjectsPastIt", kLimit + 1, true, "1", false},
                                           Depth{"EscapedAtTheLimit", kLimit, false, "\"\\u00e9\"", true},
                                           Depth{"EscapedPastIt", kLimit + 1, true, "\"\\u00e9\"", false},
                                           Depth{"FarPastItEscaped", 200000, false, "\"\\u00e9\"", false},
                                           Depth{"FarPastItNeverClosed", 200000, true, "[", false}),
                         [](const ::testing::TestParamInfo<Depth>& info) { return info.param.name; });

TEST(JsonNesting, BracketsInsideStringsAreNotCounted) {
    JsonReader reader("doc.json");
    // The string holds an escaped letter, 1000 "[", an escaped quote and 1000 "{". A depth count
    // that took the escaped quote for the end of the string would count the braces after it as
    // nesting. Only the one array around the string is real.
    const std::string deepText =
        "\"\\u00e9" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"";
    const auto read = reader.ParseDocument("[" + deepText + "]");
    ASSERT_TRUE(read) << reader.error();
    // The escaped letter becomes two bytes of UTF-8; the brackets and the quote between them are
    // 1000 + 1 + 1000 = 2001.
    EXPECT_EQ((*read)[0].string().size(), 2u + 2001u);
}

// Past the limit by far, and small enough for the preferences file's 64 KB.
const std::string kDeep = Nested(30000, false);

// One loader under test. The loaders report failure in different ways, so each case wraps its own
// in a function that returns plain text.
struct Reader {
    const char* name;
    // The name the deep text is written under, and so the name the message has to contain.
    const char* file;
    /// The reader's message for the file at `path`.
    std::function<std::string(const std::filesystem::path& path)> read;
};

class JsonNestingReaders : public ::testing::TestWithParam<Reader> {};

TEST_P(JsonNestingReaders, RefuseADeepFileNamingIt) {
    TempDir dir;
    const auto path = dir.Write(GetParam().file, kDeep);
    const std::string message = GetParam().read(path);
    // Path and refusal are searched for separately, so a loader may put its own words around them.
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    EXPECT_NE(message.find(kRefusal), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Files, JsonNestingReaders,
    ::testing::Values(
        Reader{"Settings", "SettingsData.json",
               [](const auto& p) { return StandardAssets::SettingsData::LoadFromFile(p).error; }},
        Reader{"TextStyles", "TextSettingsData.json",
               [](const auto& p) {
                   // The second argument is a directory; the file's own folder will do, as the
                   // text should be refused.
                   return StandardAssets::TextSettingsData::LoadFromFile(p, p.parent_path()).error;
               }},
        Reader{"ItemCatalog", "ItemDatas.json",
               [](const auto& p) { return ItemDatas::LoadFromFile(p).error; }},
        Reader{"GameSettings", "GameSettings.json",
               [](const auto& p) {
                   // This loader reports through a pointer. The string stays empty if nothing is
                   // reported, and then both searches in the test fail.
                   std::string error;
                   GameSettings::Load(p, &error);
                   return error;
               }},
        Reader{"Level", "Level 1.json",
               [](const auto& p) {
                   // Levels are read against an item catalogue, so the shipped one is loaded
                   // first; only the level file itself is deep.
                   const auto catalog =
                       ItemDatas::LoadFromFile(TestGame::SourceDir() / "assets" / "ItemDatas.json");
                   return LevelLoader::LoadFile(p, *catalog.catalog).error;
               }},
        Reader{"LevelCommand", "Level 1.json",
               [](const auto& p) {
                   std::ostringstream out, err;
                   const int code = LevelCommand::Run(
                       {"validate", "--assets", (TestGame::SourceDir() / "assets").string(), p.string()}, out,
                       err);
                   // Any exit code but 2 is returned as text that holds neither the path nor the
                   // refusal, so the test fails and shows the code.
                   return code == 2 ? err.str() : "exit code " + std::to_string(code);
               }},
        Reader{"Preferences", "preferences.json",
               [](const auto& p) {
                   // Preferences hand back a warning where the other loaders hand back an error.
                   const auto loaded = StandardAssets::Preferences::Load(p);
                   const bool keptAside =
                       std::filesystem::exists(p.parent_path() / "preferences.json.corrupt");
                   return keptAside ? loaded.warning : "not kept aside: " + loaded.warning;
               }}),
    [](const ::testing::TestParamInfo<Reader>& info) { return info.param.name; });

}  // namespace

namespace {

// The game used to crash at every start on such a file, before it could set it aside.
TEST(JsonNesting, AGameStartsPastADeepPreferencesFileAndKeepsItAside) {
    TempDir data;
    // Written before the game is built, because preferences are read while it starts. The
    // directory is declared first so that it also outlives the game.
    data.Write("preferences.json", kDeep);
    TestGame game({.levelFile = "single.json", .dataDir = data.path()});
    // The first state holds what was logged since the boot.
    const std::string state = game.State();
    EXPECT_NE(state.find("\"scene\":1"), std::string::npos) << state;
    EXPECT_NE(state.find(kRefusal), std::string::npos) << "the warning says what is wrong";
    // 30000 opening brackets, the "1" and 30000 closing ones make 60001 bytes; a shortened copy
    // would differ in size.
    EXPECT_EQ(TempDir::ReadBytes(data / "preferences.json.corrupt").size(), kDeep.size())
        << "kept aside whole";
}

}  // namespace
