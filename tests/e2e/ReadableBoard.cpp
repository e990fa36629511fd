// What a player reads on the board, measured on the drawn frame at 540 x 960: the outline of every
// tappable stickman stands out 3:1 from the ground around it, the locked slot's price and a
// waiting stickman's count and dots are at least 14 pixels high, the reason for a refused tap is
// large, outlined and whole on the screen beside the finger; and the window losing focus or being
// minimised pauses the game until it comes back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "RenderHarness.h"
#include "app/driver/GameSession.h"
#include "board/ClickableObject.h"
#include "board/FeedbackScript.h"
#include "board/GameManager.h"
#include "board/SettingsScript.h"
#include "board/SlotObject.h"
#include "data/SaveData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/ColorScience.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GamePause.h"

using engine::Color;
using engine::Vector3;

namespace {

constexpr int kPhoneWidth = 540, kPhoneHeight = 960;

class ReadableBoard : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = e2e::WindowOfSize(kPhoneWidth, kPhoneHeight);
        ASSERT_NE(window_, nullptr);
        GameSession::ResetProcess();
        engine::Log::SetEcho(false);
        dataDir_ = std::filesystem::temp_directory_path() / ("shelfcrew-read-" + std::to_string(::getpid()));
        // An earlier process with the same id may have left a record here, and the session has to
        // start without one.
        std::filesystem::remove_all(dataDir_);
        SessionOptions options;
        options.assets = std::filesystem::path(SHELF_SOURCE_DIR) / "assets";
        options.dataDir = dataDir_;
        // A wide board with every obstacle, kept as a fixture so that reworking the shipped levels
        // leaves these measurements alone.
        options.levelFile =
            std::filesystem::path(SHELF_SOURCE_DIR) / "tests" / "fixtures" / "levels" / "fit_widest.json";
        // Prepare reports trouble as text, so an empty string means success.
        ASSERT_EQ(session_.Prepare(options), "");
        // Adjusts the record as part of booting: consent is given and the tutorial members are
        // set. SetByName takes its value as text, hence "true" in quotes.
        session_.Boot([](StandardAssets::SaveData& save) {
            save.level = 38;
            save.coins = 10;
            save.privacyPolicyAccepted = true;
            for (const auto* member :
                 {"tutChainedShelf", "tutHiddenShelf", "tutHiddenStickman", "tutIcedStickman",
                  "tutChainedStickman", "tutBlue", "tutYellow", "tutPurple", "tutPink", "tutBrown"})
                save.SetByName(member, "true");
        });
        ASSERT_TRUE(session_.RunUntilPlayable(20));
        // Further steps after the board becomes playable and before a test takes its first
        // picture.
        Steps(120);
    }
    void TearDown() override {
        GameSession::ResetProcess();
        e2e::Window();
        std::filesystem::remove_all(dataDir_);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) session_.Step();
    }
    // Rows of the screen where the text changes the picture: its glyphs' height in pixels.
    static int GlyphHeight(engine::Text* text, const std::string& name) {
        auto* rect = text->gameObject().GetComponent<engine::RectTransform>();
        engine::Rect r = rect->screenRect();
        e2e::Frame with = e2e::Capture(name);
        text->gameObject().SetActive(false);
        e2e::Frame without = e2e::Capture(name + "_without");
        // Switched on again so that the caller finds the board as it was.
        text->gameObject().SetActive(true);
        int top = -1, bottom = -1;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                Color a = with.At(static_cast<float>(x), static_cast<float>(y));
                Color b = without.At(static_cast<float>(x), static_cast<float>(y));
                if (e2e::Near(a, b, 0.1f))
                    continue;
                // Screen rows count upwards, so the first row that differs is the bottom and the
                // latest one so far is the top. Rows 100 to 113 give 113 - 100 + 1 = 14. Unchanged
                // rows in between are included.
                if (bottom < 0)
                    bottom = y;
                top = y;
                break;
            }
        }
        return bottom < 0 ? 0 : top - bottom + 1;
    }

    engine::sdl::SdlWindow* window_ = nullptr;
    GameSession session_;
    std::filesystem::path dataDir_;
};

