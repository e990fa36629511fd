// A save that fails (storage full or not writable): logged every time, shown on screen once when
// saving starts to fail, retried by the next save, and the game goes on.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "framework/SA.h"
#include "framework/SaveFile.h"
#include "framework/SaveNotice.h"
#include "tests/fixtures/StorageFull.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;
using StandardAssets::SaveFile;
using StandardAssets::SaveNotice;


TEST(SaveFailures, AreShownOnceRetriedAndShownAgainAfterARecovery) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    const auto savePath = game.dataDir() / "save.data";
    ASSERT_EQ(SaveNotice::Visible(), nullptr);
    {
        StorageFull full;
        SA::SaveData.level = 4;
        SA::Save();
    }
    ASSERT_NE(SaveNotice::Visible(), nullptr);
    EXPECT_EQ(SaveNotice::Visible()->reasonText->text, "The storage is full. Trying again at the next save.");
    EXPECT_TRUE(SA::SaveFailing());
    EXPECT_TRUE(game.LogContains("SA: could not save to " + savePath.string() + ": File too large"));

    // The banner goes away by itself, on real time, and does not come back for the same trouble.
    game.Run(SaveNotice::kShowSeconds + SaveNotice::kFadeSeconds + 0.1f);
    EXPECT_EQ(SaveNotice::Visible(), nullptr);
    {
        StorageFull full;
        game.MarkLog();
        SA::Save();
    }
    EXPECT_EQ(SaveNotice::Visible(), nullptr);
    EXPECT_TRUE(game.LogContains("SA: could not save to " + savePath.string() + ": File too large"));

    // With room again the next save writes what the failed ones could not.
    game.MarkLog();
    SA::Save();
    EXPECT_FALSE(SA::SaveFailing());
    EXPECT_TRUE(game.LogContains("SA: saved to " + savePath.string() + " again"));
    EXPECT_EQ(SaveFile::LoadSaveData(savePath, true).data.level, 4);

    {
        StorageFull full;
        SA::Save();
    }
    EXPECT_NE(SaveNotice::Visible(), nullptr) << "a new run of failures is shown again";
}

TEST(SaveFailures, TheNoticeWordsTheCommonCausesForThePlayer) {
    EXPECT_EQ(SaveNotice::PlayerReason(std::strerror(ENOSPC)), "The storage is full");
    EXPECT_EQ(SaveNotice::PlayerReason(std::strerror(EROFS)), "The game's data folder cannot be written");
    EXPECT_EQ(SaveNotice::PlayerReason(std::strerror(EACCES)), "The game's data folder cannot be written");
    EXPECT_EQ(SaveNotice::PlayerReason("Input/output error"), "Input/output error");
}

TEST(SaveFailures, AWinThatCannotBeSavedStillOpensTheWinPanel) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    {
        StorageFull full;
        game.Tap(0, 0);
        game.Settle();
    }
    auto state = game.State();
    EXPECT_NE(state.find("\"result\":\"win\""), std::string::npos);
    EXPECT_NE(state.find("\"win\""), std::string::npos);
    EXPECT_NE(SaveNotice::Visible(), nullptr);
    EXPECT_EQ(SA::SaveData.level, 4) << "the win is kept in memory for the next save";
}
