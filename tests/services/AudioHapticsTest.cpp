// Sounds by name with their spread, the settings switches, and the haptic presets.
#include "ServiceFixture.h"
#include "platform/Audio.h"
#include "platform/sdk/Haptics.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"

namespace services_test {
namespace {

// Records what the audio manager asks for and hands out voice numbers. A voice number is the count
// of plays so far, so the first is 1, voice n is found at plays[n - 1], and 0 is never given out.
class RecordingDevice : public platform::AudioDevice {
public:
    struct PlayCall {
        std::string clip;
        float volume, pitch;
        bool loop;
    };
    std::vector<PlayCall> plays;
    std::vector<int> stops;
    int Play(const std::string& clip, float volume, float pitch, bool loop) override {
        plays.push_back({clip, volume, pitch, loop});
        return static_cast<int>(plays.size());
    }
    void Stop(int voice) override { stops.push_back(voice); }
    // Nothing ends by itself on this device: a positive voice counts as playing until Stop has
    // been called with it.
    bool IsPlaying(int voice) const override {
        return voice > 0 && std::find(stops.begin(), stops.end(), voice) == stops.end();
    }
    // Volume and pause calls are accepted but leave no trace, so tests on this device cannot check
    // them.
    void SetVoiceVolume(int, float) override {}
    void SetListenerVolume(float) override {}
    void SetPaused(bool) override {}
};

class RecordingHaptics : public platform::HapticsDevice {
public:
    std::vector<platform::HapticPreset> played;
    void Play(platform::HapticPreset preset) override { played.push_back(preset); }
};

// Installs recording devices for sound and haptics, while the managers are left to the tests,
// which create them when needed. Requests then travel from an EventManager event through the
// manager to the device, where the test reads them.
class Feedback : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        platform::Audio::SetDevice(device_);
        platform::Haptics::SetDevice(haptics_);
        Database::Instance();
    }
    void TearDown() override {
        platform::Audio::SetDevice(nullptr);
        platform::Haptics::SetDevice(nullptr);
        ServiceTest::TearDown();
    }
    // The component belongs to its game object, so callers must not delete the returned pointer.
    // If another manager is already alive, the object may be marked destroyed by the time this
    // returns.
    AudioManager* Manager(std::vector<Sound> sounds) {
        platform::GameObject* o = platform::GameObject::Create("AudioManager");
        // Added inactive so the list is in place before Awake, as a scene sets it.
        o->SetActive(false);
        auto* manager = o->AddComponent<AudioManager>();
        manager->sounds = std::move(sounds);
        o->SetActive(true);
        return manager;
    }
    int Logged(const std::string& kind) const {
        int n = 0;
        for (const auto& r : records_) n += r.kind == kind;
        return n;
    }
    std::shared_ptr<RecordingDevice> device_ = std::make_shared<RecordingDevice>();
    std::shared_ptr<RecordingHaptics> haptics_ = std::make_shared<RecordingHaptics>();
};

// The bounds are a spread of 5% either way: 0.75 x 0.95 = 0.7125 and 0.75 x 1.05 = 0.7875 for the
// volume, 0.95 to 1.05 for the pitch. The 1e-5 leaves room for float rounding.
TEST_F(Feedback, PlayAppliesTheSpreadAndPassesPitchToTheDevice) {
    Manager({Sound("UI_Click_General", "click")});
    for (int i = 0; i < 200; ++i) EventManager::playSound.Raise("UI_Click_General");
    ASSERT_EQ(device_->plays.size(), 200u);
    // Both start outside the allowed range on the far side, so the first play replaces them.
    float lowPitch = 2, highPitch = 0;
    for (const auto& p : device_->plays) {
        EXPECT_EQ(p.clip, "click");
        EXPECT_GE(p.volume, 0.7125f - 1e-5f);
        EXPECT_LE(p.volume, 0.7875f + 1e-5f);
        EXPECT_GE(p.pitch, 0.95f - 1e-5f);
        EXPECT_LE(p.pitch, 1.05f + 1e-5f);
        lowPitch = std::min(lowPitch, p.pitch);
        highPitch = std::max(highPitch, p.pitch);
    }
    // The full pitch range is 0.10 wide, and 200 plays have to cover more than half of it. A
    // constant pitch would give 0.
    EXPECT_GT(highPitch - lowPitch, 0.05f) << "the pitch is spread, not fixed";
    EXPECT_EQ(Logged("sound"), 200);
}

