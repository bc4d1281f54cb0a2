// The fold-out settings card of the menu screens: the sound and vibration switches. The flags act in the
// audio and haptics services; this only flips, saves and shows them.
#pragma once

#include "core/Records.h"
#include "platform/SceneData.h"
#include "platform/UI.h"

class SettingsPanel : public platform::Component {
public:
    platform::Animator* animator = nullptr;             // the card's animation, triggers "Open" and "Close"
    bool isOpen = false;                                // folded out; every screen start shows it folded in
    GameSettingsData* gameSettingsData = nullptr;       // the live record, taken when the screen starts
    platform::Image* hapticImage = nullptr;             // vibration switch
    platform::Image* soundImage = nullptr;              // sound switch
    platform::Sprite hpOn, hpOff;                       // vibration on / off pictures
    platform::Sprite soundOn, soundOff;                 // sound on / off pictures

    // Buttons.
    void SettingsButton();
    void SoundButtonClicked();
    void HapticButtonClicked();

protected:
    void Start() override;

private:
    void SetSettingsImage();
    // Click feedback, raised after the flag changed so it follows the new setting.
    static void ClickFeedback();
};
