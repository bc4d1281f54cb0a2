// The audio device without a sound card: keeps each voice "playing" for its clip's length (at its pitch)
// on the real clock, so the game sees the same IsPlaying answers as with a device. What was asked to play
// and stop is in the event log (written by the game's audio manager).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace headless {

class HeadlessAudioDevice : public platform::AudioDevice {
public:
    int Play(const std::string& clip, float volume, float pitch, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVoiceVolume(int voice, float volume) override;
    void SetListenerVolume(float volume) override { listenerVolume_ = volume; }
    void SetPaused(bool paused) override { paused_ = paused; }

    float listenerVolume() const { return listenerVolume_; }
    bool paused() const { return paused_; }
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    float voiceVolume(int voice) const;  // 0 for a voice it does not hold

private:
    struct Voice {
        int id = 0;
        double endsAt = 0;  // unscaled seconds; <0: loops until stopped
        float volume = 1;
        bool Playing(double now) const { return endsAt < 0 || now < endsAt; }
    };
    std::size_t IndexOf(int voice) const;  // voices_.size() for a voice it does not hold
    // In the order they started (ids only grow), so a footstep's play reuses the room and allocates nothing.
    std::vector<Voice> voices_;
    int next_ = 1;
    float listenerVolume_ = 1;
    bool paused_ = false;
};

}  // namespace headless
