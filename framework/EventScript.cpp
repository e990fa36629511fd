// Debug lines for analytics events and the level timer.
#include "framework/EventScript.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/SA.h"

namespace StandardAssets {

// Static calls write events to the log while debug is on and time a level through the one
// registered instance. LevelStart zeroes and starts the timer, LateUpdate adds unscaled time, and
// the LevelEnd that takes a record stops it and appends the seconds. With no instance registered,
// events are still logged but the time reads 0.
bool EventScript::debug = true;
engine::SingletonRef<EventScript> EventScript::eventScript;

void EventScript::Awake() {
    // A second instance disables itself, so the timer already running in the first is not
    // replaced.
    if (eventScript != nullptr && eventScript != this) {
        SetEnabled(false);
        return;
    }
    eventScript = this;
}

void EventScript::OnDestroy() {
    if (eventScript == this)
        eventScript = nullptr;
}

void EventScript::LateUpdate() {
    if (_startCountLevelTime)
        _levelTime += engine::Time::unscaledDeltaTime();
}

void EventScript::DebugValues(const std::string& message, const EventRecord* record) {
    if (!debug)
        return;
    std::string text = message + "\n";
    if (record != nullptr) {
        for (const auto& [key, value] : *record) text += key + " = " + value + "\n";
    }
    engine::Log::Info(text);
}

// Starting returns 0, as the reset comes before the read. Stopping keeps _levelTime, so a second
// stop returns the same value.
float EventScript::StartCountLevelTime(bool start) {
    if (eventScript == nullptr)
        return 0;
    if (start)
        eventScript->_levelTime = 0;
    float result = eventScript->_levelTime;
    eventScript->_startCountLevelTime = start;
    return result;
}

void EventScript::LevelStart(const EventRecord& infos) {
    DebugValues("level_start", &infos);
    StartCountLevelTime(true);
}

void EventScript::LevelStart(const std::string& eventName) {
    DebugValues(eventName, nullptr);
    StartCountLevelTime(true);
}

void EventScript::LevelEnd(EventRecord infos) {
    // The cast drops the fraction: 42.9 s is logged as 42.
    auto seconds = static_cast<int>(StartCountLevelTime(false));
    infos.emplace_back("time", std::to_string(seconds));
    DebugValues("level_finish", &infos);
}

// Pads the level to four digits, so winning level 7 logs levelComplete_0007, and leaves the timer
// as it is.
void EventScript::LevelEnd(int level, bool win) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", level);
    DebugValues(std::string(win ? "levelComplete_" : "levelFail_") + digits, nullptr);
}

void EventScript::CustomEvent(const std::string& eventName, const EventRecord& infos) {
    DebugValues(eventName, &infos);
}

void EventScript::CustomEvent(const std::string& eventName) {
    DebugValues(eventName, nullptr);
}

void EventScript::NextScene() {
    SA::onStart.Clear();
    SA::onEnd.Clear();
}

}  // namespace StandardAssets
