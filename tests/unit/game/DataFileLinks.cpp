// The data folder's own files where something else stands in their place: links to a player's
// document, to a FIFO standing for a device, to nowhere, in a loop, or to a sound file, and
// temporary-looking names that are not the game's. Nothing outside the data folder is renamed,
// replaced, removed or created, and nothing blocks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/DataFile.h"
#include "data/SaveFile.h"
#include "framework/Preferences.h"
#include "tests/fixtures/TempDir.h"

using StandardAssets::DataFile;
using StandardAssets::Preferences;
using StandardAssets::PreferencesData;
using StandardAssets::SaveData;
using StandardAssets::SaveFile;

namespace fs = std::filesystem;

namespace {

// What the tests need to treat both data files alike. An empty string from load means no warnings,
// and one from save means success. The bytes save writes must equal sound(), since the tests
// compare the file with it after saving.
struct Kind {
    const char* name;
    /// A sound file of the kind.
    std::string (*sound)();
    /// Loads the file: the warnings, joined.
    std::string (*load)(const fs::path&);
    /// Saves the sound file's contents.
    std::string (*save)(const fs::path&);
};

// Shared by the sound and save entries of the save record, so the expected bytes and the saved
// ones come from the same values.
SaveData Level7() {
    SaveData data;
    data.level = 7;
    data.coins = 35;
    return data;
}

// Built from the iterator range and not from a C string, so zero bytes inside a binary file
// survive the comparison.
std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The lambdas capture nothing, which lets them convert to the plain function pointers in Kind. The
// two loaders report differently, one with a list of warnings and the other with a single string,
// and both are reduced to one text here.
const Kind kKinds[] = {
    {"save.data", [] { return AsText(SaveFile::Encode(Level7())); },
     [](const fs::path& p) {
         std::string all;
         for (const std::string& w : SaveFile::LoadSaveData(p, true).warnings) all += w + "\n";
         return all;
     },
     [](const fs::path& p) { return SaveFile::Save(p, Level7(), true); }},
    {"preferences.json", [] { return Preferences::Encode(PreferencesData{.colorBlindMode = true}); },
     [](const fs::path& p) { return Preferences::Load(p).warning; },
     [](const fs::path& p) { return Preferences::Save(p, PreferencesData{.colorBlindMode = true}); }},
};

class DataFileLinks : public ::testing::TestWithParam<Kind> {
protected:
    /// The data folder and, beside it, a folder standing for the rest of the disk.
    TempDir dir;
    fs::path data() const { return dir / "data"; }
    fs::path file() const { return data() / GetParam().name; }
    // Both folders have to exist before a test starts, because neither create_symlink nor mkfifo
    // makes missing parents.
    void SetUp() override {
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "elsewhere");
    }
    // symlink_status looks at the link and not at its target, so this also holds for a link that
    // leads nowhere or round in a loop.
    bool IsLink(const fs::path& p) const { return fs::is_symlink(fs::symlink_status(p)); }
};

TEST_P(DataFileLinks, ALinkToAPlayersDocumentIsSetAsideAndTheDocumentLeftAlone) {
    const std::string document = "my notes, not a save";
    const fs::path notes = dir.Write("elsewhere/notes.txt", document);
    // Neighbours with the names that leftovers and set-aside copies of notes.txt would have. Code
    // that resolved the link first and then tidied up beside the target would remove or overwrite
    // them. Each holds its own name as its contents, so a replaced file can be told from an
    // untouched one.
    for (const char* sibling :
         {"notes.txt.tmpl", "notes.txt.tmp.bak", "notes.txt.tmp-1-2", "notes.txt.corrupt"})
        dir.Write(std::string("elsewhere/") + sibling, std::string(sibling));
    fs::create_symlink(notes, file());

    const std::string warnings = GetParam().load(file());
    EXPECT_NE(warnings.find("kept as " + std::string(GetParam().name) + ".corrupt"), std::string::npos)
        << warnings;
    const fs::path kept = data() / (std::string(GetParam().name) + ".corrupt");
    EXPECT_TRUE(IsLink(kept)) << "the link itself is set aside";
    // The stored target is unchanged, so the player can still find the document through the link
    // that was set aside.
    EXPECT_EQ(fs::read_symlink(kept), notes);

    ASSERT_EQ(GetParam().save(file()), "");
    // Without symlink_status the check would follow a link, and would pass even if the file were
    // still a link to some regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file()))) << "the new file stands in the data folder";
    EXPECT_EQ(AsText(TempDir::ReadBytes(file())), GetParam().sound());

    EXPECT_EQ(AsText(TempDir::ReadBytes(notes)), document);
    std::vector<std::string> elsewhere;
    for (const auto& entry : fs::directory_iterator(dir / "elsewhere"))
        elsewhere.push_back(entry.path().filename());
    // directory_iterator gives no particular order. Sorted by character, '-' comes before '.', and
    // '.' before 'l', which is the order of the expected list.
    std::sort(elsewhere.begin(), elsewhere.end());
    EXPECT_EQ(elsewhere, (std::vector<std::string>{"notes.txt", "notes.txt.corrupt", "notes.txt.tmp-1-2",
                                                   "notes.txt.tmp.bak", "notes.txt.tmpl"}))
        << "nothing beside the link's target is touched";
    EXPECT_EQ(AsText(TempDir::ReadBytes(dir / "elsewhere/notes.txt.tmp-1-2")), "notes.txt.tmp-1-2");
}

