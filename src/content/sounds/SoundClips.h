// The game's sounds, made in code: one clip per sound name the game requests (44.1 kHz mono), each
// normalised to the same short-term loudness with a peak ceiling, so nothing is louder than the rest and
// nothing clips.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace content {

inline constexpr int kClipSampleRate = 44100;
inline constexpr float kClipLoudness = 0.18f;  // loudest 50 ms window, RMS
inline constexpr float kClipPeak = 0.89f;      // about -1 dBFS

// Every clip name, in a stable order.
const std::vector<std::string>& SoundClipNames();
// Generates one clip (empty samples for an unknown name).
platform::AudioClipData MakeSoundClip(const std::string& name);
// Every clip's length in samples, known without making it.
const std::map<std::string, std::size_t>& SoundClipFrames();
// Registers every clip with platform::AudioClips, once per process (again after the registry was cleared);
// the samples are made when a device first asks for them.
void RegisterSoundClips();

// Loudness measure used by the normaliser: the highest RMS over 50 ms windows.
float ShortTermLoudness(const std::vector<float>& samples, int sampleRate = kClipSampleRate);

}  // namespace content
