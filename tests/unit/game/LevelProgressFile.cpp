// The progress file: the levels won as merged ranges, the round trip, damaged files refused with
// a message naming the field and kept aside, a link to a sound progress file written through,
// and the implicit levels won without a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/LevelProgress.h"
#include "framework/SA.h"
#include "tests/fixtures/TempDir.h"

using StandardAssets::LevelProgress;
using Ranges = LevelProgress::Ranges;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as they are on disk, so the comparisons below are byte for byte. A
// file that can't be opened reads as an empty string, not as an error.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One call of With: the ranges before, the level added, and the ranges that must come back. Both
// ends of a range are inclusive, so a single level n is {n, n}.
struct Merge {
    Ranges won;
    int level;
    Ranges expected;
};

class ProgressMerge : public ::testing::TestWithParam<Merge> {};

// With returns the new ranges, and the whole list is compared, so an extra, split or misplaced
// range fails as well as a missing level.
TEST_P(ProgressMerge, KeepsTheRangesSortedAndApart) {
    EXPECT_EQ(LevelProgress::With(GetParam().won, GetParam().level), GetParam().expected);
}

// Level 4 touches {1, 3} and extends it to {1, 4}; 2 already lies inside and changes nothing; 6
// leaves a gap at 4 and 5 and gets its own range; 4 between {1, 3} and {5, 9} joins both into {1,
// 9}; 1 before {5, 9} goes in front. The last case ends at the largest int, where computing "last
// + 1" to look for a neighbour would overflow.
INSTANTIATE_TEST_SUITE_P(LevelProgressFile, ProgressMerge,
                         ::testing::Values(Merge{{}, 1, {{1, 1}}}, Merge{{{1, 3}}, 4, {{1, 4}}},
                                           Merge{{{1, 3}}, 2, {{1, 3}}}, Merge{{{1, 3}}, 6, {{1, 3}, {6, 6}}},
                                           Merge{{{1, 3}, {5, 9}}, 4, {{1, 9}}},
                                           Merge{{{5, 9}}, 1, {{1, 1}, {5, 9}}},
                                           Merge{{{1, 2147483646}}, 2147483647, {{1, 2147483647}}}));

TEST(LevelProgressFile, SavedRangesLoadBack) {
    TempDir dir;
    const fs::path file = dir / "progress.json";
    const Ranges won{{1, 12}, {15, 15}};
    // Save returns an empty string on success and the error text otherwise. The test stops here on
    // failure because everything after it reads the file.
    ASSERT_EQ(LevelProgress::Save(file, won), "");
    EXPECT_EQ(Read(file), "{\n  \"won\": [[1, 12], [15, 15]]\n}\n");
    // Counts the entries of the folder: exactly one means that progress.json stands alone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "no temporary file left";
    LevelProgress::LoadResult loaded = LevelProgress::Load(file);
    EXPECT_EQ(loaded.warning, "");
    ASSERT_TRUE(loaded.won);
    EXPECT_EQ(*loaded.won, won);
}

TEST(LevelProgressFile, UnsortedOrOverlappingRangesSayTheSameAsMerged) {
    TempDir dir;
    fs::path file = dir.Write("progress.json", "{\"won\": [[7, 9], [1, 3], [2, 5], [6, 6]]}");
    LevelProgress::LoadResult loaded = LevelProgress::Load(file);
    ASSERT_TRUE(loaded.won) << loaded.warning;
    // Sorted, [1, 3] and [2, 5] overlap to 1 to 5, [6, 6] adjoins that, and [7, 9] adjoins 6,
    // which leaves one range from 1 to 9.
    EXPECT_EQ(*loaded.won, (Ranges{{1, 9}}));
}

// A missing file is the normal first start: no ranges and no warning, unlike a damaged file, which
// also gives no ranges but has to say why.
TEST(LevelProgressFile, NoFileIsQuiet) {
    TempDir dir;
    LevelProgress::LoadResult loaded = LevelProgress::Load(dir / "progress.json");
    EXPECT_FALSE(loaded.won);
    EXPECT_EQ(loaded.warning, "");
}

// The name becomes the test's suffix, text is the whole file, and says is a part of the warning
// that Load must give for it.
struct Damaged {
    const char* name;
    const char* text;
    const char* says;
};

class ProgressDamaged : public ::testing::TestWithParam<Damaged> {};

