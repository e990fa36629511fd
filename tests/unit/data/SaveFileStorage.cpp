// Loading and saving the save file on disk: first start, restarts, damaged files kept aside,
// crashes between writing and renaming, failed writes, symbolic links, and the switch that turns
// storage off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/SaveFile.h"
#include "tests/fixtures/StorageFull.h"
#include "tests/fixtures/TempDir.h"

using StandardAssets::DataFile;
using StandardAssets::SaveData;
using StandardAssets::SaveFile;

namespace {

// Sets two numbers and a flag away from their defaults, so a load that falls back to a new record
// cannot pass for a successful one. RecordWithLevel(4) holds 20 coins.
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
    // A missing file is the normal state at first start, not damage, so it must give the defaults
    // without a warning.
    SaveFile::LoadResult loaded = SaveFile::LoadSaveData(dir / "save.data", true);
    EXPECT_EQ(loaded.data, SaveData{});
    EXPECT_TRUE(loaded.warnings.empty());
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(SaveFileStorage, AWonLevelComesBackAfterARestart) {
    TempDir dir;
    const auto path = dir / "save.data";
    // Starts from what loading returns for a missing file, as a first session would. The 1 and 5
    // expected after the restart also show that level and coins start at 0.
    SaveData data = SaveFile::LoadSaveData(path, true).data;
    data.level += 1;
    data.coins += 5;
    ASSERT_EQ(SaveFile::Save(path, data, true), "");

    SaveFile::LoadResult restarted = SaveFile::LoadSaveData(path, true);
    EXPECT_TRUE(restarted.warnings.empty());
    EXPECT_EQ(restarted.data.level, 1);
    EXPECT_EQ(restarted.data.coins, 5);
    EXPECT_EQ(TempDir::ReadBytes(path), SaveFile::Encode(data));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"save.data", "save.data.sum"}))
        << "no temporary file is left behind, and the first save has no earlier one to back up";

    // The second save is the first that has something to back up. restarted.data still holds level
    // 1, so encoding it gives the bytes the backup must have.
    data.level += 1;
    ASSERT_EQ(SaveFile::Save(path, data, true), "");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"save.data", "save.data.bak", "save.data.sum"}));
    EXPECT_EQ(TempDir::ReadBytes(dir / "save.data.bak"), SaveFile::Encode(restarted.data))
        << "the backup is the previous save, byte for byte";
    EXPECT_EQ(TempDir::ReadBytes(path), SaveFile::Encode(data));
}

TEST(SaveFileStorage, SaveCreatesAMissingDataFolder) {
    TempDir dir;
    // Two folder levels are missing, so creating just the last one would not be enough.
    const auto path = dir / "nested/folder/save.data";
    ASSERT_EQ(SaveFile::Save(path, RecordWithLevel(2), true), "");
    EXPECT_EQ(SaveFile::LoadSaveData(path, true).data, RecordWithLevel(2));
}

TEST(SaveFileStorage, LoadSaveDataFalseNeitherReadsNorWrites) {
    TempDir dir;
    // Level 9 is on disk so that reading it by mistake would show up as something other than the
    // defaults.
    const auto path = dir.Write("save.data", SaveFile::Encode(RecordWithLevel(9)));
    const auto before = TempDir::ReadBytes(path);

    SaveFile::LoadResult loaded = SaveFile::LoadSaveData(path, false);
    EXPECT_EQ(loaded.data, SaveData{}) << "the file must not be read";
    EXPECT_TRUE(loaded.warnings.empty());

    SaveData won = loaded.data;
    won.level += 1;
    // With storage off, Save returns the empty string just as after a successful write. A caller
    // cannot tell from the result that nothing was stored.
    EXPECT_EQ(SaveFile::Save(path, won, false), "");
    EXPECT_EQ(TempDir::ReadBytes(path), before);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"save.data"});
}

TEST(SaveFileStorage, LoadSaveDataFalseCreatesNoFile) {
    TempDir dir;
    EXPECT_EQ(SaveFile::Save(dir / "save.data", RecordWithLevel(1), false), "");
    EXPECT_TRUE(dir.Entries().empty());
}

// One kind of file that cannot be read at all, as opposed to Mending below, where the record can
// be repaired.
struct Corruption {
    // Becomes the last part of the test's name, so gtest requires it to be unique within the suite
    // and made of letters, digits and underscores.
    const char* label;
    // A plain function pointer, which the lambdas below convert to only as long as they capture
    // nothing. The bytes are built when the test runs, not when the suite is registered.
    std::vector<std::uint8_t> (*contents)();
    // Text that must appear somewhere in the warning, not the whole of it.
    const char* reason;
};

