// Widgets of the roster, the offer pop-ups, the tutorials and the settings panel, built for the menu
// layers (TrainingMenuLayer, LobbyMenuLayer, SkillMenuLayer). Each builder creates its objects under the
// scene's canvas, names every widget after the UIManager field that refers to it, binds the buttons to
// the UIManager operations and fills those fields.
//
// Call order inside a layer: create the UIManager and set its screen flags (sceneTypes, lobby flag...)
// first; build the layer's own widgets; then BuildSettings / BuildOffers / BuildRoster as the screen
// needs; BuildTutorials last, because it wires the tutorial steps to buttons the other builders made.
#pragma once

#include "platform/Object.h"

class UIManager;
class CharacterChooseController;
class TutorialManager;
class SettingsPanel;

namespace content {

// The settings gear (top left) with its fold-out card holding the sound and vibration switches. Sets
// uiPanels.settingsPanel to the whole group (the race-types panel hides it while open).
SettingsPanel* BuildSettings(platform::Transform* canvas, UIManager& ui);

// The four offers of the training screen: the infinite-stamina and new-treadmill pop-ups (centred cards
// with a picture, the claim button with the ad badge and the "No thanks" link), and the auto-run and
// double-income buttons on the left edge. Fills staminaPopUp, loseItStaminaPopup, staminaFreezeButton,
// autoRunButton, doubleMoneyButton, popUpObject, loseItTreadmillPopup, popUpImage, treadmillPopUpsImages.
void BuildOffers(platform::Transform* canvas, UIManager& ui);

// The lobby stage: the three runners on their slots with the CharacterChooseController, a spotlight on
// the front slot, the left and right arrow buttons (arrowLeftAnimator, arrowRightAnimator) and the
// unlock button with its price label and lock image (unlockButton, incrementals.unlockCostText,
// incrementals.unlockLockedImage, incrementals.unlockAtLevelText).
CharacterChooseController* BuildRoster(platform::Transform* canvas, UIManager& ui);

// The tutorial content of the screen: the hold and tap-tap panels with their label and the release hint
// (training screen only), the three upgrade-tutorial hints, the tutorial button list and step buttons,
// and the TutorialManager with its skill-shop and new-runner hints. Steps whose buttons the screen does
// not have are left out.
TutorialManager* BuildTutorials(platform::Transform* canvas, UIManager& ui);

}  // namespace content
