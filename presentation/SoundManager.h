// Plays the game's sounds by type: one audio source per type, one clip drawn at random per play,
// and a 0.08 s lock so the same sound does not stack. The music player rides on the same object.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "framework/SoundType.h"

namespace engine {
class AudioSource;
}

struct Sounds {
    std::string soundName;
    SoundType sound = SoundType::tap;
    std::vector<engine::AudioClip> audioClip;
};

class SoundManager : public engine::Component {
public:
    static engine::SingletonRef<SoundManager> scr;

    std::vector<engine::AudioSource*> audioSource;
    std::vector<Sounds> sounds;
    int soundCounts = 0;
    /// Per sound type, seconds since the type was locked.
    std::vector<float> t;
    std::vector<bool> canPlay;

    static void PlaySound(SoundType sound, float volume = 1, float pitch = 1, float delay = 0);
    /// The authored table: every type with its clips "sounds/<type>_<n>" for n = 1..clipsPerType.
    static std::vector<Sounds> DefaultTable(int clipsPerType);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Play(SoundType sound, float volume, float pitch);
};
