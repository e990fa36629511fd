// A save that fails (storage full or not writable): logged every time, a banner when saving starts
// to fail and a mark until a save succeeds, retried on a timer, at save points and at quit, and
// the game goes on.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "data/SaveFile.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "framework/SA.h"
#include "framework/SaveNotice.h"
#include "tests/fixtures/StorageFull.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;
using StandardAssets::SaveFile;
using StandardAssets::SaveNotice;

TEST(SaveFailures, AreShownUntilASaveSucceedsAndRetriedOnATimer) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    const auto savePath = game.dataDir() / "save.data";
    // The boot saved once already, so keeping that file as the backup is the step that fails.
    const std::string failure = "SA: could not save to " + savePath.string() + " (its backup " +
                                savePath.string() + ".bak): File too large";
    ASSERT_EQ(SaveNotice::Visible(), nullptr);
    EXPECT_FALSE(SaveNotice::MarkVisible());
    {
        StorageFull full;
        SA::SaveData.level = 4;
        SA::Save();
        ASSERT_NE(SaveNotice::Visible(), nullptr);
        EXPECT_EQ(SaveNotice::Visible()->reasonText->text, "The storage is full. Trying again in a moment.");
        EXPECT_FALSE(SaveNotice::MarkVisible()) << "not over the banner, which says it already";
        EXPECT_TRUE(SA::SaveFailing());
        EXPECT_TRUE(game.LogContains(failure));

        // The banner goes away by itself, on real time; the mark stays while saving fails, also
        // through later save points that fail the same way, and the timer keeps trying.
        game.Run(SaveNotice::kShowSeconds + SaveNotice::kFadeSeconds + 0.1f);
        EXPECT_EQ(SaveNotice::Visible(), nullptr);
        EXPECT_TRUE(SaveNotice::MarkVisible());
        EXPECT_NE(game.State().find("\"img_notSaved\""), std::string::npos);
        game.MarkLog();
        SA::Save();
        EXPECT_TRUE(SaveNotice::MarkVisible());
        EXPECT_TRUE(game.LogContains(failure));
        game.MarkLog();
        game.Run(SA::kRetrySeconds);
        EXPECT_TRUE(game.LogContains(failure)) << "retried on the timer";
        EXPECT_TRUE(SaveNotice::MarkVisible());
    }

    // With room again, the timer writes what the failed saves could not, with no save point.
    game.MarkLog();
    game.Run(SA::kRetrySeconds + 0.1f);
    EXPECT_FALSE(SA::SaveFailing());
    EXPECT_FALSE(SaveNotice::MarkVisible());
    EXPECT_TRUE(game.LogContains("SA: saved to " + savePath.string() + " again"));
    EXPECT_EQ(SaveFile::LoadSaveData(savePath, true).data.level, 4);

    {
        StorageFull full;
        SA::Save();
    }
    EXPECT_NE(SaveNotice::Visible(), nullptr) << "a new run of failures is shown again";
    game.Run(SaveNotice::kShowSeconds + SaveNotice::kFadeSeconds + 0.1f);
    EXPECT_TRUE(SaveNotice::MarkVisible());
}

TEST(SaveFailures, AreRetriedWhenFocusIsLost) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    {
        StorageFull full;
        SA::SaveData.level = 8;
        SA::Save();
    }
    engine::Application::SetFocused(false);
    EXPECT_FALSE(SA::SaveFailing()) << "a page hidden or left may never come back";
    EXPECT_EQ(SaveFile::LoadSaveData(game.dataDir() / "save.data", true).data.level, 8);
    engine::Application::SetFocused(true);
}

TEST(SaveFailures, AreRetriedAtQuit) {
    TestGame game({.levelFile = "single.json", .set = {{"level", "3"}}});
    const auto savePath = game.dataDir() / "save.data";
    {
        StorageFull full;
        SA::SaveData.level = 9;
        SA::Save();
    }
    SA::RetryFailedSave();
    EXPECT_FALSE(SA::SaveFailing());
    EXPECT_EQ(SaveFile::LoadSaveData(savePath, true).data.level, 9);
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
