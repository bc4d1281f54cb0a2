/*
 * Synthesises the game's sound effects from sines and filtered noise, then hands them to
 * platform::AudioClips. One static table maps each clip name to a generator; the name list is
 * taken from its keys, and making a clip means running its generator and scaling the result in
 * Normalise. Registration passes a known length and a callback for each name found in a second
 * table, so synthesis waits until that callback runs. Generators share no mutable state, and those
 * that use noise seed their own. The two tables must be kept in step: a new clip or a changed
 * duration touches both.
 */
#include "content/sounds/SoundClips.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "content/sounds/SoundSynth.h"

namespace content {

using namespace synth;
using Buffer = std::vector<float>;

namespace {

// A short soft tick: a damped high sine with a breath of noise.
Buffer Click() {
    Buffer b(Samples(0.05f));
    Noise n(11);
    Biquad hp = Biquad::HighPass(2500);
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const float t = i / kRate;
        // The envelope is down to 1/1000 about 31 ms in, so the 50 ms buffer ends in near silence
        // instead of a cut.
        b[i] = Decay(t, 0.0008f, 0.03f) * (0.8f * std::sin(2 * kPi * 1900 * t) + 0.3f * hp.Process(n.Next()));
    }
    return b;
}

// Two quick bright notes: the coin chime.
Buffer Coin(float first, float second) {
    Buffer b(Samples(0.42f));
    AddNote(b, 0.0f, first, 0.12f, 0.7f, 0.25f);
    // Starts while the first note is still ringing and ends at 0.41 s, just inside the 0.42 s
    // buffer; AddNote drops whatever would run past the end.
    AddNote(b, 0.07f, second, 0.34f, 0.9f, 0.25f);
    return b;
}

// Plays the notes `step` seconds apart, the last one louder and held for `tail`. Three notes with
// step 0.07 and tail 0.35 give 0.56 s: the last starts at 0.14 s and ends at 0.49 s.
Buffer Arpeggio(const std::vector<float>& notes, float step, float tail, float brightness) {
    Buffer b(Samples(step * static_cast<float>(notes.size()) + tail));
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        // Earlier notes last 2.5 steps, so each overlaps the ones after it and the phrase sounds
        // joined.
        AddNote(b, step * static_cast<float>(i), notes[i], last ? tail : step * 2.5f, last ? 0.9f : 0.7f, brightness);
    }
    return b;
}

// Band-passed noise whose centre sweeps: whooshes and the body of the booster sweeps.
Buffer Sweep(float seconds, float fromHz, float toHz, std::uint32_t seed, float q) {
    Buffer b(Samples(seconds));
    Noise n(seed);
    Biquad bp = Biquad::BandPass(fromHz, q);
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(b.size());
        // The centre moves by equal ratios, not equal steps: from 500 to 2500 Hz it is near 1118
        // Hz halfway. Retune keeps the filter's state, so the sound runs on across changes; doing
        // it every 32 samples saves a pow, sin and cos per sample. Kind 2 is band-pass.
        if (i % 32 == 0) bp.Retune(fromHz * std::pow(toHz / fromHz, x), q, 2);
        // The half sine is complete at x = 1/1.15, about 0.87, and the clamp holds it near zero
        // from there; without it the sine would go negative and the noise would swell again.
        const float env = std::sin(kPi * std::min(1.0f, x * 1.15f));
        b[i] = env * bp.Process(n.Next());
    }
    return b;
}

// A rising tone with a sweep behind it; `wobble` adds a buzzing vibrato, `sparkle` a shimmer on top.
Buffer Booster(float fromHz, float toHz, float seconds, float wobble, float sparkle, std::uint32_t seed) {
    Buffer b = Sweep(seconds, fromHz * 2, toHz * 3, seed, 2.0f);
    for (float& v : b) v *= 0.35f;
    // A different seed from the sweep's, so the sparkle pitches don't repeat its noise sequence.
    Noise n(seed + 1);
    double phase = 0;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const float t = i / kRate, x = t / seconds;
        const float freq = fromHz * std::pow(toHz / fromHz, x) * (1 + wobble * std::sin(2 * kPi * 28 * t));
        // Phase is summed sample by sample because the frequency keeps changing; computing it as
        // frequency times t would make the pitch wrong. The sum is a double to limit rounding
        // drift.
        phase += 2 * kPi * freq / kRate;
        // A 30 ms attack, then a fall that reaches zero at x = 1, so the tone ends without a
        // click. At x = 0.5 the level is 0.5 * 0.8 * 1.6 = 0.64.
        const float env = std::min(1.0f, t / 0.03f) * (1 - x) * (0.6f + 0.4f * x) * 1.6f;
        float tone = std::sin(static_cast<float>(phase)) + 0.35f * std::sin(2 * static_cast<float>(phase));
        if (wobble > 0) tone += 0.25f * (std::sin(static_cast<float>(phase)) > 0 ? 1.0f : -1.0f);
        b[i] += env * tone * 0.6f;
        // One short note every 1800 samples, about 41 ms, climbing with x. It writes ahead into b,
        // which works because the loop adds to each sample and never overwrites it.
        if (sparkle > 0 && i % 1800 == 0) AddNote(b, t, 2500 + 1500 * x + n.Uniform(0, 400), 0.08f, sparkle, 0.1f);
    }
    return b;
}

