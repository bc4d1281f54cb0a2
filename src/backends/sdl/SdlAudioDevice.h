// The sound card through SDL: mixes the clips of platform::AudioClips with per-voice volume and pitch
// (linear resampling), the listener's volume and pause, and a soft limiter so nothing clips.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"

namespace desktop {

class SdlAudioDevice : public platform::AudioDevice {
public:
    // Opens the default output; null (and a line on stderr) when there is none.
    static std::shared_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    int Play(const std::string& clip, float volume, float pitch, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVoiceVolume(int voice, float volume) override;
    void SetListenerVolume(float volume) override;
    void SetPaused(bool paused) override;
    // The app went to the background: silence the device (separate from the game's audio pause).
    void SetSuspended(bool suspended);
    bool suspended() const;

    int sampleRate() const { return rate_; }
    // Mixes `frames` stereo frames into `out` (interleaved); public for tests.
    void Mix(float* out, int frames);

private:
    SdlAudioDevice() = default;
    static void Callback(void* user, Uint8* stream, int length);
    struct Voice {
        int id;
        std::shared_ptr<const std::vector<float>> samples;
        double position;    // in clip samples
        double step;        // clip samples per output frame
        float volume;       // target
        float current;      // ramped towards the target, so changes do not click
        bool loop;
        bool stopping;      // fading out, then removed
    };
    struct CachedClip {
        const platform::AudioClipData* source = nullptr;
        std::size_t size = 0;
        std::shared_ptr<const std::vector<float>> samples;
        int rate = 44100;
    };
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 48000;
    std::vector<Voice> voices_;  // shared with the audio thread: lock the device to touch it
    std::unordered_map<std::string, CachedClip> clips_;
    float listener_ = 1;
    bool paused_ = false;
    int next_ = 1;
};

}  // namespace desktop
