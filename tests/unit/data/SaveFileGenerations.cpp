// The save file's backup and checksum file: every save keeps the previous sound file as
// save.data.bak, a flipped bit is caught at start and the backup played instead, a kill between
// any two steps of a save loads without a warning, and a player's file without a checksum file
// loads as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/SaveFile.h"
#include "data/SaveSum.h"
#include "tests/fixtures/TempDir.h"

using StandardAssets::SaveData;
using StandardAssets::SaveFile;
using StandardAssets::SaveSum;

namespace fs = std::filesystem;

namespace {

// Coins follow from the level, so two generations differ in both members: Level(44) holds 220
// coins and Level(45) holds 225. A record that mixes the two generations therefore equals neither
// of them.
SaveData Level(int level) {
    SaveData data;
    data.level = level;
    data.coins = 5 * level;
    return data;
}

/// Two saves: level 44 then 45, so the backup holds 44.
fs::path TwoGenerations(const TempDir& dir) {
    const fs::path path = dir / "save.data";
    // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns a path. A failed save here marks the test as failed but lets it run
    // on.
    EXPECT_EQ(SaveFile::Save(path, Level(44), true), "");
    EXPECT_EQ(SaveFile::Save(path, Level(45), true), "");
    return path;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

/// Where a member's value bytes start in an encoded record.
std::size_t ValueOffset(std::string_view member) {
    // Counts back from the end of the record: the member values are taken to be the last 54 bytes
    // before one closing byte. The 54 is the summed width of the values, so adding or removing a
    // member of SaveData means changing it, or the offsets below point at the wrong bytes.
    std::size_t at = SaveFile::Encode(SaveData{}).size() - 1 - 54;
    // Adding up widths gives the right place only while Members() lists the members in the order
    // Encode writes their values.
    for (const SaveData::Member& m : SaveData::Members()) {
        if (m.name == member)
            return at;
        // A Bool takes one byte in the record; the other kinds are counted as four.
        at += m.kind == SaveData::Kind::Bool ? 1 : 4;
    }
    // An unknown name yields 0, the first byte of the file and not a value, so callers must pass a
    // name that Members() lists.
    return 0;
}

}  // namespace

TEST(SaveFileGenerations, AFileWithoutAChecksumFileLoadsAsBeforeAndGetsOneAtTheNextSave) {
    TempDir dir;
    // The bytes are written directly and not through Save, so neither a checksum file nor a backup
    // exists yet.
    const fs::path path = dir.Write("save.data", SaveFile::Encode(Level(12)));
    SaveFile::LoadResult loaded = SaveFile::LoadSaveData(path, true);
    EXPECT_EQ(loaded.data, Level(12));
    EXPECT_TRUE(loaded.warnings.empty()) << Joined(loaded.warnings);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"save.data"}) << "loading writes nothing";

    // This save finds a save.data that no checksum vouches for. It must still become the backup,
    // and the new checksum file must cover both generations.
    ASSERT_EQ(SaveFile::Save(path, Level(13), true), "");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"save.data", "save.data.bak", "save.data.sum"}));
    EXPECT_EQ(TempDir::ReadBytes(path), SaveFile::Encode(Level(13))) << "save.data keeps its exact bytes";
    EXPECT_EQ(TempDir::ReadBytes(dir / "save.data.bak"), SaveFile::Encode(Level(12)));
    const auto sum = SaveSum::Decode(TempDir::ReadBytes(dir / "save.data.sum"), "save.data");
    // Stops the test when decoding gave nothing, because the next lines dereference the result.
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->current, SaveSum::Of(SaveFile::Encode(Level(13))));
    EXPECT_EQ(sum->backup, SaveSum::Of(SaveFile::Encode(Level(12))));
}

