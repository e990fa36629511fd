// Shared pieces of the UI tests: a clean world with a known screen, rect comparison and taps.
#pragma once

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/math/Rect.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui_test {

inline constexpr float kStep = 1.0f / 60;

inline ::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected,
                                           float tolerance = 1e-3f) {
    auto near = [&](float a, float b) { return std::fabs(a - b) <= tolerance; };
    if (near(actual.x, expected.x) && near(actual.y, expected.y) && near(actual.width, expected.width) &&
        near(actual.height, expected.height)) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream out;
    out << "(" << actual.x << ", " << actual.y << ", " << actual.width << ", " << actual.height
        << ") differs from (" << expected.x << ", " << expected.y << ", " << expected.width << ", "
        << expected.height << ")";
    return ::testing::AssertionFailure() << out.str();
}

/// A fresh world on a portrait screen of the given size, with UI pointer routing on.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override { Reset(720, 1280); }
    void TearDown() override { Screen::SetSize(540, 960); }
    void Reset(int width, int height) {
        World::Reset();
        Screen::SetSize(width, height);
        EventSystem::Install();
    }
    static void Step() { World::Get().Step(kStep); }
    static void Press(Vector2 at) {
        Input::QueuePointer(PointerEvent::Type::Down, at);
        Step();
    }
    static void Release(Vector2 at) {
        Input::QueuePointer(PointerEvent::Type::Up, at);
        Step();
    }
    static void MoveTo(Vector2 at) {
        Input::QueuePointer(PointerEvent::Type::Move, at);
        Step();
    }
    /// Press and release at one point within a single frame.
    static void Tap(Vector2 at) {
        Input::QueuePointer(PointerEvent::Type::Down, at);
        Input::QueuePointer(PointerEvent::Type::Up, at);
        Step();
    }
};

}  // namespace engine::ui_test
