// The settings card: folding out, the sound and vibration switches, their pictures and their saving.
#include <gtest/gtest.h>

#include "RosterMenuScenes.h"
#include "lobby/SettingsPanel.h"
#include "platform/UI.h"

using namespace platform;
using menu_test::MenuPartsTest;
using menu_test::ScreenSetup;

namespace {

// Presses the card's own buttons and reads the places where a switch must show: the settings data,
// the picture, the save file and the log of sounds and haptics. The card starts folded and its
// switches take a press only while it is out, so tests open the scene, call OpenCard() and then
// press. The data flags are negative: noSound or noHaptic being true means off. The restart test
// builds its own two games, as it needs one data folder to outlive the first.
ScreenSetup WithSettings() {
    ScreenSetup s;
    s.settings = true;
    return s;
}

class Settings : public MenuPartsTest {
protected:
    // The gear is a toggle, so calling this on an open card would fold it again; the 0.3 s let the
    // fold finish before a switch is pressed.
    void OpenCard() {
        game.Click("settingsButton");
        game.Advance(0.3f);
    }
    std::string Sprite(const std::string& image) { return game.Widget<Image>(image)->sprite.name; }
    int Clicks() { return game.events().CountContaining("sound", "UI_Click_General"); }
    int LightHaptics() { return game.events().CountContaining("haptic", "LightImpact"); }
};

}  // namespace

TEST_F(Settings, TheGearFoldsTheCardOutAndInAndTheSwitchesWorkOnlyWhileItIsOut) {
    Open(WithSettings());
    auto* panel = FindObjectOfType<SettingsPanel>();
    std::string error;
    // TryClick() hands a refusal back as false, which lets the test expect one.
    EXPECT_FALSE(game.TryClick("soundButton", error)) << "a folded card takes no press";

    OpenCard();
    EXPECT_TRUE(panel->isOpen);
    EXPECT_EQ(panel->animator->lastTrigger(), "Open");
    EXPECT_NEAR(game.Find("settingsCard")->transform.localScale.x, 1.0f, 1e-3f);
    game.Click("soundButton");

    game.Click("settingsButton");
    // The flag changes with the press itself, while the folding still needs the 0.3 s below.
    EXPECT_FALSE(panel->isOpen);
    EXPECT_EQ(panel->animator->lastTrigger(), "Close");
    game.Advance(0.3f);
    EXPECT_FALSE(game.TryClick("hapticButton", error));
}

TEST_F(Settings, PressingTheSoundSwitchTwiceReturnsItAndSavesEachTime) {
    Open(WithSettings());
    OpenCard();
    EXPECT_EQ(Sprite("soundImage"), "sound_on");
    game.Click("soundButton");
    EXPECT_TRUE(data().gameSettingsData.noSound);
    EXPECT_EQ(Sprite("soundImage"), "sound_off");
    // The file is read straight after the press, without waiting for a periodic save.
    EXPECT_NE(SavedFile().find("\"noSound\":true"), std::string::npos);
    game.Click("soundButton");
    EXPECT_FALSE(data().gameSettingsData.noSound);
    EXPECT_EQ(Sprite("soundImage"), "sound_on");
    EXPECT_NE(SavedFile().find("\"noSound\":false"), std::string::npos);
}

TEST_F(Settings, TheClickOfASwitchFollowsTheNewSetting) {
    Open(WithSettings());
    OpenCard();
    // The log covers the whole run, including the presses that led here, so only the difference
    // counts.
    const int clicks = Clicks();
    game.Click("soundButton");  // off: its own click is not heard
    EXPECT_EQ(Clicks(), clicks);
    game.Click("soundButton");  // on again: heard
    EXPECT_EQ(Clicks(), clicks + 1);

    const int haptics = LightHaptics();
    game.Click("hapticButton");  // vibration off: not felt
    EXPECT_TRUE(data().gameSettingsData.noHaptic);
    EXPECT_EQ(Sprite("hapticImage"), "haptic_off");
    EXPECT_EQ(LightHaptics(), haptics);
    EXPECT_NE(SavedFile().find("\"noHaptic\":true"), std::string::npos);
    game.Click("hapticButton");
    EXPECT_EQ(LightHaptics(), haptics + 1);
}

TEST(SettingsRestart, AfterARestartWithVibrationOffTheSwitchShowsItFromTheFirstFrame) {
    testing_support::TempFolder folder;
    driver::BootOptions options;
    options.dataDir = folder.path();
    {
        // The inner scope destroys the first game before the second boots on the same folder.
        testing_support::GameHarness first(options);
        first.Boot();
        // The flag is set without a press, so no switch has saved it; it has to reach the disk by
        // the time the game has quit.
        first.data().gameSettingsData.noHaptic = true;
        first.Run("quit");
    }
    testing_support::GameHarness second(options);
    second.Boot();
    ASSERT_NE(second.Widget<Image>("hapticImage"), nullptr);
    // No frame is advanced after the boot, so the picture must already be right without a press or
    // an opening of the card.
    EXPECT_EQ(second.Widget<Image>("hapticImage")->sprite.name, "haptic_off");
    EXPECT_EQ(second.Widget<Image>("soundImage")->sprite.name, "sound_on");
    EXPECT_FALSE(FindObjectOfType<SettingsPanel>()->isOpen);
}
