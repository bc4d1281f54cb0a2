#include "backends/headless/HeadlessAudioDevice.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Time.h"

namespace headless {

int HeadlessAudioDevice::Play(const std::string& clip, float volume, float pitch, bool loop) {
    const int id = next_++;
    Voice voice{clip, 0, volume};
    const platform::AudioClipData* data = platform::AudioClips::Find(clip);
    if (!data) platform::Debug::Log("audio: no clip " + clip);
    const double seconds = data && data->sampleRate > 0
                               ? static_cast<double>(data->samples.size()) / data->sampleRate / std::max(pitch, 0.01f)
                               : 0.0;
    voice.endsAt = loop && data ? -1.0 : platform::Time::unscaledTimeAsDouble() + seconds;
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
