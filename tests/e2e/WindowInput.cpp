// The window's events reach the engine's one input path: mouse and touch as pointer events in
// pixels from the bottom-left, keys by their engine codes, and closing the window ends the pump.
#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderHarness.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlWindow.h"

using engine::Input;
using engine::PointerEvent;

namespace {

// Feeds made-up SDL events through the real window and checks what the engine's Input reports. A
// test queues events with the Push helpers, calls Pump to move them through the window into a
// frame of input, and then reads the frame's events or key states. The order matters: events
// pushed after Pump wait for the next one. SDL's queue is shared by the whole process, so SetUp
// empties it first.
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        window_ = e2e::Window();
        ASSERT_NE(window_, nullptr);
        // Events left over from earlier tests or from opening the window would otherwise upset the
        // exact event counts below.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // SDL_Event is a union, and motion and button events have different layouts, so the fields
    // have to be written through the member that matches the type. SDL_TOUCH_MOUSEID as which
    // marks a mouse event that SDL derived from a touch.
    void PushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        // SDL copies the event into its queue, so the local may go out of scope.
        SDL_PushEvent(&e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
    void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    /// Pumps the window and starts a frame of input, as the world does.
    void Pump() {
        ASSERT_TRUE(window_->PumpEvents());
        // Comes after pumping, so that the new frame takes in the events just delivered.
        Input::BeginFrame();
    }
    engine::sdl::SdlWindow* window_ = nullptr;
};

TEST_F(WindowInput, MouseButtonsBecomePointerEventsFromTheBottomLeft) {
    // The expected y values below are flipped using the window's height, so the engine's screen
    // must agree with it.
    ASSERT_EQ(engine::Screen::height(), window_->heightPixels());
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    PushMouse(SDL_MOUSEMOTION, 30, 40);
    PushMouse(SDL_MOUSEBUTTONUP, 30, 40);
    PushMouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_RIGHT);  // only the primary button taps
    Pump();
    const auto& events = Input::frameEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, PointerEvent::Type::Down);
    // Positions refer to pixel centres: x 10 becomes 10.5, and y 20 from the top becomes the
    // height minus 20.5.
    EXPECT_NEAR(events[0].position.x, 10.5f, 0.01f);
    EXPECT_NEAR(events[0].position.y, static_cast<float>(e2e::kHeight) - 20.5f, 0.01f);
    EXPECT_EQ(events[1].type, PointerEvent::Type::Move);
    EXPECT_EQ(events[2].type, PointerEvent::Type::Up);
    EXPECT_NEAR(events[2].position.y, static_cast<float>(e2e::kHeight) - 40.5f, 0.01f);
    EXPECT_TRUE(Input::GetMouseButtonUp());
}

TEST_F(WindowInput, TouchesDriveThePointerAndTheirMouseCopiesAreIgnored) {
    PushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    PushMouse(SDL_MOUSEBUTTONDOWN, 90, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger does not move the pointer
    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Pump();
    const auto& events = Input::frameEvents();
    // Four events went in; the mouse copy and the second finger's press must leave no trace.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, PointerEvent::Type::Down);
    EXPECT_NEAR(events[0].position.x, 0.25f * e2e::kWidth, 0.01f);
    // The touch was at 0.75 from the top, which is 1 - 0.75 = 0.25 from the bottom.
    EXPECT_NEAR(events[0].position.y, 0.25f * e2e::kHeight, 0.01f);
    EXPECT_EQ(events[1].type, PointerEvent::Type::Up);
    EXPECT_NEAR(events[1].position.y, 0.5f * e2e::kHeight, 0.01f);
    // Lifts the second finger as well, so the test does not end with a touch still down.
    PushFinger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    Pump();
}

TEST_F(WindowInput, KeysArriveAsEngineKeyCodes) {
    PushKey(SDL_KEYDOWN, SDLK_a);
    PushKey(SDL_KEYDOWN, SDLK_F1);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    Pump();
    EXPECT_TRUE(Input::GetKeyDown('a'));
    EXPECT_TRUE(Input::GetKeyDown(engine::KeyF1));
    EXPECT_TRUE(Input::GetKeyDown(engine::KeyEscape));
    PushKey(SDL_KEYUP, SDLK_a);
    Pump();
    EXPECT_FALSE(Input::GetKey('a'));
    // F1 got no release event, so it still counts as held in the second frame.
    EXPECT_TRUE(Input::GetKey(engine::KeyF1));
}

TEST_F(WindowInput, ClosingTheWindowEndsThePump) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Calls the window directly, since Pump asserts that pumping goes on.
    EXPECT_FALSE(window_->PumpEvents());
    // The quit event was used up by the first call, so the shared window can be pumped again.
    EXPECT_TRUE(window_->PumpEvents());
}

}  // namespace
