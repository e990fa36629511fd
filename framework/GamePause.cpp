// The pause reasons and what they hold.
#include "framework/GamePause.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace StandardAssets {

namespace {

bool settingsHeld = false;
bool focusHeld = false;
bool watching = false;

bool& Flag(GamePause::Reason reason) { return reason == GamePause::Reason::Settings ? settingsHeld : focusHeld; }

void ApplyHolds() {
    engine::Time::SetTimeScale(settingsHeld || focusHeld ? 0.0f : 1.0f);
    engine::AudioListener::SetPause(focusHeld);
}

}  // namespace

void GamePause::Hold(Reason reason) {
    if (Flag(reason)) return;
    Flag(reason) = true;
    if (reason == Reason::Focus) engine::Log::Info("SA: paused: the window lost focus");
    ApplyHolds();
}

void GamePause::Release(Reason reason) {
    if (!Flag(reason)) return;
    Flag(reason) = false;
    if (reason == Reason::Focus) engine::Log::Info("SA: resumed: the window has focus again");
    ApplyHolds();
}

bool GamePause::IsHeld(Reason reason) { return Flag(reason); }

bool GamePause::IsPaused() { return settingsHeld || focusHeld; }

void GamePause::WatchFocus() {
    if (watching) return;
    watching = true;
    engine::Application::AddFocusListener([](bool focused) {
        if (focused) {
            Release(Reason::Focus);
        } else {
            Hold(Reason::Focus);
        }
    });
    if (!engine::Application::isFocused()) Hold(Reason::Focus);
}

void GamePause::ResetForTests() {
    settingsHeld = focusHeld = false;
    ApplyHolds();
}

}  // namespace StandardAssets
