/*
 * Plays named clips by mixing voices in SDL's audio callback. Play caches a clip's samples and
 * adds a voice that shares them; the callback runs Mix, which resamples, ramps, sums and limits
 * the voices and removes the finished ones. The control calls change voices_, listener_ and
 * paused_ under the device lock, which SDL also holds around the callback, so Mix takes no lock
 * itself. Play uses clips_ and next_ outside that lock, so it must not run on two threads at once.
 */
#include "backends/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace desktop {

namespace {
constexpr float kRampPerFrame = 1.0f / 240.0f;  // volume change per output frame (5 ms to full)
constexpr int kMaxVoices = 48;

float Limit(float x) {
    // Transparent below 0.8, then a smooth knee up to 1.
    float a = std::fabs(x);
    if (a <= 0.8f) return x;
    // The curve leaves 0.8 with slope 1, so there is no kink: 1.0 comes out as about 0.95, and
    // louder sums approach 1.
    float y = 0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f);
    return x < 0 ? -y : y;
}

// Holds off the audio callback for its scope, so keep that scope short or the sound drops out. A
// zero id means no open device and nothing to lock.
struct DeviceLock {
    explicit DeviceLock(SDL_AudioDeviceID d) : device(d) {
        if (device) SDL_LockAudioDevice(device);
    }
    ~DeviceLock() {
        if (device) SDL_UnlockAudioDevice(device);
    }
    SDL_AudioDeviceID device;
};
}  // namespace

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "stride: no audio (%s); the game plays silent\n", SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<SdlAudioDevice> d(new SdlAudioDevice);
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = d.get();
    // Only the frequency may differ from the request, so Callback and Mix can rely on stereo
    // floats.
    d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!d->device_) {
        std::fprintf(stderr, "stride: no audio device (%s); the game plays silent\n", SDL_GetError());
        return nullptr;
    }
    d->rate_ = have.freq;
    // SDL opens a device paused, so the callback first runs after rate_ is set.
    SDL_PauseAudioDevice(d->device_, 0);
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing ends the callback before the members it reads are destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudioDevice::Callback(void* user, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    self->Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioDevice::Mix(float* out, int frames) {
    std::fill(out, out + frames * 2, 0.0f);
    // Leaves the silence filled in above and moves no voice, so sounds resume where they were.
    if (paused_) return;
    for (Voice& v : voices_) {
        const std::vector<float>& s = *v.samples;
        const double size = static_cast<double>(s.size());
        if (size < 1) {
            v.stopping = true;
            v.current = 0;
            continue;
        }
        for (int f = 0; f < frames; ++f) {
            float target = v.stopping ? 0.0f : v.volume;
            if (v.current < target) v.current = std::min(target, v.current + kRampPerFrame);
            else if (v.current > target) v.current = std::max(target, v.current - kRampPerFrame);
            if (v.position >= size) {
                if (!v.loop) {
                    // Zeroing the volume as well lets the erase below drop the voice in this same
                    // call.
                    v.stopping = true;
                    v.current = 0;
                    break;
                }
                // Keeps the fraction past the end, so loops do not drift: position 100.5 in a clip
                // of 100 becomes 0.5.
                v.position = std::fmod(v.position, size);
            }
            std::size_t i = static_cast<std::size_t>(v.position);
            float frac = static_cast<float>(v.position - static_cast<double>(i));
            float a = s[i];
            // The last sample blends into the first one in a loop and into silence in a one-shot.
            float b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
            float sample = (a + (b - a) * frac) * v.current * listener_;
            out[f * 2] += sample;
            out[f * 2 + 1] += sample;
            v.position += v.step;
        }
    }
    // A stopped voice stays in the list until its ramp reaches 0, so that it fades out.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.stopping && v.current <= 0; }),
                  voices_.end());
    for (int i = 0; i < frames * 2; ++i) out[i] = Limit(out[i]);
}

int SdlAudioDevice::Play(const std::string& clip, float volume, float pitch, bool loop) {
    int id = next_++;
    const platform::AudioClipData* data = platform::AudioClips::Find(clip);
    if (!data || data->samples.empty()) {
        // The empty sample list marks the name as reported, so the message is not repeated. The
        // returned id has no voice, and IsPlaying answers false for it.
        auto& missing = clips_[clip];
        if (!missing.samples) {
            missing.samples = std::make_shared<const std::vector<float>>();
            std::fprintf(stderr, "stride: no clip \"%s\" to play\n", clip.c_str());
        }
        return id;
    }
    CachedClip& c = clips_[clip];
    // Copy once per registration: the audio thread keeps its own reference while it plays.
    if (c.source != data || c.size != data->samples.size() || !c.samples || c.samples->empty()) {
        c.source = data;
        c.size = data->samples.size();
        c.samples = std::make_shared<const std::vector<float>>(data->samples);
        c.rate = data->sampleRate > 0 ? data->sampleRate : 44100;
    }
    // The step corrects for both rates: a 44100 Hz clip on a 48000 Hz device advances 0.91875
    // samples per frame at pitch 1.
    Voice v{id, c.samples, 0.0, static_cast<double>(c.rate) / rate_ * std::clamp(pitch, 0.05f, 8.0f),
            std::clamp(volume, 0.0f, 4.0f), 0.0f, loop, false};
    v.current = v.volume;  // starts at once; only later changes are ramped
    // Locked only now, so the audio thread does not wait for the copy above.
    DeviceLock lock(device_);
    // Voices are in starting order, so the first one that does not loop is the oldest. If all of
    // them loop, none is dropped and the list grows past the limit.
    if (static_cast<int>(voices_.size()) >= kMaxVoices) {
        // Drop the oldest one-shot to make room.
        auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& x) { return !x.loop; });
        if (it != voices_.end()) voices_.erase(it);
    }
    voices_.push_back(std::move(v));
    return id;
}

void SdlAudioDevice::Stop(int voice) {
    DeviceLock lock(device_);
    for (Voice& v : voices_)
        if (v.id == voice) v.stopping = true;
}

bool SdlAudioDevice::IsPlaying(int voice) const {
    DeviceLock lock(device_);
    for (const Voice& v : voices_)
        if (v.id == voice) return !v.stopping;
    return false;
}

void SdlAudioDevice::SetVoiceVolume(int voice, float volume) {
    DeviceLock lock(device_);
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = std::clamp(volume, 0.0f, 4.0f);
}

void SdlAudioDevice::SetListenerVolume(float volume) {
    DeviceLock lock(device_);
    listener_ = std::clamp(volume, 0.0f, 1.0f);
}

void SdlAudioDevice::SetPaused(bool paused) {
    DeviceLock lock(device_);
    paused_ = paused;
}

void SdlAudioDevice::SetSuspended(bool suspended) {
    // This stops the callback itself, while paused_ leaves it running on silence.
    if (device_) SDL_PauseAudioDevice(device_, suspended ? 1 : 0);
}

bool SdlAudioDevice::suspended() const { return device_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED; }

}  // namespace desktop
