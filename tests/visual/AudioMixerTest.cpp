// The SDL mixer, fed by hand (the device is suspended so only the test mixes): what a voice sounds like
// at its volume and pitch, the listener's volume and pause, and the limiter that keeps the sum in range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "backends/sdl/SdlAudioDevice.h"
#include "platform/Audio.h"
#include "support/CiSkip.h"

namespace {

using desktop::SdlAudioDevice;

class AudioMixer : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = SdlAudioDevice::Open();
        if (!device_) SKIP_OUTSIDE_CI("no audio device (not even SDL's dummy one)");
        device_->SetSuspended(true);
        // A constant clip at the device's rate: each output frame reads one sample.
        platform::AudioClipData dc;
        dc.name = "test_dc";
        dc.samples.assign(1000, 0.5f);
        dc.sampleRate = device_->sampleRate();
        platform::AudioClips::Register(dc);
    }
    void TearDown() override { platform::AudioClips::Clear(); }

    std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, 9.0f);
        device_->Mix(out.data(), frames);
        return out;
    }
    std::shared_ptr<SdlAudioDevice> device_;
};

TEST_F(AudioMixer, VoiceVolumeAndPitchShapeTheOutput) {
    int voice = device_->Play("test_dc", 0.5f, 1.0f, false);
    std::vector<float> out = Mix(100);
    EXPECT_NEAR(out[20], 0.25f, 1e-4f);
    EXPECT_NEAR(out[21], 0.25f, 1e-4f) << "both channels carry the mono clip";
    EXPECT_TRUE(device_->IsPlaying(voice));
    Mix(950);  // past the clip's 1000 samples
    EXPECT_FALSE(device_->IsPlaying(voice)) << "a one-shot voice ends with its clip";

    // Twice the pitch reads the clip twice as fast: over after about 500 frames.
    voice = device_->Play("test_dc", 1.0f, 2.0f, false);
    Mix(490);
    EXPECT_TRUE(device_->IsPlaying(voice));
    Mix(20);
    EXPECT_FALSE(device_->IsPlaying(voice));
}

TEST_F(AudioMixer, ListenerVolumeAndPauseSilenceEverything) {
    int voice = device_->Play("test_dc", 1.0f, 1.0f, true);
    device_->SetListenerVolume(0);
    std::vector<float> out = Mix(64);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0; }));
    device_->SetListenerVolume(1);
    device_->SetPaused(true);
    out = Mix(2000);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0; }));
    EXPECT_TRUE(device_->IsPlaying(voice)) << "a paused loop is still playing when resumed";
    device_->SetPaused(false);
    out = Mix(64);
    EXPECT_NEAR(out[10], 0.5f, 1e-3f);
    device_->Stop(voice);
    Mix(600);  // the stop fades out, then the voice is gone
    EXPECT_FALSE(device_->IsPlaying(voice));
}

TEST_F(AudioMixer, ManyLoudVoicesStayWithinRange) {
    for (int i = 0; i < 12; ++i) device_->Play("test_dc", 1.0f, 1.0f, true);
    std::vector<float> out = Mix(256);
    for (float s : out) {
        EXPECT_LE(s, 1.0f);
        EXPECT_GE(s, -1.0f);
    }
    EXPECT_GT(out[100], 0.9f) << "the limiter keeps a loud mix loud";
}

TEST_F(AudioMixer, AClipNobodyRegisteredPlaysNothing) {
    int voice = device_->Play("no_such_clip", 1.0f, 1.0f, false);
    EXPECT_FALSE(device_->IsPlaying(voice));
    std::vector<float> out = Mix(32);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0; }));
}

}  // namespace
