// The page's game: waits for browser storage, boots, then per animation frame pumps input,
// delivers dialog answers, runs the fixed steps due and draws. The exported query functions let a
// test read the driver's state line and where stickmen, slots and buttons are on the screen.
#include "app/web/WebGame.h"

#include <emscripten.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/driver/CommandLine.h"
#include "app/driver/Driver.h"
#include "app/driver/GameSession.h"
#include "app/driver/ScreenLayout.h"
#include "app/driver/StateReport.h"
#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "engine/backend/Backend.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/platform/web/StepClock.h"
#include "engine/platform/web/WebBackend.h"
#include "engine/platform/web/WebMainLoop.h"
#include "engine/platform/web/WebPage.h"
#include "engine/platform/web/WebStorage.h"
#include "framework/GamePause.h"

namespace {

using engine::web::WebPage;

// At most this many steps a frame: down to 10 frames a second the game keeps time; a device
// slower still plays slower rather than in ever bigger jumps.
constexpr int kMaxStepsPerFrame = 6;
constexpr double kMaxFrameGapSeconds = 0.25;

struct WebGame {
    SessionOptions options;
    std::unique_ptr<engine::sdl::SdlWindow> window;
    engine::web::WebBackend backend;
    GameSession session;
    std::unique_ptr<StateReport> report;
    engine::web::StepClock clock{GameSession::kFrameSeconds, kMaxStepsPerFrame, kMaxFrameGapSeconds};
    enum class Phase { WaitingForStorage, Playing, Stopped } phase = Phase::WaitingForStorage;
    double lastFrameMs = -1;
    engine::sdl::SafeAreaInsets safeArea;
    bool sideways = false;  // the page shows its "turn your phone" card
};

WebGame* game = nullptr;  // lives as long as the page

void Stop(const std::string& message) {
    game->phase = WebGame::Phase::Stopped;
    WebPage::ShowFatal(message);
}

// The boot resets every pause: a phone turned before it stays paused after it.
void ApplySideways() {
    using StandardAssets::GamePause;
    if (game->sideways) {
        GamePause::Hold(GamePause::Reason::Sideways);
    } else {
        GamePause::Release(GamePause::Reason::Sideways);
    }
}

void Boot() {
    std::string error = game->session.Prepare(game->options);
    if (!error.empty()) {
        Stop("The game could not start: " + error);
        return;
    }
    // The first state line tells what the boot logged (a damaged save file set aside, say).
    game->report = std::make_unique<StateReport>();
    game->report->Begin();
    game->session.Boot();
    game->phase = WebGame::Phase::Playing;
    ApplySideways();
}

void Frame(double timestampMs) {
    if (game->phase == WebGame::Phase::WaitingForStorage) {
        if (!engine::web::WebStorage::Ready())
            return;
        Boot();
    }
    if (game->phase != WebGame::Phase::Playing)
        return;
    double started = WebPage::NowMs();
    engine::sdl::SafeAreaInsets& insets = game->safeArea;
    if (WebPage::SafeAreaInsets(&insets.left, &insets.top, &insets.right, &insets.bottom))
        game->window->SetSafeAreaInsets(insets);
    game->window->PumpEvents();  // a page cannot be closed from inside
    game->backend.Poll();
    int steps = game->clock.Advance(timestampMs / 1000.0);
    for (int i = 0; i < steps; ++i) game->session.Step();
    if (steps > 0)
        game->window->Render();
    if (GameSession::Playable())
        WebPage::Mark("playable");
    double interval = game->lastFrameMs < 0 ? 0 : timestampMs - game->lastFrameMs;
    game->lastFrameMs = timestampMs;
    WebPage::RecordFrame(WebPage::NowMs() - started, interval);
}

nlohmann::json RectJson(const engine::Rect& r) {
    return nlohmann::json::array({r.x, r.y, r.width, r.height});
}

nlohmann::json LayoutJson(const ScreenLayout& layout) {
    nlohmann::json buttons = nlohmann::json::array();
    for (const ScreenLayout::Button& b : layout.buttons)
        buttons.push_back({{"name", b.name}, {"rect", RectJson(b.rect)}});
    return {{"topBarBottom", layout.topBarBottom},
            {"shelves", RectJson(layout.shelves)},
            {"board", RectJson(layout.board)},
            {"buttons", buttons}};
}

nlohmann::json PointJson(bool found, float x, float y) {
    if (!found)
        return nullptr;
    return nlohmann::json::array({x, y});
}

}  // namespace