// A muffled thump (treadmill belt) or a crisp tap (track), with a little variation per seed.
Buffer Step(bool crisp, float soft, std::uint32_t seed) {
    Noise n(seed);
    const float length = crisp ? 0.09f : 0.14f;
    Buffer b(Samples(length));
    // The random draws come from one sequence: body pitch, filter pitch, then the noise. Adding or
    // reordering a draw changes the sound of every seed.
    const float body = crisp ? n.Uniform(180, 230) : n.Uniform(70, 95);
    Biquad tone = crisp ? Biquad::BandPass(n.Uniform(2200, 3000), 1.2f) : Biquad::LowPass(n.Uniform(350, 500));
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const float t = i / kRate;
        // The bracket makes the pitch drop linearly to zero over the step: with body at 80 Hz and
        // a length of 0.14 s it is 40 Hz at 0.07 s.
        const float thump = std::sin(2 * kPi * body * t * (1 - 0.5f * t / length)) * Decay(t, 0.002f, length * 0.8f);
        const float grit = tone.Process(n.Next()) * Decay(t, 0.0005f, crisp ? 0.03f : 0.06f);
        b[i] = (crisp ? 0.5f : 1.0f) * thump + (crisp ? 1.3f : 0.6f) * grit;
        b[i] *= soft;
    }
    return b;
}

// Looping footsteps on the track: `offset` puts the other foot half a stride later.
Buffer StepLoop(float offset, std::uint32_t seed) {
    const float stride = 0.7f;  // two steps of about 170 per minute
    Buffer b(Samples(stride * 2));
    for (int k = 0; k < 2; ++k) {
        // Each of the two steps gets its own seed, so the loop doesn't repeat one identical tap.
        Buffer s = Step(true, 1, seed + static_cast<std::uint32_t>(k));
        const int from = Samples(offset + stride * static_cast<float>(k));
        // The index wraps, so a step running past the end would continue at the loop's start. With
        // offset 0 the taps fall at 0 and 0.7 s, with 0.35 at 0.35 and 1.05 s; together the two
        // loops give a step every 0.35 s.
        for (std::size_t i = 0; i < s.size(); ++i) b[(from + i) % b.size()] += s[i];
    }
    return b;
}

// A crowd: band-limited noise with slow swells, made to loop without a seam.
Buffer Crowd() {
    const int length = Samples(4.0f), fade = Samples(0.5f);
    // Half a second more than the loop needs; the extra tail is blended into the start below.
    Buffer raw(static_cast<std::size_t>(length + fade));
    Noise n(91);
    Biquad lp = Biquad::LowPass(1400), hp = Biquad::HighPass(250), voice = Biquad::BandPass(600, 0.8f);
    for (int i = 0; i < static_cast<int>(raw.size()); ++i) {
        const float t = i / kRate;
        // Both swells fit whole cycles into the 4 s loop, 2 at 0.5 Hz and 5 at 1.25 Hz, so the
        // level matches at the seam. Changing the length or a rate can break this.
        const float swell = 0.75f + 0.15f * std::sin(2 * kPi * 0.5f * t) + 0.1f * std::sin(2 * kPi * 1.25f * t + 1);
        const float x = n.Next();
        raw[i] = swell * (hp.Process(lp.Process(x)) + 0.5f * voice.Process(x));
    }
    Buffer b(raw.begin(), raw.begin() + length);
    for (int i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        // At i = 0 the output is raw[length], the sample that follows the loop's last one, so the
        // jump back is continuous. The weight then moves to the normal start over the fade.
        b[i] = b[i] * w + raw[length + i] * (1 - w);
    }
    return b;
}

