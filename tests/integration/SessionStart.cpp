// What stops a game before it boots: another game on the same data folder, a bad settings
// asset; and what does not: a data folder that cannot be written.
#include <gtest/gtest.h>

#include "app/driver/GameSession.h"
#include "engine/core/Log.h"
#include "tests/fixtures/TempDir.h"
#include "tests/support/TestGame.h"

namespace {

// Prepares game sessions without playing them and checks the text that Prepare returns: empty when
// the game may start, otherwise the message that explains the refusal. A prepared session holds
// its data folder until it is destroyed, so the scopes in the tests decide which sessions compete
// for a folder. Trouble that does not stop the game is looked for in the log instead.
SessionOptions OptionsFor(const std::filesystem::path& assets, const std::filesystem::path& data) {
    SessionOptions options;
    options.assets = assets;
    options.dataDir = data;
    return options;
}

/// The shipped assets, linked one by one into a folder of their own, with `settings` as the
/// text of SettingsData.json.
std::filesystem::path AssetsWithSettings(const TempDir& dir, const std::string& settings) {
    const auto assets = dir / "assets";
    std::filesystem::create_directories(assets);
    for (const auto& entry : std::filesystem::directory_iterator(TestGame::SourceDir() / "assets")) {
        // The settings file must not be linked like the rest: the write below would then go
        // through the link and overwrite the shipped asset.
        if (entry.path().filename() != "SettingsData.json") {
            std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
        }
    }
    dir.Write("assets/SettingsData.json", settings);
    return assets;
}

class SessionStart : public ::testing::Test {
protected:
    // Reset on both sides, so that neither an earlier test in the same process nor this one leaves
    // state behind for the next.
    void SetUp() override { GameSession::ResetProcess(); }
    void TearDown() override { GameSession::ResetProcess(); }
};

TEST_F(SessionStart, ASecondGameOnTheSameDataFolderIsRefused) {
    TempDir dir;
    const auto assets = TestGame::SourceDir() / "assets";
    GameSession first;
    ASSERT_EQ(first.Prepare(OptionsFor(assets, dir / "data")), "");
    {
        GameSession second;
        EXPECT_EQ(second.Prepare(OptionsFor(assets, dir / "data")),
                  "the data folder " + (dir / "data").string() +
                      " is in use by another Shelf Crew; one game at a time per data folder (quit the other, "
                      "or give "
                      "this one its own --data-dir)");
        // The session just refused is used again, so a failed Prepare must leave it able to take
        // another folder while the first session keeps its own.
        EXPECT_EQ(second.Prepare(OptionsFor(assets, dir / "other")), "") << "another folder is free";
    }
}

TEST_F(SessionStart, TheDataFolderIsFreeAgainWhenTheGameEnds) {
    TempDir dir;
    const auto assets = TestGame::SourceDir() / "assets";
    {
        GameSession first;
        ASSERT_EQ(first.Prepare(OptionsFor(assets, dir.path())), "");
    }
    GameSession next;
    EXPECT_EQ(next.Prepare(OptionsFor(assets, dir.path())), "");
}

TEST_F(SessionStart, ABadSettingsAssetStopsTheGame) {
    TempDir dir;
    const auto assets = AssetsWithSettings(dir, R"({"loadSettings": {"loadSaveData": tru}})");
    GameSession session;
    const std::string error = session.Prepare(OptionsFor(assets, dir / "data"));
    // rfind with position 0 matches only at the start, so the file's path and the kind of error
    // are fixed while the parser's own wording after them may vary.
    EXPECT_EQ(error.rfind((assets / "SettingsData.json").string() + ": malformed JSON: ", 0), 0u) << error;
}

TEST_F(SessionStart, ADataFolderThatCannotBeMadeStillPlays) {
    TempDir dir;
    dir.Write("taken", std::string("a file where the folder should be"));
    GameSession session;
    // Marked before Prepare, so only lines logged from here on can satisfy the check. The plain
    // file named taken sits where a parent folder is needed, which gives the reason quoted in the
    // message.
    const std::uint64_t mark = engine::Log::Mark();
    EXPECT_EQ(session.Prepare(OptionsFor(TestGame::SourceDir() / "assets", dir / "taken/data")), "");
    EXPECT_TRUE(
        engine::Log::Contains(mark, "SA: the data folder " + (dir / "taken/data").string() +
                                        " cannot be used (Not a directory); progress will not be saved"));
}

}  // namespace
