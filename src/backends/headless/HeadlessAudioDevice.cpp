/*
 * Does a sound card's bookkeeping without making sound: a started voice gets an id and an end
 * time, and whether it still plays is worked out from the unscaled clock when asked. Finished
 * voices stay in the list until the next Play clears them. Pausing only sets a flag and never
 * stretches an end time.
 */
#include "backends/headless/HeadlessAudioDevice.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Time.h"

namespace headless {

int HeadlessAudioDevice::Play(const std::string& clip, float volume, float pitch, bool loop) {
    const int id = next_++;
    // The length alone: nothing is heard here, so the clip's samples are never made.
    const double length = platform::AudioClips::Seconds(clip);
    if (length < 0) platform::Debug::Log("audio: no clip " + clip);
    // The floor on pitch prevents a division by zero and an end in the past: 3 seconds at pitch
    // 1.5 last 2, at pitch 0 about 300.
    const double seconds = length > 0 ? length / std::max(pitch, 0.01f) : 0.0;
    const double now = platform::Time::unscaledTimeAsDouble();
    // Finished voices are forgotten as new ones start, so a long session does not pile them up.
    std::erase_if(voices_, [now](const Voice& v) { return !v.Playing(now); });
    // A missing clip ends at once even when looping, so its id is handed out but never reports
    // playing.
    voices_.push_back(Voice{id, loop && length >= 0 ? -1.0 : now + seconds, volume});
    return id;
}

std::size_t HeadlessAudioDevice::IndexOf(int voice) const {
    // Binary search works because Play appends growing ids and erasing keeps their order.
    const auto it = std::lower_bound(voices_.begin(), voices_.end(), voice,
                                     [](const Voice& v, int id) { return v.id < id; });
    return it != voices_.end() && it->id == voice ? static_cast<std::size_t>(it - voices_.begin()) : voices_.size();
}

void HeadlessAudioDevice::Stop(int voice) {
    if (const std::size_t i = IndexOf(voice); i < voices_.size()) voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
}

bool HeadlessAudioDevice::IsPlaying(int voice) const {
    const std::size_t i = IndexOf(voice);
    return i < voices_.size() && voices_[i].Playing(platform::Time::unscaledTimeAsDouble());
}

void HeadlessAudioDevice::SetVoiceVolume(int voice, float volume) {
    if (const std::size_t i = IndexOf(voice); i < voices_.size()) voices_[i].volume = volume;
}

float HeadlessAudioDevice::voiceVolume(int voice) const {
    const std::size_t i = IndexOf(voice);
    return i < voices_.size() ? voices_[i].volume : 0.0f;
}

}  // namespace headless