// Applause: many short claps (noise bursts) whose density rises and falls.
Buffer Applause() {
    Buffer b(Samples(3.0f));
    Noise n(57);
    for (int c = 0; c < 260; ++c) {
        // The square root favours late times: a draw of 0.25 gives 1.3 s, not 0.65. About half the
        // claps are then pulled earlier by a factor of 0.2 to 1. The latest start is 2.6 s, which
        // leaves room for a 30 ms clap.
        const float at = 2.6f * std::sqrt(n.Uniform(0, 1)) * (n.Uniform(0, 1) < 0.5f ? 1 : n.Uniform(0.2f, 1));
        Biquad bp = Biquad::BandPass(n.Uniform(900, 2600), 1.4f);
        const float gain = n.Uniform(0.4f, 1.0f);
        const int from = Samples(at);
        for (int i = 0; i < Samples(0.03f) && from + i < static_cast<int>(b.size()); ++i)
            b[from + i] += gain * Decay(i / kRate, 0.0007f, 0.025f) * bp.Process(n.Next()) * 3;
    }
    return b;
}

// A gentle stinger for places 4 and 5: a short falling-then-resolving phrase.
Buffer Stinger() {
    Buffer b(Samples(1.4f));
    AddNote(b, 0.00f, 784.0f, 0.3f, 0.8f, 0.35f);
    AddNote(b, 0.16f, 659.3f, 0.3f, 0.8f, 0.35f);
    // These last three notes start together as a chord and end at 1.32 s, inside the 1.4 s buffer.
    AddNote(b, 0.32f, 523.3f, 1.0f, 0.7f, 0.35f);
    AddNote(b, 0.32f, 392.0f, 1.0f, 0.5f, 0.2f);
    AddNote(b, 0.32f, 659.3f, 1.0f, 0.4f, 0.2f);
    return b;
}

// The finish: a bright bell.
Buffer Bell() {
    Buffer b(Samples(1.2f));
    // The ratios are not whole numbers, which gives the metallic colour. Higher partials ring for
    // less time: ratio 8.93 lasts about 0.4 s against 1.2 s for the base. Brightness 0 keeps each
    // one a pure sine.
    for (auto [ratio, gain] : {std::pair{1.0f, 0.8f}, {2.76f, 0.35f}, {5.4f, 0.2f}, {8.93f, 0.1f}})
        AddNote(b, 0, 1046.5f * ratio, 1.2f / std::sqrt(ratio), gain, 0);
    return b;
}

// Three ticks a second apart and a long higher one: the countdown, ending with the start.
Buffer Countdown() {
    Buffer b(Samples(4.6f));
    AddNote(b, 0.0f, 440.0f, 0.12f, 0.35f, 0.2f);  // "ready"
    for (int k = 1; k <= 3; ++k) AddNote(b, static_cast<float>(k), 660.0f, 0.25f, 0.9f, 0.5f);
    // An octave above the ticks, 4 s into the clip. It fills the buffer exactly, so a longer note
    // would need a longer buffer.
    AddNote(b, 4.0f, 1320.0f, 0.6f, 1.0f, 0.5f);
    return b;
}

// A breathy "huh": aspiration noise, then a short voiced vowel through two formants.
Buffer Voice(float f0, float f1, float f2, float seconds, std::uint32_t seed) {
    Buffer b(Samples(seconds));
    Noise n(seed);
    Biquad form1 = Biquad::BandPass(f1, 5), form2 = Biquad::BandPass(f2, 7), breath = Biquad::BandPass(f2 * 1.2f, 1.5f);
    double phase = 0;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const float t = i / kRate, x = t / seconds;
        const float pitch = f0 * (1.08f - 0.2f * x);
        phase += pitch / kRate;
        // Phase counts cycles, not radians, and is kept in 0..1. Dropping whole cycles changes
        // nothing below, since h is an integer.
        phase -= std::floor(phase);
        float glottal = 0;  // band-limited pulse: a few harmonics falling off
        // Harmonics stop below 4 kHz: at a pitch of 243 Hz that is 16 of them, and more join as
        // the pitch falls.
        for (int h = 1; h * pitch < 4000; ++h) glottal += std::sin(2 * kPi * h * static_cast<float>(phase)) / h;
        const float voiced = std::clamp((t - 0.04f) / 0.03f, 0.0f, 1.0f) * Decay(t - 0.07f, 0.001f, seconds - 0.07f);
        const float aspirate = Decay(t, 0.015f, 0.12f) + 0.25f * voiced;
        const float source = voiced * glottal * 0.5f + aspirate * n.Next() * 0.6f;
        b[i] = form1.Process(source) * 1.0f + form2.Process(source) * 0.6f + breath.Process(n.Next()) * aspirate * 0.3f;
    }
    return b;
}