TEST_F(ReadableBoard, TappableOutlinesStandOutFromTheGround) {
    e2e::Frame frame = e2e::Capture("readable_outlines");
    engine::Camera* camera = engine::Camera::main();
    // Bare ground beside the grid, left of the first column's cell.
    Vector3 ground = camera->WorldToScreenPoint(SettingsScript::GetBottomPos({-0.55f, 0}, 0));
    Color around = frame.At(ground);
    int checked = 0;
    for (ClickableObject* s : GameManager::GetBottomObjects()) {
        // Only the front row can be tapped, and a stickman without an outline has nothing to
        // measure.
        if (s->myCoor.y != 0 || s->stickmanOutline == nullptr)
            continue;
        Color outline = s->stickmanOutline->outlineColor;
        Vector3 at = camera->WorldToScreenPoint(s->transform().position() + Vector3(0, 1.0f, 0));
        // The colour is read from the outline component, so this makes sure it really reaches the
        // picture near the stickman, one unit above its position. Otherwise the contrast below
        // could be good for a colour nobody sees.
        int drawn = frame.Count({at.x, at.y}, 30, [&](Color c) { return e2e::Near(c, outline, 0.03f); });
        EXPECT_GE(drawn, 25) << "stickman " << s->myCoor.x << ": its outline " << outline.ToHex()
                             << " is hardly drawn";
        float contrast = engine::ColorScience::ContrastRatio(outline, around);
        std::cout << ToString(s->myColor) << " outline " << outline.ToHex() << " on " << around.ToHex()
                  << ": " << contrast << ":1\n";
        EXPECT_GE(contrast, 3.0f) << "stickman " << s->myCoor.x << ": outline " << outline.ToHex() << " on "
                                  << around.ToHex();
        ++checked;
    }
    // The exact count guards against stickmen being skipped by the test above. It belongs to the
    // fixture level and changes with it.
    EXPECT_EQ(checked, 6);
}

TEST_F(ReadableBoard, PriceCountsAndDotsAreAtLeastFourteenPixelsHigh) {
    SlotObject* locked = GameManager::instance->slots.back();
    ASSERT_NE(locked->txt_cost, nullptr);
    // A stickman waits in a slot with part of its items: ORANGE at column 3 finds one in front.
    ClickableObject* s = nullptr;
    for (ClickableObject* c : GameManager::GetBottomObjects()) {
        if (c->myCoor.x == 3 && c->myCoor.y == 0)
            s = c;
    }
    ASSERT_NE(s, nullptr);
    s->Click(true);
    Steps(150);
    // One or two items must have landed: with none the scene isn't the one wanted, and with three
    // the stickman would no longer be waiting.
    ASSERT_GT(s->LandedCount(), 0) << "the stickman got nothing";
    ASSERT_LT(s->LandedCount(), 3);

    int price = GlyphHeight(locked->txt_cost, "readable_price");
    int digits = GlyphHeight(s->countText, "readable_count");
    std::cout << "at " << kPhoneWidth << " wide: price \"" << locked->txt_cost->text << "\" " << price
              << " px high, count \"" << s->countText->text << "\" " << digits << " px high\n";
    EXPECT_GE(price, 14);
    EXPECT_GE(digits, 14);

    engine::Camera* camera = engine::Camera::main();
    for (engine::GameObject* dot : s->greenDots) {
        // The measured size is that of the dot's parent, not of the green dot itself, and the
        // parent must be showing.
        engine::Transform* frameDot = dot->transform().parent();
        ASSERT_TRUE(frameDot->gameObject().activeInHierarchy());
        Vector3 centre = frameDot->position();
        // The radius is 0.15 at scale 1, so such a dot is 0.3 units across in the world.
        float radius = frameDot->lossyScale().x * 0.15f;
        // Both points are offset along the camera's right axis, so their distance on the screen is
        // the full width however the camera is tilted.
        Vector3 a = camera->WorldToScreenPoint(centre - camera->transform().right() * radius);
        Vector3 b = camera->WorldToScreenPoint(centre + camera->transform().right() * radius);
        EXPECT_GE(std::fabs(b.x - a.x), 14.0f) << "a dot is " << std::fabs(b.x - a.x) << " px wide";
        std::cout << "dot " << std::fabs(b.x - a.x) << " px\n";
    }
}

