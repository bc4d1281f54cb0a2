// The audio device without a sound card: how long a voice counts as playing, and what it forgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backends/headless/HeadlessAudioDevice.h"
#include "platform/Audio.h"
#include "platform/Time.h"

using namespace platform;

namespace {

class HeadlessAudio : public ::testing::Test {
protected:
    void SetUp() override {
        TimeControl::Reset();
        AudioClips::Clear();
        // One second at 1,000 frames a second; the samples are never asked for.
        AudioClips::RegisterLazy("second", 1000, 1000, [] { return std::vector<float>(1000); });
    }
    void TearDown() override { AudioClips::Clear(); }
    static void Wait(float seconds) {
        for (long frames = std::lround(seconds * 10); frames > 0; --frames) TimeControl::BeginFrame(0.1f);
    }
    headless::HeadlessAudioDevice device_;
};

TEST_F(HeadlessAudio, AVoicePlaysForItsClipsLengthAtItsPitch) {
    struct Case {
        const char* clip;
        float pitch;
        bool loop;
        float stillPlayingAt, doneAt;  // seconds after the start; doneAt < 0: never ends
    } cases[] = {
        {"second", 1, false, 0.9f, 1.1f},
        {"second", 2, false, 0.4f, 0.6f},
        {"second", 0.5f, false, 1.9f, 2.1f},
        {"second", 0, false, 99, 101},  // the pitch is held at 0.01
        {"second", 1, true, 50, -1},
        {"missing", 1, false, -1, 0.05f},  // an unknown clip ends at once, looped or not
        {"missing", 1, true, -1, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " pitch " + std::to_string(c.pitch) + (c.loop ? " loop" : ""));
        SetUp();
        const int voice = device_.Play(c.clip, 1, c.pitch, c.loop);
        if (c.stillPlayingAt >= 0) {
            Wait(c.stillPlayingAt);
            EXPECT_TRUE(device_.IsPlaying(voice));
        }
        if (c.doneAt >= 0) {
            Wait(c.doneAt - std::max(c.stillPlayingAt, 0.0f));
            EXPECT_FALSE(device_.IsPlaying(voice));
        } else {
            device_.Stop(voice);
            EXPECT_FALSE(device_.IsPlaying(voice));
        }
    }
}

TEST_F(HeadlessAudio, VoicesAreStoppedOneByOneAndFinishedOnesForgottenAtTheNextPlay) {
    const int a = device_.Play("second", 0.5f, 1, false);
    const int b = device_.Play("second", 0.6f, 1, true);
    const int c = device_.Play("second", 0.7f, 2, false);
    EXPECT_TRUE(a < b && b < c);
    device_.SetVoiceVolume(b, 0.25f);
    device_.SetVoiceVolume(99, 1);  // no such voice: nothing changes
    EXPECT_FLOAT_EQ(device_.voiceVolume(a), 0.5f);
    EXPECT_FLOAT_EQ(device_.voiceVolume(b), 0.25f);
    EXPECT_FLOAT_EQ(device_.voiceVolume(c), 0.7f);

    device_.Stop(a);
    device_.Stop(a);  // twice is harmless
    EXPECT_FALSE(device_.IsPlaying(a));
    EXPECT_TRUE(device_.IsPlaying(b));
    EXPECT_TRUE(device_.IsPlaying(c));
    EXPECT_EQ(device_.voiceCount(), 2);

    Wait(0.6f);  // c has ended but is still held until a voice starts
    EXPECT_FALSE(device_.IsPlaying(c));
    EXPECT_EQ(device_.voiceCount(), 2);
    const int d = device_.Play("second", 1, 1, false);
    EXPECT_EQ(device_.voiceCount(), 2);  // b and d
    EXPECT_TRUE(device_.IsPlaying(b));
    EXPECT_TRUE(device_.IsPlaying(d));
    EXPECT_FLOAT_EQ(device_.voiceVolume(b), 0.25f);
    EXPECT_FLOAT_EQ(device_.voiceVolume(c), 0.0f);

    device_.Stop(b);
    EXPECT_FALSE(device_.IsPlaying(b));
    EXPECT_TRUE(device_.IsPlaying(d));
}

}  // namespace