// Refusal moves the file: the old name is free afterwards and the same bytes stand under the
// .corrupt name.
TEST_P(ProgressDamaged, IsRefusedNamingTheFieldAndKeptAside) {
    TempDir dir;
    fs::path file = dir.Write("progress.json", GetParam().text);
    LevelProgress::LoadResult loaded = LevelProgress::Load(file);
    EXPECT_FALSE(loaded.won);
    EXPECT_NE(loaded.warning.find(GetParam().says), std::string::npos) << loaded.warning;
    EXPECT_NE(loaded.warning.find("kept as progress.json.corrupt"), std::string::npos) << loaded.warning;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Read(dir / "progress.json.corrupt"), GetParam().text);
}

// The paths count from zero, so in the Fraction case won[0][1] points at the 2.5, the second
// number of the first pair.
INSTANTIATE_TEST_SUITE_P(
    LevelProgressFile, ProgressDamaged,
    ::testing::Values(Damaged{"NotJson", "won 1-3", "progress.json"},
                      Damaged{"NotAnObject", "[1, 2]", "expected an object"},
                      Damaged{"NoWon", "{\"levels\": 3}", "won: missing"},
                      Damaged{"NotPairs", "{\"won\": [1, 2, 3]}", "won[0]"},
                      Damaged{"ThreeNumbers", "{\"won\": [[1, 2, 3]]}", "won[0]: expected [first, last]"},
                      Damaged{"Backwards", "{\"won\": [[4, 2]]}", "won[0]: expected 1 <= first <= last"},
                      Damaged{"Zero", "{\"won\": [[0, 2]]}", "won[0]: expected 1 <= first <= last"},
                      Damaged{"Fraction", "{\"won\": [[1, 2.5]]}", "won[0][1]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Save looks at what the link leads to. A readable progress file there is updated in place and the
// link stays, so a player can keep the file in another folder.
TEST(LevelProgressFile, ALinkToASoundProgressFileIsWrittenThrough) {
    TempDir dir;
    fs::path target = dir.Write("elsewhere/progress.json", "{\"won\": [[1, 2]]}");
    fs::create_directories(dir / "data");
    fs::create_symlink(target, dir / "data/progress.json");
    ASSERT_EQ(LevelProgress::Save(dir / "data/progress.json", {{1, 3}}), "");
    // symlink_status describes the link itself; plain status would follow it and report the
    // target.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "data/progress.json")));
    EXPECT_EQ(Read(target), "{\n  \"won\": [[1, 3]]\n}\n");
}

// The target here is no progress file, so writing through the link would destroy someone's notes.
// The link gives way to a regular file and the target keeps its text.
TEST(LevelProgressFile, ALinkToAnotherDocumentIsReplacedNotWritten) {
    TempDir dir;
    fs::path target = dir.Write("elsewhere/notes.txt", "my notes\n");
    fs::create_directories(dir / "data");
    fs::create_symlink(target, dir / "data/progress.json");
    ASSERT_EQ(LevelProgress::Save(dir / "data/progress.json", {{1, 3}}), "");
    EXPECT_EQ(Read(target), "my notes\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "data/progress.json")));
}

// SaveData.level counts the levels passed: at 4, levels 1 to 4 are won and 5 is the one reached;
// at 0 nothing is won yet.
TEST(LevelProgressFile, WithoutAFileTheLevelsBeforeTheOneReachedCountAsWon) {
    LevelProgress::ResetForTests();
    StandardAssets::SA::SaveData.level = 4;
    EXPECT_TRUE(LevelProgress::IsWon(1));
    EXPECT_TRUE(LevelProgress::IsWon(4));
    EXPECT_FALSE(LevelProgress::IsWon(5));
    StandardAssets::SA::SaveData.level = 0;
    EXPECT_FALSE(LevelProgress::IsWon(1));
    // SaveData is static and outlives the test, so it goes back to its defaults for the tests that
    // follow.
    StandardAssets::SA::SaveData = {};
}

// RequestReplay just leaves a request. The next BeginScene takes it up, returns its level and
// makes Replaying report it; the BeginScene after that finds no request and ends the replay.
TEST(LevelProgressFile, AReplayRequestLastsOneScene) {
    LevelProgress::ResetForTests();
    EXPECT_FALSE(LevelProgress::BeginScene());
    LevelProgress::RequestReplay(2);
    EXPECT_FALSE(LevelProgress::Replaying()) << "not before its scene";
    EXPECT_EQ(LevelProgress::BeginScene(), 2);
    EXPECT_EQ(LevelProgress::Replaying(), 2);
    EXPECT_FALSE(LevelProgress::BeginScene()) << "the next scene plays the level reached";
    EXPECT_FALSE(LevelProgress::Replaying());
}

}  // namespace