TEST_P(DataFileLinks, ALinkToADeviceIsSetAsideWithoutOpeningIt) {
    // A FIFO stands for a device: opening it for reading or writing would block.
    const fs::path device = dir / "elsewhere/device";
    ASSERT_EQ(::mkfifo(device.c_str(), 0600), 0);
    fs::create_symlink(device, file());

    const std::string warnings = GetParam().load(file());
    // The warning is about what the link leads to, so the loader has to learn the target's type
    // without opening it.
    EXPECT_NE(warnings.find("not a regular file"), std::string::npos) << warnings;
    EXPECT_TRUE(IsLink(data() / (std::string(GetParam().name) + ".corrupt")));
    ASSERT_EQ(GetParam().save(file()), "");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(device))) << "the device is neither renamed nor replaced";
    // Setting aside must rename the link in the data folder; a .corrupt name here would mean the
    // target had been renamed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "elsewhere/device.corrupt")));
}

TEST_P(DataFileLinks, AFifoInTheDataFolderIsSetAsideWithoutBlocking) {
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    const std::string warnings = GetParam().load(file());
    EXPECT_NE(warnings.find("not a regular file"), std::string::npos) << warnings;
    // The FIFO itself is renamed, not copied, so what is kept is still a FIFO. Looking at its
    // status does not open it, so the test cannot block either.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(data() / (std::string(GetParam().name) + ".corrupt"))));
    ASSERT_EQ(GetParam().save(file()), "");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
}

TEST_P(DataFileLinks, ALinkToNowhereIsReplacedAndNoFolderIsMadeForIt) {
    // A link may be made to a path that does not exist. Two folders are missing on the way, so
    // saving through the link would first have to create them, which the last check rules out.
    fs::create_symlink(dir / "elsewhere/missing/folder/file", file());
    EXPECT_EQ(GetParam().load(file()), "") << "a link to nothing is a first start";
    ASSERT_EQ(GetParam().save(file()), "");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
    EXPECT_EQ(AsText(TempDir::ReadBytes(file())), GetParam().sound());
    EXPECT_FALSE(fs::exists(dir / "elsewhere/missing"));
}

TEST_P(DataFileLinks, ALoopOfLinksIsSetAsideAndReplaced) {
    // Relative targets are resolved from the link's own folder, so for save.data the path runs
    // save.data, other, save.data and so on without reaching a file.
    fs::create_symlink("other", file());
    fs::create_symlink(GetParam().name, data() / "other");
    const std::string warnings = GetParam().load(file());
    EXPECT_NE(warnings.find("is a symbolic link that leads to more links without end; kept as " +
                            std::string(GetParam().name) + ".corrupt"),
              std::string::npos)
        << warnings;
    ASSERT_EQ(GetParam().save(file()), "");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
}

TEST_P(DataFileLinks, ALinkToASoundFileIsReadAndWrittenThroughAndStays) {
    const fs::path target = dir.Write("elsewhere/mine", GetParam().sound());
    fs::create_symlink(target, file());
    EXPECT_EQ(GetParam().load(file()), "");
    ASSERT_EQ(GetParam().save(file()), "");
    EXPECT_TRUE(IsLink(file())) << "a link to a sound file is the player's choice and stays";
    EXPECT_EQ(AsText(TempDir::ReadBytes(target)), GetParam().sound());
    // The save went through the link, and the next load must still accept the result without a
    // warning.
    EXPECT_EQ(GetParam().load(file()), "");
    std::vector<std::string> elsewhere;
    for (const auto& entry : fs::directory_iterator(dir / "elsewhere"))
        elsewhere.push_back(entry.path().filename());
    EXPECT_EQ(elsewhere, std::vector<std::string>{"mine"})
        << "the backup and checksum live in the data folder";
}

// The load clears leftovers of interrupted saves, and matches their names strictly enough to spare
// files that merely look similar.
TEST_P(DataFileLinks, OnlyTheGamesOwnTemporaryNamesAreRemoved) {
    const std::string name = GetParam().name;
    dir.Write("data/" + name, GetParam().sound());
    // Two forms count as the game's own: the name plus ".tmp", or that followed by
    // "-number-number", as in ".tmp-123-0".
    const std::vector<std::string> own = {name + ".tmp", name + ".tmp-123-0"};
    // Each name misses the pattern in one way: extra letters, another extension, a first part that
    // is not a number, an empty second part, and no second part at all.
    const std::vector<std::string> others = {name + ".tmpl", name + ".tmp.bak", name + ".tmp-x-1",
                                             name + ".tmp-1-", name + ".tmp-12"};
    for (const std::string& n : own) dir.Write("data/" + n, std::string("half"));
    for (const std::string& n : others) dir.Write("data/" + n, std::string("mine"));
    // Clearing leftovers is not worth a warning, and their half-written contents must not disturb
    // the sound file beside them.
    EXPECT_EQ(GetParam().load(file()), "");
    for (const std::string& n : own) EXPECT_FALSE(fs::exists(data() / n)) << n;
    for (const std::string& n : others) EXPECT_TRUE(fs::exists(data() / n)) << n;
}

// Test names may not contain dots, so save.data becomes save_data.
INSTANTIATE_TEST_SUITE_P(Files, DataFileLinks, ::testing::ValuesIn(kKinds), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

}  // namespace
