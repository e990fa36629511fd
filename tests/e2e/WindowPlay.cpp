// The whole game in the window: a front-row stickman clicked with real SDL input leaves the grid,
// a small level is won and shows its win panel, the recorded session replays headless to the
// same board, and a script run in the window reports what the device was asked for as headless.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "RenderHarness.h"
#include "app/driver/Driver.h"
#include "app/driver/GameSession.h"
#include "app/driver/Recorder.h"
#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "engine/backend/Backend.h"
#include "engine/core/Screen.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "framework/PanelManager.h"
#include "framework/SA.h"

namespace {

std::filesystem::path Source() {
    return SHELF_SOURCE_DIR;
}

void PushClickHalf(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // SDL counts from the top-left, the engine from the bottom-left.
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(static_cast<float>(engine::Screen::height()) - y);
    SDL_PushEvent(&e);
}

nlohmann::json Board(const std::string& line) {
    nlohmann::json s = nlohmann::json::parse(line);
    return {{"level", s["level"]}, {"coins", s["coins"]}, {"result", s["result"]},
            {"slots", s["slots"]}, {"grid", s["grid"]},   {"shelves", s["shelves"]}};
}

SessionOptions Options(const std::string& dataName) {
    SessionOptions options;
    options.assets = Source() / "assets";
    options.levelFile = Source() / "tests" / "fixtures" / "levels" / "single.json";
    options.dataDir = std::filesystem::temp_directory_path() / dataName;
    std::filesystem::remove_all(*options.dataDir);
    return options;
}

TEST(WindowPlay, ClickWinAndReplayHeadless) {
    engine::sdl::SdlWindow* window = e2e::Window();
    ASSERT_NE(window, nullptr);
    std::ostringstream script;
    std::string played;
    {
        GameSession::ResetProcess();
        GameSession session;
        ASSERT_EQ(session.Prepare(Options("shelfcrew-e2e-window")), "");
        session.afterFrame = [window] {
            window->PumpEvents();
            window->Render();
        };
        std::ostringstream out, err;
        Driver driver(session, out, err);
        ASSERT_TRUE(driver.Execute("set privacyPolicyAccepted true", 1));
        ASSERT_TRUE(driver.Execute("set level 3", 1));
        ASSERT_TRUE(driver.Execute("run 0", 2)) << err.str();  // boots until the board can be tapped
        Recorder recorder(script);
        recorder.Start();
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                window->PumpEvents();  // SDL's queue into the engine's, before the recorder looks
                recorder.BeforeFrame();
                session.Step();
                recorder.AfterFrame();
            }
        };
        ClickableObject* stickman = GameManager::GetBottomObjects().front();
        float x = 0, y = 0;
        ASSERT_TRUE(Driver::StickmanScreenPoint(0, 0, &x, &y));
        PushClickHalf(SDL_MOUSEBUTTONDOWN, x, y);
        frames(3);
        PushClickHalf(SDL_MOUSEBUTTONUP, x, y);
        frames(1);
        EXPECT_TRUE(stickman->isClicked);
        EXPECT_TRUE(GameManager::GetBottomObjects().empty());
        frames(60 * 4);
        e2e::Frame shown = e2e::Capture("window_play_won");
        auto kinds = StandardAssets::PanelManager::manager->VisibleKinds();
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), StandardAssets::PanelType::win), kinds.end());
        // The win screen dims the board: its centre is darker than the sky of a board in play.
        engine::Color centre = shown.At(static_cast<float>(engine::Screen::width()) / 2,
                                        static_cast<float>(engine::Screen::height()) * 0.85f);
        EXPECT_LT(centre.r + centre.g + centre.b, 2.4f) << e2e::Describe(centre);
        recorder.Finish();
        ASSERT_TRUE(driver.Execute("state", 3));
        played = out.str();
    }
    GameSession::ResetProcess();
    GameSession replay;
    ASSERT_EQ(replay.Prepare(Options("shelfcrew-e2e-replay")), "");
    std::ostringstream out, err;
    Driver driver(replay, out, err);
    std::istringstream lines(script.str());
    ASSERT_EQ(driver.Run(lines), 0) << err.str();
    ASSERT_TRUE(driver.Execute("state", 999));
    std::string all = out.str();
    all.pop_back();  // the last line's end
    std::string last = all.substr(all.rfind('\n') + 1);
    EXPECT_EQ(Board(last).dump(), Board(played).dump()) << script.str();
    GameSession::ResetProcess();
}

// What the device was asked for in a state line: the part a windowed run must report as a
// headless one does.
nlohmann::json Device(const std::string& line) {
    nlohmann::json s = nlohmann::json::parse(line);
    return {{"sounds", s["sounds"]}, {"haptics", s["haptics"]}, {"events", s["events"]}};
}

std::vector<nlohmann::json> PlayScript(bool inWindow, const std::string& dataName) {
    GameSession::ResetProcess();
    std::unique_ptr<engine::sdl::SdlBackend> backend;
    GameSession session;
    EXPECT_EQ(session.Prepare(Options(dataName)), "");
    if (inWindow) {
        backend = std::make_unique<engine::sdl::SdlBackend>();
        engine::Backend::SetCurrent(backend.get());
        engine::sdl::SdlWindow* window = e2e::Window();
        session.afterFrame = [window, &backend] {
            window->PumpEvents();
            backend->Poll();
            window->Render();
        };
    }
    std::ostringstream out, err;
    Driver driver(session, out, err);
    std::istringstream script("set privacyPolicyAccepted true\nset level 3\nstate\ntap 0 0\nsettle\nstate\n");
    EXPECT_EQ(driver.Run(script), 0) << err.str();
    std::vector<nlohmann::json> lines;
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);) lines.push_back(Device(line));
    engine::Backend::SetCurrent(nullptr);
    GameSession::ResetProcess();
    return lines;
}

TEST(WindowPlay, StateListsSoundsHapticsAndEventsAsHeadless) {
    ASSERT_NE(e2e::Window(), nullptr);
    std::vector<nlohmann::json> windowed = PlayScript(true, "shelfcrew-e2e-window-state");
    std::vector<nlohmann::json> headless = PlayScript(false, "shelfcrew-e2e-headless-state");
    ASSERT_EQ(windowed.size(), 2u);
    EXPECT_EQ(windowed[1]["sounds"].front(), "tap");
    EXPECT_EQ(windowed[1]["haptics"].front(), "LightImpact");
    EXPECT_EQ(windowed[1]["events"].back()["event"], "game_finished");
    EXPECT_EQ(nlohmann::json(windowed).dump(), nlohmann::json(headless).dump());
}

}  // namespace
