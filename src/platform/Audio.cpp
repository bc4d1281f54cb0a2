/*
 * Keeps named sound clips and routes playback to one replaceable output device. Clips, device,
 * listener volume and pause flag share one state object, built on first use with a silent device,
 * so calls work before a real one is set. A source passes its clip name to the current device and
 * holds the returned voice number for later stops and queries.
 */
#include "platform/Audio.h"

#include <map>

namespace platform {

namespace {
class SilentDevice : public AudioDevice {
public:
    // Numbers rise from 1, so a source sees a valid voice although nothing sounds.
    int Play(const std::string&, float, float, bool) override { return next_++; }
    void Stop(int) override {}
    bool IsPlaying(int) const override { return false; }
    void SetVoiceVolume(int, float) override {}
    void SetListenerVolume(float) override {}
    void SetPaused(bool) override {}

private:
    int next_ = 1;
};
struct AudioState {
    std::shared_ptr<AudioDevice> device = std::make_shared<SilentDevice>();
    struct Clip {
        AudioClipData data;
        std::size_t frames = 0;
        std::function<std::vector<float>()> make;  // until the samples are made
    };
    std::map<std::string, Clip> clips;
    float listenerVolume = 1;
    bool paused = false;
};
AudioState& S() {
    static AudioState s;
    return s;
}
}  // namespace

void AudioClips::Register(AudioClipData clip) {
    // Copied first, because the clip is moved from below while its name is still needed as the
    // key.
    std::string n = clip.name;
    const std::size_t frames = clip.samples.size();
    S().clips[n] = {std::move(clip), frames, nullptr};
}
void AudioClips::RegisterLazy(std::string name, std::size_t frames, int sampleRate,
                              std::function<std::vector<float>()> make) {
    AudioState::Clip clip{{name, {}, sampleRate}, frames, std::move(make)};
    S().clips[std::move(name)] = std::move(clip);
}
const AudioClipData* AudioClips::Find(const std::string& name) {
    auto it = S().clips.find(name);
    if (it == S().clips.end()) return nullptr;
    AudioState::Clip& clip = it->second;
    // The first lookup makes the samples and corrects the declared frame count; dropping the maker
    // keeps later lookups from running it again.
    if (clip.make) {
        clip.data.samples = clip.make();
        clip.frames = clip.data.samples.size();
        clip.make = nullptr;
    }
    return &clip.data;
}
double AudioClips::Seconds(const std::string& name) {
    auto it = S().clips.find(name);
    // Unknown names give -1, a non-positive rate 0; 22050 frames at 44100 give 0.5, without making
    // lazy samples.
    if (it == S().clips.end()) return -1;
    const AudioState::Clip& clip = it->second;
    return clip.data.sampleRate > 0 ? static_cast<double>(clip.frames) / clip.data.sampleRate : 0.0;
}
std::vector<std::string> AudioClips::Names() {
    std::vector<std::string> out;
    for (auto& [n, c] : S().clips) out.push_back(n);
    return out;
}
void AudioClips::Clear() { S().clips.clear(); }

void Audio::SetDevice(std::shared_ptr<AudioDevice> device) {
    S().device = device ? std::move(device) : std::make_shared<SilentDevice>();
    // A new device knows neither setting, so both are passed on again.
    S().device->SetListenerVolume(S().listenerVolume);
    S().device->SetPaused(S().paused);
}
AudioDevice* Audio::Device() { return S().device.get(); }

float AudioListener::volume() { return S().listenerVolume; }
void AudioListener::SetVolume(float v) {
    S().listenerVolume = Clamp01(v);
    S().device->SetListenerVolume(S().listenerVolume);
}
bool AudioListener::pause() { return S().paused; }
void AudioListener::SetPause(bool p) {
    S().paused = p;
    S().device->SetPaused(p);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}
void AudioSource::OnDestroy() { Stop(); }
void AudioSource::Play() {
    // Ends the previous voice first, since its number is about to be overwritten.
    Stop();
    voice_ = Audio::Device()->Play(clip, mute ? 0.0f : volume, pitch, loop);
}
void AudioSource::Stop() {
    if (voice_ >= 0) Audio::Device()->Stop(voice_);
    voice_ = -1;
}
bool AudioSource::isPlaying() const { return voice_ >= 0 && Audio::Device()->IsPlaying(voice_); }

}  // namespace platform
