/*
 * Gives each entry of the sound list its own audio source, then plays or stops entries by name
 * when the event bus asks. Awake must run before OnEnable, because only the copy it registered
 * builds sources and subscribes. The settings are read again at every request, so a changed
 * noSound applies from the next one.
 */
#include "services/AudioManager.h"

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Log.h"
#include "platform/Random.h"

using platform::Debug;

void AudioManager::Awake() {
    gameSettingsData = Database::Instance().GetGameSettingsData();
    platform::AudioListener::SetVolume(1);
    AudioManager* live = instance.Get();
    if (live && live != this) {
        platform::GameObject::Destroy(&gameObject());
        return;
    }
    instance = Handle<AudioManager>();
    // Taken by reference so the new source is stored in the list itself; a copy would leave the
    // entry without one.
    for (Sound& sound : sounds) {
        sound.source = gameObject().AddComponent<platform::AudioSource>();
        sound.source->clip = sound.clip;
        sound.source->loop = sound.loop;
    }
}

void AudioManager::OnEnable() {
    if (instance.Get() != this) return;
    Subscribe(EventManager::playSound, &AudioManager::PlaySound);
    Subscribe(EventManager::stopSound, &AudioManager::StopSound);
}

// Returns the first match, so a later entry with the same name is never reached.
Sound* AudioManager::FindSound(const std::string& name) {
    for (Sound& sound : sounds)
        if (sound.name == name) return &sound;
    return nullptr;
}

void AudioManager::PlaySound(const std::string& name) {
    gameSettingsData = Database::Instance().GetGameSettingsData();
    if (gameSettingsData.noSound) return;
    Sound* sound = FindSound(name);
    if (!sound) {
        Debug::LogWarning("Sound: " + name + " not found!");
        return;
    }
    if (!sound->source) return;
    // Half the variance lies on each side of the base. With volume 0.75 and variance 0.1, r runs
    // from -0.05 to 0.05 and the volume from 0.7125 to 0.7875.
    const float r = platform::Random::Range(-sound->volumeVariance / 2, sound->volumeVariance / 2);
    const float q = platform::Random::Range(-sound->pitchVariance / 2, sound->pitchVariance / 2);
    sound->source->volume = sound->volume * (1 + r);
    sound->source->pitch = sound->pitch * (1 + q);
    sound->source->Play();
    if (!Debug::HasSinks()) return;  // footsteps play every few frames
    Debug::Emit({"sound", {},
                 {{"name", Debug::Quote(name)},
                  {"volume", std::to_string(sound->source->volume)},
                  {"pitch", std::to_string(sound->source->pitch)},
                  {"loop", sound->loop ? "true" : "false"}}});
}

void AudioManager::StopSound(const std::string& name) {
    gameSettingsData = Database::Instance().GetGameSettingsData();
    if (gameSettingsData.noSound) return;
    Sound* sound = FindSound(name);
    if (!sound) {
        Debug::LogWarning("Sound: " + name + " not found!");
        return;
    }
    if (sound->source) sound->source->Stop();
    Debug::Emit({"sound_stop", {}, {{"name", Debug::Quote(name)}}});
}
