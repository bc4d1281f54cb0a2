#include "backends/headless/HeadlessAudioDevice.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Time.h"

namespace headless {

int HeadlessAudioDevice::Play(const std::string& clip, float volume, float pitch, bool loop) {
    const int id = next_++;
    Voice voice{clip, 0, volume};
    // The length alone: nothing is heard here, so the clip's samples are never made.
    const double length = platform::AudioClips::Seconds(clip);
    if (length < 0) platform::Debug::Log("audio: no clip " + clip);
    const double seconds = length > 0 ? length / std::max(pitch, 0.01f) : 0.0;
    voice.endsAt = loop && length >= 0 ? -1.0 : platform::Time::unscaledTimeAsDouble() + seconds;
    // Finished voices are forgotten as new ones start, so a long session does not pile them up.
    for (auto it = voices_.begin(); it != voices_.end();) {
        it = IsPlaying(it->first) ? std::next(it) : voices_.erase(it);
    }
    voices_[id] = voice;
    return id;
}

void HeadlessAudioDevice::Stop(int voice) { voices_.erase(voice); }

bool HeadlessAudioDevice::IsPlaying(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    return it->second.endsAt < 0 || platform::Time::unscaledTimeAsDouble() < it->second.endsAt;
}

void HeadlessAudioDevice::SetVoiceVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = volume;
}

}  // namespace headless
