// Plays and stops the scene's named sounds on the bus's playSound / stopSound, with a small random spread
// of volume and pitch on every play; obeys GameSettingsData.noSound. One per scene.
#pragma once

#include <string>
#include <vector>

#include "core/Records.h"
#include "platform/Audio.h"
#include "platform/Object.h"

// One entry of a scene's sound list.
struct Sound {
    std::string name;                     // the name used in requests
    std::string clip;                     // registered clip name (platform::AudioClips)
    float volume = 0.75f;                 // base volume, 0..1
    float volumeVariance = 0.1f;          // total relative spread of the volume
    float pitch = 1;                      // base pitch (1 = as recorded)
    float pitchVariance = 0.1f;           // total relative spread of the pitch
    bool loop = false;
    platform::AudioSource* source = nullptr;  // made when the manager is created

    Sound() = default;
    Sound(std::string soundName, std::string clipName, float baseVolume = 0.75f, bool looped = false)
        : name(std::move(soundName)), clip(std::move(clipName)), volume(baseVolume), loop(looped) {}
};

class AudioManager : public platform::Component {
public:
    static inline platform::Ref<AudioManager> instance;
    std::vector<Sound> sounds;            // set with the scene
    GameSettingsData gameSettingsData;    // refreshed at every request

    void PlaySound(const std::string& sound);
    void StopSound(const std::string& sound);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Sound* FindSound(const std::string& name);
};