class SaveFileCorruptOnLoad : public ::testing::TestWithParam<Corruption> {};

TEST_P(SaveFileCorruptOnLoad, IsKeptAsideAndANewRecordStarts) {
    TempDir dir;
    const auto bytes = GetParam().contents();
    const auto path = dir.Write("save.data", bytes);

    SaveFile::LoadResult loaded = SaveFile::LoadSaveData(path, true);
    EXPECT_EQ(loaded.data, SaveData{});
    // Must stop the test on failure, because the next line takes the first warning by index.
    ASSERT_EQ(loaded.warnings.size(), 1u);
    const std::string& warning = loaded.warnings[0];
    // rfind with position 0 can match only at the very start, so a result of 0 means the warning
    // begins with this text.
    EXPECT_EQ(warning.rfind("SA: save file " + path.string() + " could not be read (", 0), 0u) << warning;
    EXPECT_NE(warning.find(GetParam().reason), std::string::npos) << warning;
    EXPECT_NE(warning.find("); kept as save.data.corrupt, starting a new record"), std::string::npos)
        << warning;
    // The damaged file is moved and not copied: save.data is gone, and no new one appears until
    // something is saved.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"save.data.corrupt"});
    EXPECT_EQ(TempDir::ReadBytes(dir / "save.data.corrupt"), bytes);

    // The next save starts the new record's file; the damaged one stays beside it for a developer.
    ASSERT_EQ(SaveFile::Save(path, loaded.data, true), "");
    // There is no save.data.bak, because the damaged file was already moved away and this save
    // found no earlier one to keep.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"save.data", "save.data.corrupt", "save.data.sum"}));
}

// Each case must fail for its own reason. The oversized file is one byte over kMaxFileBytes and
// filled with zeros, which is no valid stream either, so the size has to be checked before the
// contents for its warning to come out.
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
                                     auto bytes = SaveFile::Encode(RecordWithLevel(4));
                                     // Half the file keeps its valid start, so the reader gets
                                     // past the check that refuses Garbage and runs out of bytes
                                     // further on.
                                     bytes.resize(bytes.size() / 2);
                                     return bytes;
                                 },
                                 "file ends"},
                      Corruption{"LargerThanAnySaveFile",
                                 [] { return std::vector<std::uint8_t>(SaveFile::kMaxFileBytes + 1, 0); },
                                 "more than any save file"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SaveFileStorage, EveryDamagedFileIsKeptUnderItsOwnNumber) {
    TempDir dir;
    const auto path = dir / "save.data";
    std::vector<std::vector<std::uint8_t>> damaged;
    for (std::uint8_t i = 0; i < 3; ++i) {
        // The last byte differs in each round (0, 1, 2), so the comparisons at the end would show
        // a copy that was overwritten or stored under another's number.
        damaged.push_back({'b', 'a', 'd', i});
        dir.Write("save.data", damaged.back());
        const auto loaded = SaveFile::LoadSaveData(path, true);
        ASSERT_EQ(loaded.warnings.size(), 1u);
        // The first damaged file gets no number and the second gets .1. The comma in the search
        // below closes the name, so "save.data.corrupt" does not also match "save.data.corrupt.1".
        const std::string kept = i == 0 ? "save.data.corrupt" : "save.data.corrupt." + std::to_string(i);
        EXPECT_NE(loaded.warnings[0].find("kept as " + kept + ","), std::string::npos) << loaded.warnings[0];
    }
    EXPECT_EQ(dir.Entries(),
              (std::vector<std::string>{"save.data.corrupt", "save.data.corrupt.1", "save.data.corrupt.2"}));
    EXPECT_EQ(TempDir::ReadBytes(dir / "save.data.corrupt"), damaged[0]);
    EXPECT_EQ(TempDir::ReadBytes(dir / "save.data.corrupt.1"), damaged[1]);
    EXPECT_EQ(TempDir::ReadBytes(dir / "save.data.corrupt.2"), damaged[2]);
}

// One kind of file that decodes but holds members missing or out of range. Those members take
// their defaults and the rest is kept.
struct Mending {
    const char* label;
    std::vector<std::uint8_t> (*contents)();
    SaveData repaired;
    // The expected warnings in the order they are reported, without the prefix naming the file,
    // which the test adds because the path is known only at run time.
    std::vector<std::string> reasons;
};

