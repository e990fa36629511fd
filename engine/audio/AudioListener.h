// The ears of the scene, and the master volume that scales every sound played.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    /// 0 to 1; multiplies the volume of every sound asked of the backend.
    static float volume();
    static void SetVolume(float volume);
    /// While paused, sounds already playing hold where they are and new ones are not started;
    /// unpausing resumes the held ones.
    static bool pause();
    static void SetPause(bool paused);
    /// Unscaled time at which the latest sound effect asked of the backend ends (music ducks
    /// until then); 0 before any.
    static double effectsEndAt();
    static void NoteEffect(double endsAt);
    /// The defaults again (tests start each game from scratch).
    static void ResetForTests();
};

}  // namespace engine