// Lookup is by exact name. An unknown name gives a warning and no play, and of two entries with
// the same name the earlier one is used.
TEST_F(Feedback, MissingSoundWarnsAndTheFirstOfTwoNamesWins) {
    Manager({Sound("Collect_Money", "first"), Sound("Collect_Money", "second")});
    EventManager::playSound.Raise("Applause");
    EXPECT_EQ(Warnings("Sound: Applause not found!"), 1);
    EXPECT_TRUE(device_->plays.empty());
    EventManager::playSound.Raise("Collect_Money");
    EventManager::playSound.Raise("Collect_Money");
    ASSERT_EQ(device_->plays.size(), 2u);
    // Looks at the second play, so the repeated name does not make the manager alternate between
    // the two clips.
    EXPECT_EQ(device_->plays[1].clip, "first");
    EventManager::playSound.Raise("collect_money");  // names are case-sensitive
    EXPECT_EQ(Warnings("Sound: collect_money not found!"), 1);
}

// While noSound is set, a stop request is dropped just like a play request, so the looping voice
// is left running. Once the switch is cleared the same voice can still be stopped, which shows
// that the manager has not lost track of it.
TEST_F(Feedback, NoSoundIgnoresPlayAndStop) {
    Manager({Sound("Track_Crowd_Loop", "crowd", 0.4f, true)});
    EventManager::playSound.Raise("Track_Crowd_Loop");
    ASSERT_EQ(device_->plays.size(), 1u);
    EXPECT_TRUE(device_->plays[0].loop);
    data().gameSettingsData.noSound = true;
    EventManager::stopSound.Raise("Track_Crowd_Loop");
    EventManager::playSound.Raise("Track_Crowd_Loop");
    EXPECT_TRUE(device_->stops.empty()) << "a sound started before the switch keeps playing";
    EXPECT_EQ(device_->plays.size(), 1u);
    data().gameSettingsData.noSound = false;
    EventManager::stopSound.Raise("Track_Crowd_Loop");
    EXPECT_EQ(device_->stops.size(), 1u);
    // One entry for two stop requests: the one made while noSound was set is not logged either.
    EXPECT_EQ(Logged("sound_stop"), 1);
}

// Both managers hold a sound with the same name but a different clip. A single play of "a" shows
// that the second manager neither takes over nor answers the event alongside the first.
TEST_F(Feedback, ASecondManagerWhileTheFirstLivesRemovesItself) {
    AudioManager* first = Manager({Sound("A", "a")});
    AudioManager* second = Manager({Sound("A", "b")});
    EXPECT_TRUE(second->gameObject().destroyed());
    EventManager::playSound.Raise("A");
    ASSERT_EQ(device_->plays.size(), 1u);
    EXPECT_EQ(device_->plays[0].clip, "a");
    (void)first;
}

TEST_F(Feedback, HapticsPlayTheirPresetUnlessAPopUpIsOpenOrSwitchedOff) {
    platform::GameObject::Create("HapticManager")->AddComponent<HapticManager>();
    const std::pair<vibrationTypes, platform::HapticPreset> table[] = {
        {vibrationTypes::Failure, platform::HapticPreset::Failure},
        {vibrationTypes::HeavyImpact, platform::HapticPreset::HeavyImpact},
        {vibrationTypes::LightImpact, platform::HapticPreset::LightImpact},
        {vibrationTypes::MediumImpact, platform::HapticPreset::MediumImpact},
        {vibrationTypes::RigidImpact, platform::HapticPreset::RigidImpact},
        {vibrationTypes::Selection, platform::HapticPreset::Selection},
        {vibrationTypes::SoftImpact, platform::HapticPreset::SoftImpact},
        {vibrationTypes::Success, platform::HapticPreset::Success},
        {vibrationTypes::Warning, platform::HapticPreset::Warning},
    };
    for (const auto& [kind, preset] : table) EventManager::invokeHaptic.Raise(kind);
    // Guards the indexing below; the presets must arrive in the order in which the table raised
    // them.
    ASSERT_EQ(haptics_->played.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(haptics_->played[i], table[i].second);
    EXPECT_EQ(Logged("haptic"), 9);

    // Each obstacle is removed before the next is tried: the pop-up closes before noHaptic is set,
    // and noHaptic is cleared before the unknown value is raised. Otherwise an earlier obstacle
    // could hide a missing check for a later one.
    EventManager::SetpopUpActivity.Raise(true);
    EventManager::invokeHaptic.Raise(vibrationTypes::Selection);
    EventManager::SetpopUpActivity.Raise(false);
    data().gameSettingsData.noHaptic = true;
    EventManager::invokeHaptic.Raise(vibrationTypes::Selection);
    data().gameSettingsData.noHaptic = false;
    EventManager::invokeHaptic.Raise(static_cast<vibrationTypes>(42));  // a value from a hand-edited file
    EXPECT_EQ(haptics_->played.size(), 9u);
    // Still the nine from the table, so a suppressed request leaves no log entry.
    EXPECT_EQ(Logged("haptic"), 9);
}

}  // namespace
}  // namespace services_test