/// A record whose class record lists no members at all.
std::vector<std::uint8_t> NoMembers() {
    // Builds the record by cutting a valid one right after the class name and appending an empty
    // member list, so everything before the cut is exactly what Encode writes.
    std::vector<std::uint8_t> out = SaveFile::Encode(SaveData{});
    const std::string name(SaveFile::kClassName);
    // Gives the position just past the first occurrence of the class name, which is where the
    // member count starts.
    const auto at = std::search(out.begin(), out.end(), name.begin(), name.end()) + name.size();
    std::vector<std::uint8_t> cut(out.begin(), at);
    // The count and the id are 32-bit numbers with the lowest byte first, so the 2 comes before
    // its three zeros.
    cut.insert(cut.end(), {0, 0, 0, 0, 2, 0, 0, 0, 11});  // member count 0, library id 2, end record
    return cut;
}

class SaveFileMendedOnLoad : public ::testing::TestWithParam<Mending> {};

TEST_P(SaveFileMendedOnLoad, IsKeptAsFoundBeforeTheRepairedRecordReplacesIt) {
    TempDir dir;
    const auto found = GetParam().contents();
    const auto path = dir.Write("save.data", found);

    SaveFile::LoadResult loaded = SaveFile::LoadSaveData(path, true);
    EXPECT_EQ(loaded.data, GetParam().repaired);
    std::vector<std::string> expected;
    for (const std::string& reason : GetParam().reasons)
        expected.push_back("SA: save file " + path.string() + ": " + reason);
    // The line about the repair comes last, after one line for each member that was changed.
    expected.push_back("SA: save file " + path.string() +
                       " was repaired; the file as found is kept as save.data.corrupt");
    EXPECT_EQ(loaded.warnings, expected);
    // The file as found is kept only as the .corrupt copy. It does not become save.data.bak, where
    // it could later be taken for a sound earlier save.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"save.data", "save.data.corrupt", "save.data.sum"}));
    EXPECT_EQ(TempDir::ReadBytes(dir / "save.data.corrupt"), found) << "the original is never lost";
    EXPECT_EQ(TempDir::ReadBytes(path), SaveFile::Encode(GetParam().repaired));
    // A second load without warnings shows that the repair reached the disk and its checksum
    // matches. Otherwise the same repair would be reported at each start.
    SaveFile::LoadResult again = SaveFile::LoadSaveData(path, true);
    EXPECT_TRUE(again.warnings.empty());
    EXPECT_EQ(again.data, GetParam().repaired);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileMendedOnLoad,
    ::testing::Values(Mending{"SlotCountOutOfRange",
                              [] {
                                  SaveData impossible = RecordWithLevel(6);
                                  // 524293 is the default 5 with bit 19 set (5 + 524288), so a
                                  // single flipped bit is enough to get here.
                                  impossible.slotCount = 524293;
                                  return SaveFile::Encode(impossible);
                              },
                              RecordWithLevel(6),
                              {"slotCount is 524293, outside 1 to 8; it takes its default 5"}},
                      Mending{"LevelSignBitFlipped",
                              [] {
                                  SaveData flipped = RecordWithLevel(45);
                                  // Setting the top bit of 45 gives -2147483648 + 45 =
                                  // -2147483603, the number in the expected warning.
                                  flipped.level |= std::int32_t(0x80000000u);
                                  return SaveFile::Encode(flipped);
                              },
                              [] {
                                  // Called on the spot, because repaired is a value and not a
                                  // function like contents. Only the level falls back to 0; the
                                  // 225 coins and the flag stay as they were.
                                  SaveData repaired = RecordWithLevel(45);
                                  repaired.level = 0;
                                  return repaired;
                              }(),
                              {"level is -2147483603, less than 0; it takes its default 0"}},
                      Mending{"NoMembers", NoMembers, SaveData{},
                              [] {
                                  // Goes through the members in the order of Members(), so the
                                  // loader must report the missing ones in that order too.
                                  std::vector<std::string> reasons;
                                  for (const SaveData::Member& m : SaveData::Members())
                                      reasons.push_back(std::string(m.name) +
                                                        " is missing; it takes its default " +
                                                        SaveData::DefaultText(m));
                                  return reasons;
                              }()}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SaveFileStorage, ACrashBetweenWritingAndRenamingLeavesTheOldFileWhole) {
    TempDir dir;
    const auto path = dir / "save.data";
    ASSERT_EQ(SaveFile::Save(path, RecordWithLevel(3), true), "");
    const auto before = TempDir::ReadBytes(path);

    // The crash applies to save.data's own temporary file; by then the backup and the checksum
    // file are already in place, as the entries below show.
    SaveFile::WriteOptions crash;
    crash.crashBeforeRename = true;
    EXPECT_NE(SaveFile::Save(path, RecordWithLevel(4), true, crash), "");
    // The second killed save finds 3 still in save.data, so the backup stays 3 and the checksum
    // file now names 5 and 3.
    EXPECT_NE(SaveFile::Save(path, RecordWithLevel(5), true, crash), "");

    EXPECT_EQ(TempDir::ReadBytes(path), before);
    const std::vector<std::string> entries = dir.Entries();
    // Three lasting files plus one temporary file from each of the two killed saves. If both had
    // used the same name there would be four.
    ASSERT_EQ(entries.size(), 5u) << "each save writes a temporary file of its own";
    EXPECT_EQ(entries[0], "save.data");
    EXPECT_EQ(entries[1], "save.data.bak");
    EXPECT_EQ(entries[2], "save.data.sum");
    // Only the start of the name is compared, because the part after tmp- differs from save to
    // save.
    EXPECT_EQ(entries[3].rfind("save.data.tmp-", 0), 0u);
    EXPECT_EQ(entries[4].rfind("save.data.tmp-", 0), 0u);

    // The next start removes what the killed saves left and loads the last whole file: the checksum
    // file already names the save that never landed, and the one before it, which is what is there.
    SaveFile::LoadResult restarted = SaveFile::LoadSaveData(path, true);
    EXPECT_TRUE(restarted.warnings.empty());
    EXPECT_EQ(restarted.data, RecordWithLevel(3));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"save.data", "save.data.bak", "save.data.sum"}));
}