// The checksum file names the sums of 45 and 44. A file with one flipped bit matches neither,
// because CRC-32 detects every single-bit change, so the loader has to turn to the backup.
TEST(SaveFileGenerations, EveryFlippedBitOfTheLevelOrCoinsIsCaughtAndTheBackupPlayed) {
    TempDir dir;
    const fs::path path = TwoGenerations(dir);
    const std::vector<std::uint8_t> good = TempDir::ReadBytes(path);
    // Number of damaged files set aside so far, which decides the name the next one gets. Two
    // members of 32 bits make 64 rounds, so the last name ends in .63.
    int kept = 0;
    for (const char* member : {"level", "coins"}) {
        for (int bit = 0; bit < 32; ++bit) {
            // Each round starts from the sound bytes, so exactly one bit is wrong and earlier
            // flips do not add up.
            std::vector<std::uint8_t> flipped = good;
            // Bit 13, for example, is in byte 13 / 8 = 1 of the value, under the mask 1 << 5.
            flipped[ValueOffset(member) + bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
            dir.Write("save.data", flipped);
            SaveFile::LoadResult loaded = SaveFile::LoadSaveData(path, true);
            // Many flips leave a believable record that no range check would refuse. Bit 0 of the
            // level turns 45 into 44 but leaves 225 coins, and comparing the whole record tells
            // that apart from the real backup with its 220.
            ASSERT_EQ(loaded.data, Level(44)) << member << " bit " << bit;
            ASSERT_EQ(loaded.warnings.size(), 1u) << Joined(loaded.warnings);
            const std::string corrupt =
                kept == 0 ? "save.data.corrupt" : "save.data.corrupt." + std::to_string(kept);
            EXPECT_EQ(loaded.warnings[0], "SA: save file " + path.string() +
                                              " does not match its checksum in save.data.sum; kept as " +
                                              corrupt + ", playing with the earlier save from save.data.bak");
            EXPECT_EQ(TempDir::ReadBytes(dir / corrupt), flipped) << "the file as found is kept";
            // With 44 back in save.data, the save that ends this round moves 44 to the backup and
            // writes 45, which is the state the next round needs.
            EXPECT_EQ(TempDir::ReadBytes(path), SaveFile::Encode(Level(44)))
                << "the backup takes its place at once";
            ++kept;
            // The next round starts again from two sound generations.
            ASSERT_EQ(SaveFile::Save(path, Level(45), true), "");
        }
    }
}

TEST(SaveFileGenerations, AKillBetweenAnyTwoStepsOfASaveLoadsWithoutAWarning) {
    // The steps of saving 46 over 45: the backup becomes 45, the checksum file names 46 and 45,
    // then save.data becomes 46. After each, the game must load 45 or 46 and set nothing aside.
    for (int steps = 0; steps <= 3; ++steps) {
        // A fresh folder for each step count, so each run starts from 45 with 44 as its backup.
        TempDir dir;
        const fs::path path = TwoGenerations(dir);
        // Step 1 is done by hand: the backup already holds 45 while the checksum file still names
        // 45 and 44. For steps 2 and 3 the save below makes this copy itself, so doing it early
        // changes nothing.
        if (steps >= 1)
            fs::copy_file(path, dir / "save.data.bak", fs::copy_options::overwrite_existing);
        if (steps == 2) {
            SaveFile::WriteOptions crash;
            // The save stops after the checksum file names 46 and 45 but before save.data is
            // replaced. The 45 still in place then matches the backup's entry and not the current
            // one, and that must count as sound.
            crash.crashBeforeRename = true;
            ASSERT_NE(SaveFile::Save(path, Level(46), true, crash), "");
        }
        if (steps == 3) {
            ASSERT_EQ(SaveFile::Save(path, Level(46), true), "");
        }
        SaveFile::LoadResult loaded = SaveFile::LoadSaveData(path, true);
        EXPECT_TRUE(loaded.warnings.empty()) << "after step " << steps << ":\n" << Joined(loaded.warnings);
        EXPECT_EQ(loaded.data, steps == 3 ? Level(46) : Level(45)) << "after step " << steps;

        // And a damaged save.data then still finds a sound backup.
        dir.Write("save.data", std::string("junk"));
        loaded = SaveFile::LoadSaveData(path, true);
        // After step 1 the backup holds 45, which matches the checksum file's current entry and
        // not its backup entry. The loader has to accept a backup that matches either one, or this
        // case would lose the 45.
        EXPECT_EQ(loaded.data.level, steps == 0 ? 44 : 45) << "after step " << steps;
        EXPECT_NE(Joined(loaded.warnings).find("playing with the earlier save from save.data.bak"),
                  std::string::npos)
            << Joined(loaded.warnings);
    }
}

TEST(SaveFileGenerations, WithTheBackupDamagedTooTheFileIsPlayedAsItStands) {
    TempDir dir;
    const fs::path path = TwoGenerations(dir);
    std::vector<std::uint8_t> flipped = TempDir::ReadBytes(path);
    // Flips the lowest bit of the coins, 225 to 224. The record still decodes, so only the
    // checksum shows the damage.
    flipped[ValueOffset("coins")] ^= 1;
    dir.Write("save.data", flipped);
    dir.Write("save.data.bak", std::string("junk"));

    SaveFile::LoadResult loaded = SaveFile::LoadSaveData(path, true);
    SaveData expected = Level(45);
    expected.coins ^= 1;
    EXPECT_EQ(loaded.data, expected) << "what the file holds is the best there is";
    ASSERT_EQ(loaded.warnings.size(), 1u) << Joined(loaded.warnings);
    EXPECT_EQ(loaded.warnings[0],
              "SA: save file " + path.string() +
                  " does not match its checksum in save.data.sum and save.data.bak does not "
                  "match its checksum either; kept as save.data.corrupt, playing with what it holds");
    EXPECT_EQ(TempDir::ReadBytes(dir / "save.data.corrupt"), flipped);

    // Now neither file can be decoded. Unlike the flipped record above, there is nothing left to
    // play with, so the defaults are returned.
    dir.Write("save.data", std::string("junk"));
    loaded = SaveFile::LoadSaveData(path, true);
    EXPECT_EQ(loaded.data, SaveData{});
    EXPECT_NE(Joined(loaded.warnings).find("could not be read (not an MS-NRBF stream"), std::string::npos)
        << Joined(loaded.warnings);
}

TEST(SaveFileGenerations, AChecksumFileThatCannotBeUsedIsReportedAndRewrittenAtTheNextSave) {
    TempDir dir;
    const fs::path path = TwoGenerations(dir);
    dir.Write("save.data.sum", std::string("scribbled over"));
    SaveFile::LoadResult loaded = SaveFile::LoadSaveData(path, true);
    EXPECT_EQ(loaded.data, Level(45));
    EXPECT_EQ(loaded.warnings,
              std::vector<std::string>{"SA: checksum file " + (dir / "save.data.sum").string() +
                                       " cannot be used (not a checksum file); save.data is read "
                                       "without it"});
    // The save cannot check the 45 on disk against the scribbled checksum file, yet it must still
    // keep it as the backup, as the last line of this test verifies.
    ASSERT_EQ(SaveFile::Save(path, Level(46), true), "");
    loaded = SaveFile::LoadSaveData(path, true);
    EXPECT_TRUE(loaded.warnings.empty()) << Joined(loaded.warnings);
    EXPECT_EQ(TempDir::ReadBytes(dir / "save.data.bak"), SaveFile::Encode(Level(45)));
}

TEST(SaveSumText, RoundTripsAndRefusesAnythingElse) {
    SaveSum sum;
    sum.current = SaveSum::Entry{611, 0x1a2b3c4d};
    sum.backup = SaveSum::Entry{611, 0xdeadbeef};
    const std::string text = sum.Encode("save.data");
    // The exact text is pinned because Decode must read files that earlier runs wrote: a header
    // line, then one line per file with its name, a decimal number and the CRC as eight lowercase
    // hex digits.
    EXPECT_EQ(text, "shelfcrew save checksums 1\nsave.data 611 1a2b3c4d\nsave.data.bak 611 deadbeef\n");
    auto bytes = [](const std::string& t) { return std::vector<std::uint8_t>(t.begin(), t.end()); };
    const auto back = SaveSum::Decode(bytes(text), "save.data");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->current, sum.current);
    EXPECT_EQ(back->backup, sum.backup);
    EXPECT_EQ(SaveSum::Of(bytes("123456789")).crc, 0xCBF43926u) << "the standard CRC-32 check value";
    // In order: empty text, a header without its line end, a header numbered 2, uppercase hex,
    // seven hex digits instead of eight, a negative number, the same name twice, and a name that
    // is not the save file's. Reading is strict, so a damaged checksum file is refused as a whole
    // and not half believed.
    for (const std::string bad :
         {"", "shelfcrew save checksums 1", "shelfcrew save checksums 2\n",
          "shelfcrew save checksums 1\nsave.data 611 1A2B3C4D\n",
          "shelfcrew save checksums 1\nsave.data 611 1a2b3c4\n",
          "shelfcrew save checksums 1\nsave.data -1 1a2b3c4d\n",
          "shelfcrew save checksums 1\nsave.data 611 1a2b3c4d\nsave.data 611 1a2b3c4d\n",
          "shelfcrew save checksums 1\nother 611 1a2b3c4d\n"})
        EXPECT_FALSE(SaveSum::Decode(bytes(bad), "save.data")) << bad;
}
