// Loading and saving the save file on disk: first start, restarts, damaged files, crashes
// between writing and renaming, failed writes, and the switch that turns storage off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/SaveFile.h"
#include "tests/fixtures/TempDir.h"

using StandardAssets::SaveData;
using StandardAssets::SaveFile;

namespace {

// Coins follow from the level, so two records built here differ whenever their levels do: level 3
// gives 15 coins and level 4 gives 20. The tests below rely on this to tell which save they read
// back.
SaveData RecordWithLevel(int level) {
    SaveData data;
    data.level = level;
    data.coins = 5 * level;
    data.tutBlue = true;
    return data;
}

}  // namespace

TEST(SaveFileStorage, FirstStartGivesANewRecordAndWritesNothing) {
    TempDir dir;
    SaveFile::LoadResult loaded = SaveFile::LoadSaveData(dir / "save.data", true);
    EXPECT_EQ(loaded.data, SaveData{});
    // A missing file is not treated as damage, so there is no warning here, unlike an empty file,
    // which is one of the corrupt cases below.
    EXPECT_EQ(loaded.warning, "");
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(SaveFileStorage, AWonLevelComesBackAfterARestart) {
    TempDir dir;
    const auto path = dir / "save.data";
    SaveData data = SaveFile::LoadSaveData(path, true).data;
    // Starts from the record a first start returns, so the exact 1 and 5 checked after the restart
    // also pin that a new record has level 0 and no coins.
    data.level += 1;
    data.coins += 5;
    ASSERT_EQ(SaveFile::Save(path, data, true), "");

    SaveFile::LoadResult restarted = SaveFile::LoadSaveData(path, true);
    EXPECT_EQ(restarted.warning, "");
    EXPECT_EQ(restarted.data.level, 1);
    EXPECT_EQ(restarted.data.coins, 5);
    // Pins that the file holds the output of Encode and nothing else; a header or trailer added by
    // Save would fail here even if loading still worked.
    EXPECT_EQ(TempDir::ReadBytes(path), SaveFile::Encode(data));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"save.data"}) << "no temporary file is left behind";
}

TEST(SaveFileStorage, SaveCreatesAMissingDataFolder) {
    TempDir dir;
    // Two folder levels are missing, so creating only the direct parent would not be enough.
    const auto path = dir / "nested/folder/save.data";
    ASSERT_EQ(SaveFile::Save(path, RecordWithLevel(2), true), "");
    EXPECT_EQ(SaveFile::LoadSaveData(path, true).data, RecordWithLevel(2));
}

TEST(SaveFileStorage, LoadSaveDataFalseNeitherReadsNorWrites) {
    TempDir dir;
    // A valid record with level 9 and 45 coins is on disk, so a load that ignored the switch would
    // return something visibly different from a new record.
    const auto path = dir.Write("save.data", SaveFile::Encode(RecordWithLevel(9)));
    const auto before = TempDir::ReadBytes(path);

    SaveFile::LoadResult loaded = SaveFile::LoadSaveData(path, false);
    EXPECT_EQ(loaded.data, SaveData{}) << "the file must not be read";
    EXPECT_EQ(loaded.warning, "");

    SaveData won = loaded.data;
    won.level += 1;
    // A save that is switched off returns the empty string, the same as one that succeeded, so
    // only the unchanged bytes show that nothing was written.
    EXPECT_EQ(SaveFile::Save(path, won, false), "");
    EXPECT_EQ(TempDir::ReadBytes(path), before);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"save.data"});
}

TEST(SaveFileStorage, LoadSaveDataFalseCreatesNoFile) {
    TempDir dir;
    EXPECT_EQ(SaveFile::Save(dir / "save.data", RecordWithLevel(1), false), "");
    EXPECT_TRUE(dir.Entries().empty());
}

struct Corruption {
    // Becomes the last part of the test name, so it must be unique among the cases and hold only
    // letters, digits or underscores, as GoogleTest requires.
    const char* label;
    // A plain function pointer, so the bytes are built when the case runs and not when it is
    // registered. The lambdas given for it must not capture anything.
    std::vector<std::uint8_t> (*contents)();
    const char* reason;
};

class SaveFileCorruptOnLoad : public ::testing::TestWithParam<Corruption> {};