TEST(SaveFileStorage, AStaleTemporaryFileOfAnEarlierVersionIsRemovedAtLoad) {
    TempDir dir;
    const auto path = dir.Write("save.data", SaveFile::Encode(RecordWithLevel(2)));
    // This name has no dash and suffix, unlike the ones saves write now, so the cleanup has to
    // look for it as well.
    dir.Write("save.data.tmp", std::string("half"));
    EXPECT_EQ(SaveFile::LoadSaveData(path, true).data, RecordWithLevel(2));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"save.data"});
}

TEST(SaveFileStorage, AFailedWriteIsReportedAndKeepsTheOldFile) {
    TempDir dir;
    const auto path = dir / "save.data";
    ASSERT_EQ(SaveFile::Save(path, RecordWithLevel(3), true), "");
    const auto before = TempDir::ReadBytes(path);

    std::string error;
    {
        // The limit holds only while this object lives. The braces end it right after the save, so
        // the later save in this test can write again; error is declared outside to outlive it.
        StorageFull full(100);
        error = SaveFile::Save(path, RecordWithLevel(4), true);
    }
    EXPECT_EQ(error, "SA: could not save to " + path.string() + " (its backup " + path.string() +
                         ".bak): File too large")
        << "the first step, keeping the sound file as the backup, is the one that meets the full disk";
    // Because the backup is written first, its failure ends the save before the checksum file or
    // save.data is touched. The checksum file still names level 3, so the load below accepts it.
    EXPECT_EQ(TempDir::ReadBytes(path), before);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"save.data", "save.data.sum"}))
        << "the partial temporary file is removed";
    EXPECT_EQ(SaveFile::LoadSaveData(path, true).data, RecordWithLevel(3));

    // Nothing sticks: the next save, with room again, writes the record.
    ASSERT_EQ(SaveFile::Save(path, RecordWithLevel(4), true), "");
    EXPECT_EQ(SaveFile::LoadSaveData(path, true).data, RecordWithLevel(4));
}

TEST(SaveFileStorage, ADataFolderThatCannotBeMadeIsReported) {
    TempDir dir;
    // A regular file takes the folder's name, so creating the folder fails whatever rights the
    // user running the test has.
    dir.Write("taken", std::string("a file where the folder should be"));
    const auto path = dir / "taken/save.data";
    const std::string error = SaveFile::Save(path, RecordWithLevel(1), true);
    EXPECT_EQ(error.rfind("SA: could not save to " + path.string() + " (", 0), 0u) << error;
    // Only the text after the last colon is compared, which is the system's reason. What comes
    // before it, such as which step failed, is left open.
    EXPECT_EQ(error.substr(error.rfind(": ")), ": Not a directory") << error;
}

TEST(SaveFileStorage, TempAndCorruptFilesSitBesideTheSaveFile) {
    // The temporary file must share the save file's folder: a rename replaces a file in one step
    // only within one file system.
    EXPECT_EQ(DataFile::TempPath("/data/shelfcrew/save.data", "12-0"), "/data/shelfcrew/save.data.tmp-12-0");
    EXPECT_EQ(DataFile::NumberedCorruptPath("/data/shelfcrew/save.data", 0),
              "/data/shelfcrew/save.data.corrupt");
    // Number 0 stands for the plain name, so the first numbered file is .1 and number 2 is the
    // third file kept.
    EXPECT_EQ(DataFile::NumberedCorruptPath("/data/shelfcrew/save.data", 2),
              "/data/shelfcrew/save.data.corrupt.2");
}
