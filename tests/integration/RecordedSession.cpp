// A session played by pointer presses and releases, recorded as a driver script, replays to the
// same board; a drag of the level map is recorded as a scroll, not as a click of the button it
// began on.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "app/driver/Driver.h"
#include "app/driver/Recorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "framework/PanelManager.h"
#include "tests/support/TestGame.h"

namespace {

// The board part of a state line: what a replay must reproduce.
nlohmann::json Board(const std::string& line) {
    nlohmann::json s = nlohmann::json::parse(line);
    return {{"level", s["level"]}, {"coins", s["coins"]},     {"result", s["result"]}, {"slots", s["slots"]},
            {"grid", s["grid"]},   {"shelves", s["shelves"]}, {"time", s["time"]}};
}

// One frame of the game, seen by the recorder as the window loop lets it.
void RecordedFrame(Recorder& recorder, TestGame& game) {
    recorder.BeforeFrame();
    game.Frames(1);
    recorder.AfterFrame();
}

TEST(RecordedSession, ReplaysHeadlessToTheSameBoard) {
    std::ostringstream script;
    std::string played;
    {
        TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}}});
        Recorder recorder(script);
        recorder.Start();
        auto frame = [&] { RecordedFrame(recorder, game); };
        // A press and a release a few frames apart, as a finger does.
        auto press = [&](int x, int y, int holdFrames) {
            float sx = 0, sy = 0;
            ASSERT_TRUE(Driver::StickmanScreenPoint(x, y, &sx, &sy));
            engine::Input::QueuePointer(engine::PointerEvent::Type::Down, {sx, sy});
            frame();
            for (int i = 0; i < holdFrames; ++i) frame();
            engine::Input::QueuePointer(engine::PointerEvent::Type::Up, {sx, sy});
            frame();
        };
        press(0, 0, 3);
        for (int i = 0; i < 20; ++i) frame();
        press(1, 0, 5);
        for (int i = 0; i < 300; ++i) frame();
        press(2, 0, 2);
        for (int i = 0; i < 400; ++i) frame();
        recorder.Finish();
        played = game.State();
    }
    std::string text = script.str();
    EXPECT_NE(text.find("tap 0 0"), std::string::npos) << text;
    EXPECT_NE(text.find("tap 1 0"), std::string::npos);

    TestGame replay({.levelFile = "collect_order.json", .boot = false});
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) replay.Do(line);
    EXPECT_EQ(Board(replay.State()).dump(), Board(played).dump());
}

// A press on a stickman that an open panel covers is refused in play; the recording keeps it as
// a comment, so the replay (where nothing covers it) does not take the stickman either.
TEST(RecordedSession, ATapUnderTheInterfaceStaysRefused) {
    std::ostringstream script;
    std::string played;
    {
        TestGame game({.levelFile = "collect_order.json", .set = {{"level", "3"}}});
        Recorder recorder(script);
        recorder.Start();
        auto press = [&](int x, int y) {
            float sx = 0, sy = 0;
            ASSERT_TRUE(Driver::StickmanScreenPoint(x, y, &sx, &sy));
            engine::Input::QueuePointer(engine::PointerEvent::Type::Down, {sx, sy});
            engine::Input::QueuePointer(engine::PointerEvent::Type::Up, {sx, sy});
            recorder.BeforeFrame();
            game.Frames(1);
            recorder.AfterFrame();
        };
        // A bare image over the board: a panel's buttons there would take the tap as a click.
        engine::Transform* ui = StandardAssets::PanelManager::manager->transform().Find("UI Canvas");
        engine::Image* cover = engine::UiBuilder::CreateImage(
            "img_cover", ui, engine::UiBuilder::Layout::Stretch(), engine::Color(0, 0, 0, 0.5f));
        press(0, 0);
        ASSERT_TRUE(game.LogContains("CAN'T CLICK - UI!"));
        cover->gameObject().SetActive(false);
        for (int i = 0; i < 10; ++i) {
            game.Frames(1);
            recorder.AfterFrame();
        }
        press(1, 0);
        for (int i = 0; i < 400; ++i) {
            game.Frames(1);
            recorder.AfterFrame();
        }
        recorder.Finish();
        played = game.State();
    }
    std::string text = script.str();
    EXPECT_NE(text.find("# tap 0 0 refused: under the interface"), std::string::npos) << text;
    EXPECT_EQ(text.find("\ntap 0 0"), std::string::npos) << text;

    TestGame replay({.levelFile = "collect_order.json", .boot = false});
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) replay.Do(line);
    EXPECT_EQ(Board(replay.State()).dump(), Board(played).dump()) << text;
}

TEST(RecordedSession, ADragOfTheMapIsAScrollAndClicksNothing) {
    std::ostringstream script;
    nlohmann::json played;
    {
        TestGame game({.set = {{"level", "60"}}});
        game.Click("btn_levels");
        Recorder recorder(script);
        recorder.Start();
        auto frame = [&] { RecordedFrame(recorder, game); };
        float sx = 0, sy = 0;
        ASSERT_TRUE(Driver::UiScreenPoint("btn_level_45", &sx, &sy));
        // The finger starts on a level button and pulls the map 200 pixels down.
        engine::Input::QueuePointer(engine::PointerEvent::Type::Down, {sx, sy});
        frame();
        for (int i = 1; i <= 10; ++i) {
            engine::Input::QueuePointer(engine::PointerEvent::Type::Move,
                                        {sx, sy - 20.0f * static_cast<float>(i)});
            frame();
        }
        engine::Input::QueuePointer(engine::PointerEvent::Type::Up, {sx, sy - 200});
        frame();
        recorder.Finish();
        played = nlohmann::json::parse(game.State());
    }
    ASSERT_TRUE(played.contains("map")) << "the drag replayed a level instead of scrolling";
    std::string text = script.str();
    EXPECT_EQ(text.find("click btn_level"), std::string::npos) << text;
    EXPECT_NE(text.find("scroll pan_levelView -"), std::string::npos) << text;

    TestGame replay({.boot = false});
    std::istringstream lines(text);
    std::string line;
    bool opened = false;
    while (std::getline(lines, line)) {
        // The recording begins with the map open, as the session was.
        if (!opened && line.rfind("scroll", 0) == 0) {
            replay.Click("btn_levels");
            opened = true;
        }
        replay.Do(line);
    }
    nlohmann::json again = nlohmann::json::parse(replay.State());
    ASSERT_TRUE(again.contains("map"));
    EXPECT_NEAR(again["map"]["scroll"].get<double>(), played["map"]["scroll"].get<double>(), 1.0);
}

}  // namespace
