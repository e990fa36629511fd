// Background music: a few synthesised loops, one after the other (the next at each new level and
// whenever a loop has played through), behind its own switch, ducked while sound effects play.
#pragma once

#include <string>

#include "engine/core/Component.h"

class MusicPlayer : public engine::Component {
public:
    static constexpr int kLoops = 3;
    /// The music's volume, under the effects'.
    static constexpr float kVolume = 0.45f;
    /// Its share of kVolume while an effect sounds.
    static constexpr float kDuckedShare = 0.4f;
    /// How long the gain takes to ease down to ducked, and back up.
    static constexpr float kDuckSeconds = 0.12f;
    static constexpr float kRecoverSeconds = 0.7f;

    /// "sounds/music_<n>", n from 1.
    static std::string LoopName(int index);
    /// The gain asked of the backend now (0 when no music plays).
    static float gain();
    /// The loop playing or next to play, 0 to kLoops - 1.
    static int loop();

    /// No loop, no level, no music (tests start each game from scratch).
    static void ResetForTests();

protected:
    void Start() override;
    void Update() override;
};
