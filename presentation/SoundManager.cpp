// Sound playback by type with its per-type lock.
#include "presentation/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "framework/SA.h"
#include "presentation/MusicPlayer.h"

// Plays sounds by type through one audio source each and keeps a type locked for a short time
// after it plays. Start publishes the object, hands PlaySound to the framework as a function
// pointer and builds the sources; PlaySound checks the lock, and Play picks a clip and sets it.
// Update runs only while some type is locked: it counts the locks down, then switches itself off
// until Play wakes it.
engine::SingletonRef<SoundManager> SoundManager::scr;

std::vector<Sounds> SoundManager::DefaultTable(int clipsPerType) {
    std::vector<Sounds> table;
    for (int i = 0; i < kSoundTypeCount; ++i) {
        auto type = static_cast<SoundType>(i);
        Sounds entry{std::string(ToString(type)), type, {}};
        for (int n = 1; n <= clipsPerType; ++n) {
            entry.audioClip.push_back({"sounds/" + entry.soundName + "_" + std::to_string(n), 0.5f});
        }
        table.push_back(std::move(entry));
    }
    return table;
}

void SoundManager::Start() {
    scr = this;
    StandardAssets::SA::soundPlayer = &SoundManager::PlaySound;
    soundCounts = static_cast<int>(sounds.size());
    // t, canPlay and audioSource are indexed by SoundType, so the table must list the types in
    // enum order, as DefaultTable does. Every type starts locked and opens after the first 0.08 s
    // of updates.
    t.assign(static_cast<std::size_t>(soundCounts), 0.0f);
    canPlay.assign(static_cast<std::size_t>(soundCounts), false);
    audioSource.clear();
    if (gameObject().GetComponent<MusicPlayer>() == nullptr)
        gameObject().AddComponent<MusicPlayer>();
    for (int i = 0; i < soundCounts; ++i) {
        engine::GameObject* child = engine::GameObject::Create(
            "Source " + sounds[static_cast<std::size_t>(i)].soundName, &transform());
        audioSource.push_back(child->AddComponent<engine::AudioSource>());
    }
}

void SoundManager::OnDestroy() {
    if (scr == this)
        scr = nullptr;
}

void SoundManager::Update() {
    float dt = engine::Time::deltaTime();
    bool locked = false;
    for (std::size_t i = 0; i < canPlay.size(); ++i) {
        if (canPlay[i])
            continue;
        t[i] += dt;
        if (t[i] >= 0.08f) {
            canPlay[i] = true;
            // Reset here, so the next lock counts from zero without Play touching t.
            t[i] = 0;
        }
        locked = locked || !canPlay[i];
    }
    if (!locked)
        SetUpdating(false);  // nothing to unlock until a sound plays
}

void SoundManager::PlaySound(SoundType sound, float volume, float pitch, float delay) {
    SoundManager* m = scr;
    auto index = static_cast<std::size_t>(sound);
    // Also covers calls through the framework's pointer when no manager is alive.
    if (m == nullptr || index >= m->canPlay.size() || !m->canPlay[index])
        return;
    if (delay == 0) {
        m->Play(sound, volume, pitch);
        return;
    }
    // The lock was tested when the sound was asked for and is not tested again when the delay
    // ends; it closes only once Play runs.
    engine::Invoke(
        m, [m, sound, volume, pitch] { m->Play(sound, volume, pitch); }, delay);
}

void SoundManager::Play(SoundType sound, float volume, float pitch) {
    auto index = static_cast<std::size_t>(sound);
    for (const Sounds& entry : sounds) {
        if (entry.sound != sound || entry.audioClip.empty() || index >= audioSource.size())
            continue;
        engine::AudioSource* source = audioSource[index];
        source->pitch = pitch;
        // Range leaves out its upper bound for integers, so the pick is always a valid clip index.
        int pick = engine::Random::Range(0, static_cast<int>(entry.audioClip.size()));
        source->PlayOneShot(entry.audioClip[static_cast<std::size_t>(pick)], volume);
        canPlay[index] = false;
        SetUpdating(true);
        return;
    }
}
