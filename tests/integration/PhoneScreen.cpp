// The interface on a phone: every button a finger can hit (44x44 CSS px on a 360x800 phone drawn
// at 2 pixels per CSS pixel) on each screen of play, and safe-area insets that change in the
// middle of a level (a notch, a home bar, the phone turned upside down) move the top bar, the
// lessons and their buttons, and the board clear of them at once.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "app/driver/ScreenLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/ScreenSize.h"
#include "tests/support/TestGame.h"

namespace {

constexpr int kWidth = 720, kHeight = 1600;  // 360x800 CSS px
constexpr float kCssPerPixel = 0.5f;
constexpr float kFingerCss = 44;

engine::Rect RectOf(const std::string& name) {
    for (engine::GameObject* o : engine::World::Get().objects()) {
        if (o == nullptr || o->destroyRequested() || !o->activeInHierarchy() || o->name() != name)
            continue;
        if (auto* rect = o->GetComponent<engine::RectTransform>())
            return rect->screenRect();
    }
    ADD_FAILURE() << "no active " << name;
    return {};
}

struct Screenful {
    const char* name;
    TestGameOptions options;
    std::vector<std::string> lines;    // driver lines that open the screen
    std::vector<std::string> buttons;  // what must be on it
};

class TouchTargets : public ::testing::TestWithParam<Screenful> {};

TEST_P(TouchTargets, EveryButtonTakesAFinger) {
    ScreenSize screen(kWidth, kHeight);
    const Screenful& s = GetParam();
    TestGame game(s.options);
    for (const std::string& line : s.lines) game.Do(line);
    game.Run(1.5f);  // past the pop-ins
    std::vector<std::string> seen;
    for (const ScreenLayout::Button& button : ScreenLayout::Measure().buttons) {
        EXPECT_GE(button.rect.width * kCssPerPixel, kFingerCss) << button.name << " is too narrow";
        EXPECT_GE(button.rect.height * kCssPerPixel, kFingerCss) << button.name << " is too low";
        seen.push_back(button.name);
    }
    for (const std::string& name : s.buttons) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end()) << name << " is not on the screen";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TouchTargets,
    ::testing::Values(Screenful{"FirstLevel",
                                {.developmentBuild = true},
                                {},
                                {"btn_settings", "btn_levels", "btn_close", "btn_dev"}},
                      Screenful{"RestartConfirm",
                                {.levelFile = "single.json", .set = {{"level", "4"}}},
                                {"click btn_settings", "click btn_restart"},
                                {"btn_restartYes", "btn_restartNo"}},
                      Screenful{"LevelMap",
                                {.set = {{"level", "9"}}},
                                {"click btn_levels"},
                                {"btn_level_1", "btn_level_9", "btn_level_10", "btn_closeMap"}},
                      Screenful{"Settings",
                                {.levelFile = "single.json", .set = {{"level", "4"}}},
                                {"click btn_settings"},
                                {"btn_sound", "btn_music", "btn_haptics", "btn_colorBlind", "btn_restart",
                                 "btn_resume"}},
                      Screenful{"Won",
                                {.levelFile = "single.json", .set = {{"level", "4"}}},
                                {"tap 0 0", "settle"},
                                {"btn_continue"}},
                      Screenful{"Lost",
                                {.levelFile = "iced_front.json", .set = {{"level", "3"}}},
                                {"tap 0 0", "settle"},
                                {"btn_retry"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Insets {
    const char* name;
    float top, bottom;
};

TEST(ChangingInsets, MoveTheTopBarTheLessonAndTheBoardAtOnce) {
    ScreenSize screen(kWidth, kHeight);
    TestGame game;  // the first level: its lesson and GOT IT at the bottom
    game.Run(1.5f);
    // A notch and a home bar (47 and 34 CSS px), then the phone turned upside down (the same sum),
    // then none: each takes effect in the next frame, with no change of the screen's size.
    for (Insets insets :
         {Insets{"notch at the top", 94, 68}, Insets{"notch at the bottom", 68, 94}, Insets{"none", 0, 0}}) {
        SCOPED_TRACE(insets.name);
        engine::Rect safe{0, insets.bottom, kWidth, kHeight - insets.top - insets.bottom};
        engine::Screen::SetSafeArea(safe);
        game.Frames(1);
        for (const char* piece : {"btn_settings", "pan_level", "pan_coins"}) {
            engine::Rect r = RectOf(piece);
            EXPECT_LE(r.yMax(), safe.yMax() + 0.5f) << piece << " under the notch";
            EXPECT_GT(r.yMax(), safe.yMax() - 60) << piece << " left the top edge";
        }
        for (const char* piece : {"tut_first", "btn_close"}) {
            EXPECT_GE(RectOf(piece).y, safe.y - 0.5f) << piece << " under the home bar";
        }
        ScreenLayout layout = ScreenLayout::Measure();
        EXPECT_LE(layout.board.yMax(), layout.topBarBottom + 0.5f) << "the board reaches under the top bar";
        EXPECT_GE(layout.board.y, safe.y - 0.5f) << "the board reaches under the home bar";
    }
}

}  // namespace