TEST_P(SaveFileCorruptOnLoad, IsKeptAsideAndANewRecordStarts) {
    TempDir dir;
    const auto bytes = GetParam().contents();
    const auto path = dir.Write("save.data", bytes);

    SaveFile::LoadResult loaded = SaveFile::LoadSaveData(path, true);
    EXPECT_EQ(loaded.data, SaveData{});
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the warning begins with this text. It ends in an open bracket, which the reason follows.
    EXPECT_EQ(loaded.warning.rfind("SA: save file " + path.string() + " could not be read (", 0), 0u)
        << loaded.warning;
    // The reason is looked for anywhere in the warning, so a decoder may add details such as sizes
    // without breaking the case.
    EXPECT_NE(loaded.warning.find(GetParam().reason), std::string::npos) << loaded.warning;
    EXPECT_NE(loaded.warning.find("); kept as save.data.corrupt, starting a new record"), std::string::npos)
        << loaded.warning;
    // The list must match exactly, which proves the damaged file was moved: a copy would leave
    // save.data in place as well.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"save.data.corrupt"});
    EXPECT_EQ(TempDir::ReadBytes(dir / "save.data.corrupt"), bytes);

    // The next save starts the new record's file; the damaged one stays beside it for a developer.
    ASSERT_EQ(SaveFile::Save(path, loaded.data, true), "");
    // The extra parentheses stop the macro from taking the comma inside the braces as the end of
    // its argument.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"save.data", "save.data.corrupt"}));
}

// Each entry runs as its own test, named after its label. The oversized case is one byte above
// kMaxFileBytes, so it probes the edge of the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileCorruptOnLoad,
    ::testing::Values(Corruption{"Garbage",
                                 [] {
                                     return std::vector<std::uint8_t>{'n', 'o', 't', ' ', 's', 'a', 'v', 'e'};
                                 },
                                 "not an MS-NRBF stream"},
                      Corruption{"Empty", [] { return std::vector<std::uint8_t>{}; }, "file ends"},
                      Corruption{"CutShortByAKill",
                                 [] {
                                     // The first half of a real encoding has a valid beginning, so
                                     // the decoder gets past the format check that stops the
                                     // Garbage case and fails by running out of input.
                                     auto bytes = SaveFile::Encode(RecordWithLevel(4));
                                     bytes.resize(bytes.size() / 2);
                                     return bytes;
                                 },
                                 "file ends"},
                      Corruption{"LargerThanAnySaveFile",
                                 [] { return std::vector<std::uint8_t>(SaveFile::kMaxFileBytes + 1, 0); },
                                 "more than any save file"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SaveFileStorage, ACrashBetweenWritingAndRenamingLeavesTheOldFileWhole) {
    TempDir dir;
    const auto path = dir / "save.data";
    ASSERT_EQ(SaveFile::Save(path, RecordWithLevel(3), true), "");
    const auto before = TempDir::ReadBytes(path);

    SaveFile::WriteOptions crash;
    // Makes Save stop after the temporary file is written but before it replaces the real one.
    crash.crashBeforeRename = true;
    EXPECT_NE(SaveFile::Save(path, RecordWithLevel(4), true, crash), "");

    EXPECT_EQ(TempDir::ReadBytes(path), before);
    // The leftover temporary file shows that the simulated crash came after the write, not before
    // it.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"save.data", "save.data.tmp"}));
    SaveFile::LoadResult restarted = SaveFile::LoadSaveData(path, true);
    EXPECT_EQ(restarted.warning, "");
    // Loading must ignore the temporary file, even though it is newer; picking it up would give
    // level 4 with 20 coins.
    EXPECT_EQ(restarted.data, RecordWithLevel(3));

    // The stale temporary file does not get in the way of the next save.
    ASSERT_EQ(SaveFile::Save(path, RecordWithLevel(5), true), "");
    EXPECT_EQ(SaveFile::LoadSaveData(path, true).data, RecordWithLevel(5));
    // The leftover was overwritten and then renamed to save.data, so neither it nor a second
    // temporary file remains.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"save.data"});
}

TEST(SaveFileStorage, AFailedWriteIsReportedAndKeepsTheOldFile) {
    TempDir dir;
    const auto path = dir / "save.data";
    ASSERT_EQ(SaveFile::Save(path, RecordWithLevel(3), true), "");
    const auto before = TempDir::ReadBytes(path);
    // A folder where the temporary file must go makes the write fail even for root.
    std::filesystem::create_directory(SaveFile::TempPath(path));

    const std::string error = SaveFile::Save(path, RecordWithLevel(4), true);
    // Only the beginning is compared, so the wording of the cause after the colon is left open.
    EXPECT_EQ(error.rfind("SA: could not save to " + path.string() + ": ", 0), 0u) << error;
    EXPECT_EQ(TempDir::ReadBytes(path), before);
    EXPECT_EQ(SaveFile::LoadSaveData(path, true).data, RecordWithLevel(3));
}

TEST(SaveFileStorage, TempAndCorruptFilesSitBesideTheSaveFile) {
    // The suffix is added to the full name and does not replace the extension. Staying in the same
    // folder also keeps the rename within one file system, which it needs to replace the old file
    // in a single step.
    EXPECT_EQ(SaveFile::TempPath("/data/shelfcrew/save.data"), "/data/shelfcrew/save.data.tmp");
    EXPECT_EQ(SaveFile::CorruptPath("/data/shelfcrew/save.data"), "/data/shelfcrew/save.data.corrupt");
}