// Builds the table once, on first use, without running a generator. The map sorts by name, which
// fixes the order of SoundClipNames.
const std::map<std::string, std::function<Buffer()>>& Generators() {
    static const std::map<std::string, std::function<Buffer()>> table = [] {
        std::map<std::string, std::function<Buffer()>> g;
        g["UI_Click_General"] = Click;
        g["UI_Buy"] = [] {
            Buffer b = Coin(1318.5f, 1975.5f);
            Buffer shimmer = Sweep(0.42f, 4000, 7000, 5, 3);
            // Indexes both buffers with one counter, so the shimmer must be at least as long as
            // Coin's 0.42 s.
            for (std::size_t i = 0; i < b.size(); ++i) b[i] += 0.15f * shimmer[i];
            return b;
        };
        g["UI_Upgrade"] = [] { return Arpeggio({523.3f, 659.3f, 784.0f}, 0.07f, 0.35f, 0.3f); };
        g["UI_Unlock_Character"] = [] { return Arpeggio({523.3f, 659.3f, 784.0f, 1046.5f}, 0.09f, 0.6f, 0.45f); };
        g["UI_Change_Character"] = [] { return Sweep(0.22f, 500, 2500, 21, 1.5f); };
        g["UI_ThickPositive"] = [] { return Arpeggio({784.0f, 1046.5f}, 0.06f, 0.2f, 0.5f); };
        g["Race_Start_Countdown"] = Countdown;
        g["Track_Crowd_Loop"] = Crowd;
        g["Applause"] = Applause;
        g["Stinger_Win"] = Stinger;
        g["Race_End"] = Bell;
        g["Player_Footstep_Track_Loop_1"] = [] { return StepLoop(0.0f, 31); };
        g["Player_Footstep_Track_Loop_2"] = [] { return StepLoop(0.35f, 37); };
        g["Booster_Speed"] = [] { return Booster(220, 880, 0.6f, 0, 0, 41); };
        g["Booster_Supercharge"] = [] { return Booster(150, 700, 0.7f, 0.06f, 0, 43); };
        g["Booster_Stamina"] = [] { return Booster(330, 990, 0.6f, 0, 0.25f, 47); };
        g["Collect_Money"] = [] { return Coin(987.8f, 1318.5f); };
        for (std::uint32_t k = 1; k <= 4; ++k) {
            // k is captured by value because the generator runs long after the loop has ended.
            g["Player_Footstep_Treadmill_" + std::to_string(k)] = [k] { return Step(false, 1, 100 + k); };
            g["Player_LowFootstep_Treadmill_" + std::to_string(k)] = [k] { return Step(false, 0.5f, 200 + k); };
        }
        g["Player_Voice_Female_1"] = [] { return Voice(225, 760, 1400, 0.36f, 301); };
        g["Player_Voice_Female_2"] = [] { return Voice(245, 820, 1550, 0.30f, 302); };
        g["Player_Voice_Male_1"] = [] { return Voice(118, 640, 1190, 0.36f, 311); };
        g["Player_Voice_Male_2"] = [] { return Voice(108, 600, 1100, 0.40f, 312); };
        g["Player_Voice_Male_3"] = [] { return Voice(130, 680, 1250, 0.32f, 313); };
        return g;
    }();
    return table;
}

// Scales a clip by one gain, the smaller of what the loudness target and the peak ceiling allow.
// Loudness 0.05 and peak 0.7 allow 3.6 and about 1.27, so 1.27 is used and the clip stays below
// the loudness target. Generators may therefore exceed 1 freely.
void Normalise(Buffer& b) {
    const float loudness = ShortTermLoudness(b);
    float peak = 0;
    for (float v : b) peak = std::max(peak, std::fabs(v));
    // Silent or empty clips stay as they are; the divisions below need nonzero values.
    if (loudness <= 0 || peak <= 0) return;
    const float gain = std::min(kClipLoudness / loudness, kClipPeak / peak);
    for (float& v : b) v *= gain;
}

}  // namespace

