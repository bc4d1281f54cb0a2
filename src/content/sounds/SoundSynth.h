// Small building blocks for the procedural clips: deterministic noise, envelopes and filters.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace content::synth {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kRate = 44100.0f;

inline int Samples(float seconds) { return static_cast<int>(seconds * kRate); }

// xorshift noise in -1..1, the same for the same seed on every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    float Uniform(float lo, float hi) { return lo + (Next() * 0.5f + 0.5f) * (hi - lo); }

private:
    std::uint32_t state_;
};

// Exponential decay reaching 1/1000 after `seconds`, after an attack ramp.
inline float Decay(float t, float attack, float seconds) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-6.9f * (t - attack) / seconds);
}

// Biquad filters (RBJ cookbook); one state per use.
class Biquad {
public:
    static Biquad LowPass(float freq, float q = 0.707f) { return Make(freq, q, 0); }
    static Biquad HighPass(float freq, float q = 0.707f) { return Make(freq, q, 1); }
    static Biquad BandPass(float freq, float q) { return Make(freq, q, 2); }
    void Retune(float freq, float q, int kind) { *this = Make(freq, q, kind, z1_, z2_); }
    float Process(float x) {
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    static Biquad Make(float freq, float q, int kind, float z1 = 0, float z2 = 0) {
        Biquad f;
        const float w = 2 * kPi * std::fmin(freq, kRate * 0.45f) / kRate;
        const float alpha = std::sin(w) / (2 * q), c = std::cos(w);
        float b0, b1, b2;
        if (kind == 0) {
            b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2;
        } else if (kind == 1) {
            b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2;
        } else {
            b0 = alpha; b1 = 0; b2 = -alpha;
        }
        const float a0 = 1 + alpha;
        f.b0_ = b0 / a0; f.b1_ = b1 / a0; f.b2_ = b2 / a0;
        f.a1_ = -2 * c / a0; f.a2_ = (1 - alpha) / a0;
        f.z1_ = z1; f.z2_ = z2;
        return f;
    }
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// Adds a decaying sine "note" into `out` at `start` seconds, with a few soft harmonics.
inline void AddNote(std::vector<float>& out, float start, float freq, float length, float gain, float brightness = 0.3f) {
    const int from = Samples(start), count = Samples(length);
    for (int i = 0; i < count && from + i < static_cast<int>(out.size()); ++i) {
        const float t = i / kRate;
        const float env = Decay(t, 0.004f, length);
        const float phase = 2 * kPi * freq * t;
        const float v = std::sin(phase) + brightness * std::sin(2 * phase) + brightness * 0.4f * std::sin(3 * phase);
        out[from + i] += gain * env * v;
    }
}

}  // namespace content::synth