TEST_F(ReadableBoard, ARefusedTapSaysWhyInLargeOutlinedWordsBesideTheFinger) {
    ClickableObject* behind = nullptr;
    for (ClickableObject* c : GameManager::GetBottomObjects()) {
        // Column 1, second row: a stickman with another in front, whose tap has to be refused.
        if (c->myCoor.x == 1 && c->myCoor.y == 1)
            behind = c;
    }
    ASSERT_NE(behind, nullptr);
    behind->Click(false);
    Steps(24);  // the popup has grown to its full size
    FeedbackScript* feedback = FeedbackScript::Instance;
    // Checked before measuring, so the height and contrast below belong to this message and not to
    // some other popup.
    ASSERT_EQ(feedback->ShownRefusal(), "Front row only!");
    engine::Text* text = feedback->refusalText;
    int height = GlyphHeight(text, "readable_refusal");
    std::cout << "\"" << text->text << "\" " << height << " px high\n";
    EXPECT_GE(height, 20);

    // Fill and outline part clearly, so the words read on the ground, the shelves and the stickmen alike.
    ASSERT_TRUE(text->outlineEnabled);
    float contrast = engine::ColorScience::ContrastRatio(text->color, text->outlineColor);
    std::cout << "fill " << text->color.ToHex() << " on outline " << text->outlineColor.ToHex() << ": "
              << contrast << ":1\n";
    EXPECT_GE(contrast, 4.5f);

    // The sides are checked against the screen's edges, the height only by its distance from the
    // finger.
    engine::Rect r = text->gameObject().GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.xMax(), static_cast<float>(kPhoneWidth));
    Vector3 finger = engine::Camera::main()->WorldToScreenPoint(behind->transform().position());
    // Upwards is positive, so a greater y means the words sit above the finger. The limit of a
    // fifth of the height is 192 pixels.
    EXPECT_GT(r.center().y, finger.y) << "hidden under the finger";
    EXPECT_LT(r.center().y - finger.y, kPhoneHeight * 0.2f) << "far from the finger";
}

void PushWindowEvent(engine::sdl::SdlWindow* window, Uint8 what) {
    (void)window;
    // Zeroed, so the event names no particular window. It only joins SDL's queue here and has no
    // effect until the events are pumped.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

TEST_F(ReadableBoard, LosingFocusOrMinimisingPausesUntilItComesBack) {
    // The game must be running at normal speed to begin with, or the return to 1 below would prove
    // nothing.
    ASSERT_EQ(engine::Time::timeScale(), 1.0f);
    // Each pair leaves the way it came back, so the second starts from a running game like the
    // first.
    for (auto [away, back] :
         {std::pair<Uint8, Uint8>{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
          std::pair<Uint8, Uint8>{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}}) {
        PushWindowEvent(window_, away);
        // The event has to be taken from the queue before the step, which gives the game its
        // chance to react.
        window_->PumpEvents();
        Steps(1);
        EXPECT_FALSE(engine::Application::isFocused());
        // Minimising is held under the same reason as lost focus, so both pairs expect Focus here.
        EXPECT_TRUE(StandardAssets::GamePause::IsHeld(StandardAssets::GamePause::Reason::Focus));
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        PushWindowEvent(window_, back);
        window_->PumpEvents();
        Steps(1);
        EXPECT_TRUE(engine::Application::isFocused());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

}  // namespace
