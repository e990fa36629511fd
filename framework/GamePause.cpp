// The pause reasons and what they hold.
#include "framework/GamePause.h"

#include "engine/audio/AudioListener.h"
#include "engine/backend/Backend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace StandardAssets {

namespace {

// Keeps one flag per pause reason and derives the time scale, the sound-effect pause and the music
// pause from them. Hold and Release change a flag, log it through Report, then have ApplyHolds
// work out all three outputs again. The game runs on only when the last held reason is released.
bool settingsHeld = false;
bool focusHeld = false;
bool sidewaysHeld = false;
bool watching = false;

// Returns a reference so that Hold and Release can write through it. Sideways breaks out to the
// final return, which gives every path a flag to return.
bool& Flag(GamePause::Reason reason) {
    switch (reason) {
        case GamePause::Reason::Settings:
            return settingsHeld;
        case GamePause::Reason::Focus:
            return focusHeld;
        case GamePause::Reason::Sideways:
            break;
    }
    return sidewaysHeld;
}

// Works from the flags alone, so the order of holds does not matter: with Settings and Focus held,
// releasing Focus restarts the sound effects but leaves the time scale at 0 and the music paused.
void ApplyHolds() {
    engine::Time::SetTimeScale(GamePause::IsPaused() ? 0.0f : 1.0f);
    engine::AudioListener::SetPause(focusHeld || sidewaysHeld);
    engine::Backend::Current().SetMusicPaused(GamePause::IsPaused());  // the settings panel holds it too
}

void Report(GamePause::Reason reason, bool held) {
    if (reason == GamePause::Reason::Focus)
        engine::Log::Info(held ? "SA: paused: the window lost focus"
                               : "SA: resumed: the window has focus again");
    if (reason == GamePause::Reason::Sideways)
        engine::Log::Info(held ? "SA: paused: the phone is held sideways"
                               : "SA: resumed: the phone is upright again");
}

}  // namespace

void GamePause::Hold(Reason reason) {
    // A flag is not a count: two Holds of one reason need a single Release.
    if (Flag(reason))
        return;
    Flag(reason) = true;
    Report(reason, true);
    ApplyHolds();
}

void GamePause::Release(Reason reason) {
    if (!Flag(reason))
        return;
    Flag(reason) = false;
    Report(reason, false);
    ApplyHolds();
}

bool GamePause::IsHeld(Reason reason) {
    return Flag(reason);
}

bool GamePause::IsPaused() {
    return settingsHeld || focusHeld || sidewaysHeld;
}

void GamePause::WatchFocus() {
    if (watching)
        return;
    watching = true;
    engine::Application::AddFocusListener([](bool focused) {
        if (focused) {
            Release(Reason::Focus);
        } else {
            Hold(Reason::Focus);
        }
    });
    // Covers a window that is already out of focus when the watch begins.
    if (!engine::Application::isFocused())
        Hold(Reason::Focus);
}

[[maybe_unused]] const bool kResetsWithWorld = engine::World::ResetsWith(&GamePause::ResetForTests);

void GamePause::ResetForTests() {
    // `watching` is left as it is, so a later WatchFocus still adds no second listener.
    settingsHeld = focusHeld = sidewaysHeld = false;
    ApplyHolds();
}

}  // namespace StandardAssets
