/*
 * Flips the sound and vibration flags in the settings record and keeps the two switch pictures in
 * step with them. Each press changes the live record, stores and saves it, redraws the pictures
 * and then gives feedback. Folding the card only changes isOpen and the animation, and saves
 * nothing.
 */
#include "lobby/SettingsPanel.h"

#include "core/Database.h"
#include "core/EventManager.h"

using namespace platform;

void SettingsPanel::Start() {
    gameSettingsData = &Database::Instance().GetGameSettingsData();
    SetSettingsImage();
}

// The flags are negative: noSound or noHaptic set to true picks the "off" picture.
void SettingsPanel::SetSettingsImage() {
    if (!gameSettingsData) return;
    // The pictures are drawn in code at the widget's size, so "the picture's own size" is the size the
    // content gave the image; nothing to resize.
    if (hapticImage) hapticImage->sprite = gameSettingsData->noHaptic ? hpOff : hpOn;
    if (soundImage) soundImage->sprite = gameSettingsData->noSound ? soundOff : soundOn;
}

void SettingsPanel::SettingsButton() {
    const bool wasOpen = isOpen;
    isOpen = !isOpen;
    // The trigger follows the state before the flip, so a card that was open gets "Close".
    if (animator) animator->SetTrigger(wasOpen ? "Close" : "Open");
    ClickFeedback();
}

void SettingsPanel::SoundButtonClicked() {
    // Fetches the record here if Start has not done so yet.
    if (!gameSettingsData) gameSettingsData = &Database::Instance().GetGameSettingsData();
    gameSettingsData->noSound = !gameSettingsData->noSound;
    Database::Instance().SetGameSettingsData(*gameSettingsData);
    Database::Instance().SaveData();
    SetSettingsImage();
    ClickFeedback();
}

void SettingsPanel::HapticButtonClicked() {
    if (!gameSettingsData) gameSettingsData = &Database::Instance().GetGameSettingsData();
    gameSettingsData->noHaptic = !gameSettingsData->noHaptic;
    Database::Instance().SetGameSettingsData(*gameSettingsData);
    Database::Instance().SaveData();
    SetSettingsImage();
    ClickFeedback();
}

void SettingsPanel::ClickFeedback() {
    EventManager::playSound.Raise("UI_Click_General");
    EventManager::invokeHaptic.Raise(vibrationTypes::LightImpact);
}
