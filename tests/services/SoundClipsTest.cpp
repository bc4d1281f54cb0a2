// The game's own clips: one for every name the game requests, same loudness, nothing clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/sounds/SoundClips.h"

namespace {

// Written out by hand instead of being taken from the clip code, so the comparison has an
// independent side: 17 fixed names and 13 numbered ones. A newly requested sound has to be added
// here too.
std::set<std::string> RequestedNames() {
    std::set<std::string> names = {"UI_Click_General", "UI_Buy", "UI_Upgrade", "UI_Unlock_Character",
                                   "UI_Change_Character", "UI_ThickPositive", "Race_Start_Countdown",
                                   "Track_Crowd_Loop", "Applause", "Stinger_Win", "Race_End",
                                   "Player_Footstep_Track_Loop_1", "Player_Footstep_Track_Loop_2", "Booster_Speed",
                                   "Booster_Supercharge", "Booster_Stamina", "Collect_Money"};
    for (int i = 1; i <= 4; ++i) {
        names.insert("Player_Footstep_Treadmill_" + std::to_string(i));
        names.insert("Player_LowFootstep_Treadmill_" + std::to_string(i));
    }
    for (int i = 1; i <= 2; ++i) names.insert("Player_Voice_Female_" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) names.insert("Player_Voice_Male_" + std::to_string(i));
    return names;
}

TEST(SoundClips, OneClipForEveryRequestedName) {
    const auto& made = content::SoundClipNames();
    // Comparing sets reports a missing clip as well as one that is not in the list, but a name
    // made twice would go unnoticed.
    EXPECT_EQ(std::set<std::string>(made.begin(), made.end()), RequestedNames());
}

TEST(SoundClips, NormalisedAndNeverClipping) {
    for (const std::string& name : content::SoundClipNames()) {
        SCOPED_TRACE(name);
        const platform::AudioClipData clip = content::MakeSoundClip(name);
        ASSERT_FALSE(clip.samples.empty());
        EXPECT_EQ(clip.sampleRate, 44100);
        // Six seconds at most, which is 264600 samples at one sample per frame.
        EXPECT_LE(clip.samples.size(), 44100u * 6);
        float peak = 0;
        for (float v : clip.samples) {
            // Checked before the peak is taken, because std::max(peak, NaN) returns the old peak
            // and would hide a broken sample.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_LE(peak, content::kClipPeak + 1e-4f);
        const float loudness = content::ShortTermLoudness(clip.samples);
        EXPECT_LE(loudness, content::kClipLoudness + 1e-3f);
        // Short percussive clips may stop at the peak ceiling first, but none may be much quieter.
        EXPECT_GE(loudness, content::kClipLoudness * 0.45f);
    }
}

TEST(SoundClips, LoopsJoinWithoutAClick) {
    for (const char* name : {"Track_Crowd_Loop", "Player_Footstep_Track_Loop_1", "Player_Footstep_Track_Loop_2"}) {
        SCOPED_TRACE(name);
        const auto clip = content::MakeSoundClip(name);
        ASSERT_GT(clip.samples.size(), 2u);
        // A loop goes from its last sample straight to its first, so the step between these two is
        // what would be heard as a click.
        EXPECT_LT(std::fabs(clip.samples.back() - clip.samples.front()), 0.05f);
    }
}

TEST(SoundClips, RegisteredUnmadeWithTheLengthTheyWillHave) {
    platform::AudioClips::Clear();
    content::RegisterSoundClips();
    for (const std::string& name : content::SoundClipNames()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(content::SoundClipFrames().count(name), 1u) << "a clip without a known length is made at boot";
        // Asked before Find hands over the samples, so this is the length given at registration,
        // which is then checked against the real one.
        const double promised = platform::AudioClips::Seconds(name);
        const platform::AudioClipData* clip = platform::AudioClips::Find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->samples.size(), content::SoundClipFrames().at(name));
        EXPECT_DOUBLE_EQ(promised, static_cast<double>(clip->samples.size()) / clip->sampleRate);
        EXPECT_EQ(clip->samples, content::MakeSoundClip(name).samples);
    }
    // An unknown name answers with a negative length, which cannot be mistaken for that of an
    // empty clip.
    EXPECT_LT(platform::AudioClips::Seconds("NoSuchSound"), 0);
    // The registry is shared by the whole process, so the clips are dropped again for whatever
    // runs next.
    platform::AudioClips::Clear();
}

TEST(SoundClips, TheSameClipEveryTime) {
    // The samples are compared exactly, so noise in a clip has to come from a sequence that
    // restarts for each clip and not from a shared random state.
    EXPECT_EQ(content::MakeSoundClip("Applause").samples, content::MakeSoundClip("Applause").samples);
    EXPECT_TRUE(content::MakeSoundClip("NoSuchSound").samples.empty());
}

}  // namespace