int RunWeb(const CommandLine& cl) {
    game = new WebGame();
    game->options = cl.session;
    // One folder, mounted before anything reads it: the same path the session then uses.
    game->options.dataDir = engine::Application::ResolveDataFolder(cl.session.dataDir);
    engine::web::WebStorage::Mount(*game->options.dataDir);

    WebPage::Prepare();
    std::string error;
    engine::sdl::WindowOptions window;
    window.width = cl.width;
    window.height = cl.height;
    game->window = engine::sdl::SdlWindow::Open(window, &error);
    if (!game->window) {
        Stop("This browser cannot show the game (it needs WebGL 2): " + error);
        return 0;
    }
    WebPage::FollowFocus();
    game->sideways = EM_ASM_INT({ return Module['shelfSideways'] ? 1 : 0; }) != 0;
    game->backend.SetCapture([](const std::filesystem::path& path) { return game->window->SavePng(path); });
    engine::Backend::SetCurrent(&game->backend);
    engine::web::WebMainLoop::Start(Frame);
    return 0;
}

extern "C" {

/// The page's card for a phone held sideways shows (1) or hides (0): the game pauses at once
/// while it shows, as it does for a hidden page.
EMSCRIPTEN_KEEPALIVE void shelf_web_sideways(int sideways) {
    if (game == nullptr)
        return;
    game->sideways = sideways != 0;
    if (game->phase == WebGame::Phase::Playing)
        ApplySideways();
}

/// The driver's state line plus "playable", "settled", the canvas's size and safe area in pixels
/// (x, y from the bottom left, width, height), each stage-0 stickman's and slot's tap point in
/// drawable pixels (origin bottom-left), and the layout: the top bar's lower edge, the shelves'
/// and the board's bounds and every button shown, as rectangles in those pixels.
EMSCRIPTEN_KEEPALIVE const char* shelf_web_state() {
    static std::string text;
    nlohmann::json out;
    bool playing = game != nullptr && game->report != nullptr;
    out["playable"] = playing && GameSession::Playable();
    out["settled"] = playing && GameSession::Settled();
    out["pixels"] = {engine::Screen::width(), engine::Screen::height()};
    engine::Rect safe = engine::Screen::safeArea();
    out["safeArea"] = {safe.x, safe.y, safe.width, safe.height};
    out["state"] =
        playing ? nlohmann::json::parse(game->report->Line(game->session)) : nlohmann::json(nullptr);
    nlohmann::json stickmen = nlohmann::json::array();
    nlohmann::json slots = nlohmann::json::array();
    if (playing && GameManager::instance != nullptr) {
        for (ClickableObject* c : GameManager::GetBottomObjects()) {
            float x = 0, y = 0;
            bool found = Driver::StickmanScreenPoint(c->myCoor.x, c->myCoor.y, &x, &y);
            stickmen.push_back({{"x", c->myCoor.x}, {"y", c->myCoor.y}, {"point", PointJson(found, x, y)}});
        }
        for (std::size_t i = 0; i < GameManager::instance->slots.size(); ++i) {
            float x = 0, y = 0;
            bool found = Driver::SlotScreenPoint(static_cast<int>(i), &x, &y);
            slots.push_back({{"index", i}, {"point", PointJson(found, x, y)}});
        }
    }
    out["stickmen"] = stickmen;
    out["slotPoints"] = slots;
    if (playing)
        out["layout"] = LayoutJson(ScreenLayout::Measure());
    text = out.dump();
    return text.c_str();
}

/// The centre of the first active UI element named `name`, in drawable pixels, or null.
EMSCRIPTEN_KEEPALIVE const char* shelf_web_ui_point(const char* name) {
    static std::string text;
    float x = 0, y = 0;
    bool found = game != nullptr && game->report != nullptr && Driver::UiScreenPoint(name, &x, &y);
    text = PointJson(found, x, y).dump();
    return text.c_str();
}
}
