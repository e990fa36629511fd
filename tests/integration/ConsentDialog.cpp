// The privacy consent dialog at boot: on a fresh record the game scene waits for "OK", nothing
// reaches the analytics log before it, "Privacy Policy" opens the notice and brings the dialog
// back, the answer is saved, and a script that does not answer is told how.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/SaveFile.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Browser.h"
#include "framework/LoadScript.h"
#include "framework/SA.h"
#include "tests/support/TestGame.h"

using StandardAssets::SA;

namespace {

nlohmann::json StateOf(TestGame& game) {
    return nlohmann::json::parse(game.State());
}

TEST(ConsentDialog, AFreshRecordWaitsForOkAndSendsNothingBefore) {
    TestGame game({.acceptConsent = false});
    auto* backend = engine::HeadlessBackend::Active();
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(backend->pendingAlerts().size(), 1u);
    EXPECT_EQ(backend->pendingAlerts().front().title, "Privacy Policy");
    EXPECT_EQ(backend->pendingAlerts().front().positiveLabel, "OK");
    EXPECT_EQ(backend->pendingAlerts().front().neutralLabel, "Privacy Policy");

    // Long past the boot timer and the bar, the loading scene still waits.
    game.Run(5);
    auto waiting = StateOf(game);
    EXPECT_EQ(waiting["scene"], 0);
    EXPECT_EQ(waiting["alert"]["title"], "Privacy Policy");
    EXPECT_EQ(waiting["alert"]["buttons"], nlohmann::json::array({"OK", "Privacy Policy"}));
    EXPECT_EQ(StandardAssets::LoadScript::_loadOperation, 1);
    EXPECT_FALSE(std::filesystem::exists(game.dataDir() / "analytics.jsonl"));
    EXPECT_FALSE(std::filesystem::exists(game.dataDir() / "save.data"));

    // The notice opens and the same dialog comes back.
    game.Do("alert Privacy Policy");
    auto reading = StateOf(game);
    EXPECT_EQ(reading["scene"], 0);
    // The notice the game ships, as a local page.
    ASSERT_EQ(reading["opened"].size(), 1u);
    const std::string opened = reading["opened"][0];
    EXPECT_EQ(opened.rfind("file:///", 0), 0u) << opened;
    EXPECT_EQ(opened, engine::Browser::FileAddress(
                          std::filesystem::canonical(TestGame::SourceDir() / "assets/privacy.html")));
    EXPECT_EQ(reading["alert"]["title"], "Privacy Policy");
    EXPECT_EQ(backend->alertsShown(), 2);
    EXPECT_FALSE(SA::SaveData.privacyPolicyAccepted);

    // "OK" lets the boot go on to the board; the answer is on disk.
    game.Do("alert OK");
    auto playing = StateOf(game);
    EXPECT_EQ(playing["scene"], 1);
    EXPECT_TRUE(playing["alert"].is_null());
    EXPECT_TRUE(playing["isGame"].get<bool>());
    EXPECT_TRUE(SA::SaveData.privacyPolicyAccepted);
    auto saved = StandardAssets::SaveFile::LoadSaveData(game.dataDir() / "save.data", true);
    EXPECT_TRUE(saved.data.privacyPolicyAccepted);
    EXPECT_TRUE(std::filesystem::exists(game.dataDir() / "analytics.jsonl"));
}

TEST(ConsentDialog, AnAcceptedRecordIsNeverAskedAgain) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("shelfcrew-consent-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        TestGame game({.dataDir = dir, .acceptConsent = false});
        game.Do("alert OK");
        EXPECT_EQ(engine::SceneManager::Get().activeScene(), 1);
    }
    {
        TestGame game({.dataDir = dir, .acceptConsent = false});
        EXPECT_EQ(engine::HeadlessBackend::Active()->alertsShown(), 0);
        EXPECT_EQ(engine::SceneManager::Get().activeScene(), 1);
    }
    std::filesystem::remove_all(dir);
}

TEST(ConsentDialog, SettingTheFlagBeforeBootSkipsIt) {
    TestGame game({.set = {{"privacyPolicyAccepted", "true"}}, .acceptConsent = false});
    EXPECT_EQ(engine::HeadlessBackend::Active()->alertsShown(), 0);
    EXPECT_EQ(StateOf(game)["scene"], 1);
}

struct Unanswered {
    const char* script;
    int line;
};

class ConsentUnanswered : public ::testing::TestWithParam<Unanswered> {};

// A board command while the dialog waits stops the run with a message that names the dialog
// and both ways past it; it never runs into the boot's time limit.
TEST_P(ConsentUnanswered, StopsWithHowToAnswer) {
    TestGame game({.boot = false, .acceptConsent = false});
    std::istringstream script(GetParam().script);
    std::ostringstream out, err;
    Driver driver(game.session(), out, err);
    EXPECT_EQ(driver.Run(script), 2);
    std::string expected =
        "error: line " + std::to_string(GetParam().line) +
        ": the alert \"Privacy Policy\" (buttons \"OK\", \"Privacy Policy\") waits for an answer "
        "before the game can start: answer it with the line \"alert OK\", or skip the consent "
        "dialog with \"set privacyPolicyAccepted true\" before the first command";
    EXPECT_NE(err.str().find(expected), std::string::npos) << err.str();
    EXPECT_EQ(engine::SceneManager::Get().activeScene(), 0);
}

INSTANTIATE_TEST_SUITE_P(Driver, ConsentUnanswered,
                         ::testing::Values(Unanswered{"set level 0\ntap 0 0\n", 2},
                                           Unanswered{"click btn_continue\n", 1},
                                           Unanswered{"tap-slot 0\n", 1},
                                           Unanswered{"run 1\nstate\nsettle\n", 3},
                                           Unanswered{"alert Privacy Policy\ntap 0 0\n", 2}));

}  // namespace
