// Analytics debug events (level start and end, custom events) written to the log, a level timer
// on real time, and the scene-switch hook that clears the facade's listeners.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace StandardAssets {

/// Entries in insertion order; values already written as text.
using EventRecord = std::vector<std::pair<std::string, std::string>>;

class EventScript : public engine::Component {
public:
    static bool debug;
    static engine::SingletonRef<EventScript> eventScript;

    bool _startCountLevelTime = false;
    float _levelTime = 0;

    static void LevelStart(const EventRecord& infos);
    static void LevelStart(const std::string& eventName);
    static void LevelEnd(EventRecord infos);
    static void LevelEnd(int level, bool win);
    static void CustomEvent(const std::string& eventName, const EventRecord& infos);
    static void CustomEvent(const std::string& eventName);
    static void NextScene();
    static void LoadSceneFinished() {}
    static void ShowBanner() {}
    static void HideBanner() {}

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static void DebugValues(const std::string& message, const EventRecord* record);
    static float StartCountLevelTime(bool start);
};

}  // namespace StandardAssets