// Slides a 50 ms window (2205 samples at 44.1 kHz) over the clip with a running sum of squares, so
// the cost doesn't grow with the window. `sampleRate` must be at least 20, or the window is empty.
float ShortTermLoudness(const std::vector<float>& samples, int sampleRate) {
    const std::size_t window = static_cast<std::size_t>(sampleRate / 20);
    if (samples.empty()) return 0;
    if (samples.size() <= window) {
        double sum = 0;
        for (float v : samples) sum += static_cast<double>(v) * v;
        // Divides by the full window, not the clip's size, so very short clips count as quieter:
        // 441 samples at 0.5 give about 0.22.
        return static_cast<float>(std::sqrt(sum / static_cast<double>(window)));
    }
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        if (i >= window) sum -= static_cast<double>(samples[i - window]) * samples[i - window];
        // Sums count only once a whole window has been gathered.
        if (i + 1 >= window) best = std::max(best, sum);
    }
    // Guards the root against a negative value.
    return static_cast<float>(std::sqrt(std::max(best, 0.0) / static_cast<double>(window)));
}

const std::vector<std::string>& SoundClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, make] : Generators()) out.push_back(name);
        return out;
    }();
    return names;
}

// Synthesises afresh on every call and keeps no copy. An unknown name still returns its name and
// sample rate.
platform::AudioClipData MakeSoundClip(const std::string& name) {
    platform::AudioClipData clip;
    clip.name = name;
    clip.sampleRate = kClipSampleRate;
    auto it = Generators().find(name);
    if (it == Generators().end()) return clip;
    clip.samples = it->second();
    Normalise(clip.samples);
    return clip;
}

// Each length is the generator's duration times 44100, rounded down: Booster_Speed's 0.6 s gives
// 26460. Change a duration and its entry here must change too.
const std::map<std::string, std::size_t>& SoundClipFrames() {
    // Known ahead, so a clip can be registered (and timed by a device that never plays) unmade.
    static const std::map<std::string, std::size_t> frames{
        {"Applause", 132300},
        {"Booster_Speed", 26460},
        {"Booster_Stamina", 26460},
        {"Booster_Supercharge", 30870},
        {"Collect_Money", 18522},
        {"Player_Footstep_Track_Loop_1", 61740},
        {"Player_Footstep_Track_Loop_2", 61740},
        {"Player_Footstep_Treadmill_1", 6174},
        {"Player_Footstep_Treadmill_2", 6174},
        {"Player_Footstep_Treadmill_3", 6174},
        {"Player_Footstep_Treadmill_4", 6174},
        {"Player_LowFootstep_Treadmill_1", 6174},
        {"Player_LowFootstep_Treadmill_2", 6174},
        {"Player_LowFootstep_Treadmill_3", 6174},
        {"Player_LowFootstep_Treadmill_4", 6174},
        {"Player_Voice_Female_1", 15876},
        {"Player_Voice_Female_2", 13230},
        {"Player_Voice_Male_1", 15876},
        {"Player_Voice_Male_2", 17640},
        {"Player_Voice_Male_3", 14112},
        {"Race_End", 52920},
        {"Race_Start_Countdown", 202860},
        {"Stinger_Win", 61740},
        {"Track_Crowd_Loop", 176400},
        {"UI_Buy", 18522},
        {"UI_Change_Character", 9702},
        {"UI_Click_General", 2205},
        {"UI_ThickPositive", 14112},
        {"UI_Unlock_Character", 42336},
        {"UI_Upgrade", 24696},
    };
    return frames;
}

void RegisterSoundClips() {
    // The first name stands for the whole set, since one pass registers them all.
    if (platform::AudioClips::Seconds(SoundClipNames().front()) >= 0) return;
    for (const std::string& name : SoundClipNames()) {
        const auto known = SoundClipFrames().find(name);
        if (known == SoundClipFrames().end()) {
            // With no known length the clip can't be deferred, so it is made right away.
            platform::AudioClips::Register(MakeSoundClip(name));
            continue;
        }
        platform::AudioClips::RegisterLazy(name, known->second, kClipSampleRate,
                                           [name] { return MakeSoundClip(name).samples; });
    }
}

}  // namespace content
