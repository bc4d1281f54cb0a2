// The screen controller of the menu screens (the training scene, which is also the main menu, the lobby and
// the skills scene): upgrades, team level and race selection, the skill shop, the roster buttons, the
// screen frame, the offer pop-ups and the tutorials. One class; its operations live in one file per feature:
//   UIManager_Frame.cpp          start-up, frame step, navigation, periodic saver, panels, developer keys
//   UIManager_Upgrades.cpp       the three stat upgrades, panel refresh, boost display, counting money label
//   UIManager_RaceSelection.cpp  team level, race requirements and the race types, championship tracks
//   UIManager_SkillShop.cpp      the skill shop
//   UIManager_Roster.cpp         roster arrows, runner unlock display and purchase
//   UIManager_Offers.cpp         the offer pop-ups and buttons
//   UIManager_Tutorials.cpp      the training and upgrade tutorials
//
// Every widget reference is set by the scene's builder (content/lobby/) and may be missing on a screen that
// has no such widget: operations skip what is not there. References point into the controller's own scene,
// which outlives it; callbacks that can outlive the controller (ads, tweens) go through a weak handle.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/Records.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/SceneData.h"
#include "platform/UI.h"
#include "platform/WidgetOps.h"

// --- Widget records: plain holders of scene references ------------------------------------------------

// A championship track: five stage images on a slider. CheckArPanel / CheckRaceArPanel draw it.
struct ArPanel {
    platform::GameObject* panel = nullptr;
    std::vector<platform::Image*> outlines;  // one per stage, five
    platform::Sprite grayCircle;             // not used
    platform::Sprite greenCircle;
    platform::Sprite purpleCircle;
    platform::Slider* barSlider = nullptr;
};

struct RaceArPanel {
    platform::GameObject* panel = nullptr;
    std::vector<platform::Image*> outlines;
    platform::Sprite grayCircle;  // not used
    platform::Sprite greenCircle;
    platform::Sprite purpleCircle;
    platform::Slider* barSlider = nullptr;
};

// The top-level panels; OpenSpesificPanel shows one of the first six.
struct UIPanels {
    platform::GameObject* lobbyPanel = nullptr;
    platform::GameObject* racePanel = nullptr;
    platform::GameObject* trainingPanel = nullptr;
    platform::GameObject* skillPanel = nullptr;
    platform::GameObject* winPanel = nullptr;
    platform::GameObject* failPanel = nullptr;
    platform::GameObject* settingsPanel = nullptr;  // hidden while the race-types panel is open
};

// The skill shop. Only the three skills' widgets, the pictures, the notice, defaultToggle and the learn
// button are used; the rest are declared for the content.
struct SkillPanel {
    platform::Image* skillImage = nullptr;  // picture of the skill just learned
    platform::Sprite sprintImage;
    platform::Sprite slowImage;
    platform::Sprite staminaImage;
    platform::Button* defaultItemButton = nullptr;
    platform::Button* speedyDistanceButton = nullptr;
    platform::Button* blockOthersButton = nullptr;
    platform::Button* goldenBlockOthersButton = nullptr;
    platform::Button* cornersRecoveryButton = nullptr;
    platform::Button* amazinggStartButton = nullptr;
    platform::GameObject* speedyDistanceUnlock = nullptr;  // lock overlays
    platform::GameObject* blockOthersUnlock = nullptr;
    platform::GameObject* goldenBlockOthersUnlock = nullptr;
    platform::GameObject* cornersRecoveryUnlock = nullptr;
    platform::GameObject* amazingStartUnlock = nullptr;
    platform::Text* speedyDistanceCostText = nullptr;  // price labels
    platform::Text* blockOthersCostText = nullptr;
    platform::Text* goldenBlockOthersCostText = nullptr;
    platform::Text* cornersRecoveryCostText = nullptr;
    platform::Text* amazingStartCostText = nullptr;
    bool speedyDistanceSelected = false;  // selected flags
    bool blockOthersSelected = false;
    bool goldenBlockOthersSelected = false;
    bool cornersRecoverySelected = false;
    bool amazingStartSelected = false;
    bool speedyDistanceBought = false;  // mirror of the owned flags of the runner in use
    bool blockOthersBought = false;
    bool goldenBlockOthersBought = false;
    bool cornersRecoveryBought = false;
    bool amazingStartBought = false;
    platform::GameObject* speedMoneyIcon = nullptr;
    platform::GameObject* blockmoneyIcon = nullptr;
    platform::GameObject* staminaMoneyIcon = nullptr;
    platform::GameObject* skillUpgradePanel = nullptr;  // the learned notice; its Animator takes "SkillUpgraded"
    platform::Button* defaultToggle = nullptr;
    platform::Button* skill1Toggle = nullptr;  // select buttons
    platform::Button* skill2Toggle = nullptr;
    platform::Button* skill3Toggle = nullptr;
    platform::Button* learnButton = nullptr;
    platform::Text* learnText = nullptr;
    platform::Sprite highlightSprite;
    platform::Sprite pressedSprite;
    platform::GameObject* itemMoneyIcon = nullptr;
    platform::Text* skillLearnedText = nullptr;
};

// One stat row of the old training panel (declared for the content; not used).
struct TrainingButtonProperties {
    platform::Text* levelText = nullptr;
    platform::Text* noteText = nullptr;
    platform::Text* scoreText = nullptr;
    platform::Text* maxScoreText = nullptr;
    platform::Button* button = nullptr;
    platform::GameObject* cursor = nullptr;
    platform::Animator* animator = nullptr;
    bool isSelected = false;
};

// Only totalMoneyText, totalMoneyBG, trainingButton and notEnoughText are used (the skill shop's money).
struct TrainingPanel {
    TrainingButtonProperties speedItems;
    TrainingButtonProperties staminaItems;
    TrainingButtonProperties powerItems;
    TrainingButtonProperties spiritItems;
    TrainingButtonProperties wisdomItems;
    float firstStatsHeight = 0;
    float selectedHeight = 0;
    int currentStatCost = 0;
    platform::GameObject* trainingButton = nullptr;  // its Animator plays "MoneyNotEnough"
    platform::GameObject* groupLayoutPanelUp = nullptr;
    platform::GameObject* groupLayoutPanelDown = nullptr;
    platform::Text* skillPointText = nullptr;
    platform::Text* costText = nullptr;
    platform::Text* totalMoneyText = nullptr;  // counted down after a purchase
    platform::GameObject* totalMoneyBG = nullptr;  // its Animator plays "NotEnough"
    platform::GameObject* totalMoneyIcon = nullptr;
    platform::GameObject* progressBarParent = nullptr;
    platform::Image* blueBar = nullptr;
    platform::Image* redBar = nullptr;
    platform::Image* greenBar = nullptr;
    platform::Text* notEnoughText = nullptr;
    std::vector<int> statIncrementLevel;
};

struct LobbyPanel {
    platform::GameObject* progressBarParent = nullptr;
    platform::GameObject* lobbyParent = nullptr;  // parent of the money-short notice
    platform::Image* blueBar = nullptr;
    platform::Image* redBar = nullptr;
    platform::Image* greenBar = nullptr;
    platform::Text* moneyText = nullptr;  // the balance, "F0"
    bool isLobbyScene = false;            // gates the upgrade panel, team level, skill shop view, first appearance
    platform::Animator* notEnoughAnim = nullptr;  // not used
};

// Not used.
struct IncrementalPanel {
    platform::Text* speedCostText = nullptr;
    platform::Text* staminaCostText = nullptr;
    platform::Text* powerCostText = nullptr;
    platform::Text* speedLevelText = nullptr;
    platform::Text* staminaLevelText = nullptr;
    platform::Text* powerLevelText = nullptr;
    platform::GameObject* speedButtonGroup = nullptr;
    platform::GameObject* staminaButtonGroup = nullptr;
    platform::GameObject* powerButtonGroup = nullptr;
};

// The advertisement look of the three upgrade buttons.
struct IncRewardedVariables {
    platform::GameObject* speedCostObject = nullptr;  // price groups
    platform::GameObject* staminaCostObject = nullptr;
    platform::GameObject* incomeCostObject = nullptr;
    platform::GameObject* speedMoneyIconObject = nullptr;
    platform::GameObject* staminaMoneyIconObject = nullptr;
    platform::GameObject* incomeMoneyIconObject = nullptr;
    platform::GameObject* speedRewardedObject = nullptr;  // advertisement badges
    platform::GameObject* staminaRewardedObject = nullptr;
    platform::GameObject* incomeRewardedObject = nullptr;
    platform::Text* speedRwAdvantageText = nullptr;  // "+" and the shown grant
    platform::Text* staminaRwAdvantageText = nullptr;
    platform::Text* incomeRwAdvantageText = nullptr;
};

struct ComingSoonProperties {
    platform::GameObject* panelInstantiatePos = nullptr;
    platform::ObjectTemplate comingSoonPanel;
};

// The upgrade panel.
struct Incrementals {
    platform::Text* baseSpeedLevelText = nullptr;  // shown stat values
    platform::Text* baseStaminaLevelText = nullptr;
    platform::Text* baseIncomeLevelText = nullptr;
    platform::Text* baseSpeedCostText = nullptr;  // prices, "F0"
    platform::Text* baseStaminaCostText = nullptr;
    platform::Text* baseIncomeCostText = nullptr;
    platform::Text* baseSpeedBoughtText = nullptr;  // owned-skill tags, driven by the skill shop
    platform::Text* baseStaminaBoughtText = nullptr;
    platform::Text* baseIncomeBoughtText = nullptr;
    platform::GameObject* speedButtonUnlock = nullptr;  // lock overlays
    platform::GameObject* staminaButtonUnlock = nullptr;
    platform::GameObject* incomeButtonUnlock = nullptr;
    platform::Button* speedButton = nullptr;
    platform::Button* staminaButton = nullptr;
    platform::Button* incomeButton = nullptr;
    platform::GameObject* speedMoneyIcon = nullptr;
    platform::GameObject* staminaMoneyIcon = nullptr;
    platform::GameObject* incomeMoneyIcon = nullptr;
    platform::Text* unlockAtLevelText = nullptr;  // runner unlock widgets (roster)
    platform::Text* unlockCostText = nullptr;
    platform::GameObject* unlockLockedImage = nullptr;
    platform::GameObject* statPanel = nullptr;
    platform::Image* speedStatImage = nullptr;  // stat bars of the shown runner
    platform::Image* staminaStatImage = nullptr;
    platform::GameObject* levelProgress = nullptr;  // level widget of the runner in use
    platform::Text* currentLevelText = nullptr;
    platform::Text* nextLevelText = nullptr;
    platform::Image* levelProgressImage = nullptr;
};

// The race-types panel.
struct RaceRequierments {
    platform::GameObject* racePanel = nullptr;
    platform::GameObject* freeRaceButton = nullptr;  // the three type cards (scaled in and out)
    platform::GameObject* paidRaceButton = nullptr;
    platform::GameObject* rewardedRaceButton = nullptr;
    platform::Button* openFreeButton = nullptr;
    platform::Button* openPaidButton = nullptr;
    platform::Button* openRwButton = nullptr;
    platform::Text* freeRaceRequireText = nullptr;
    platform::Text* paidRaceRequireText = nullptr;
    platform::Text* rwRaceRequireText = nullptr;
    platform::Text* freeRaceRewardText = nullptr;
    platform::Text* paidRaceRewardText = nullptr;
    platform::Text* rewardedRaceRewardText = nullptr;
    platform::Text* freeRaceExpRewardText = nullptr;
    platform::Text* paidRaceExpRewardText = nullptr;
    platform::Text* rewardedRaceExpRewardText = nullptr;
    platform::GameObject* freeUnlock = nullptr;
    platform::GameObject* paidUnlock = nullptr;
    platform::GameObject* rewardedUnlock = nullptr;
    platform::Text* paidRaceCostText = nullptr;
    platform::Text* rewardedRaceCostText = nullptr;
    platform::Text* freeRaceTitleText = nullptr;  // authored, not written
    platform::Text* paidRaceTitleText = nullptr;
    platform::Text* rewardedRaceTitleText = nullptr;
    platform::GameObject* closeButton = nullptr;
    platform::Text* teamRankText = nullptr;  // each inside an animated parent group
    platform::Text* moneyText = nullptr;
};

// --- The screen controller -------------------------------------------------------------------------

class UIManager : public platform::Component {
public:
    // Fields in declared order (scene values and references first, then the screen's state).
    ::sceneTypes sceneTypes = ::sceneTypes::Level;  // screen kind: Training, Lobby, ...
    ArPanel arPanel;
    RaceArPanel raceArPanel;
    UIPanels uiPanels;
    SkillPanel skillPanel;
    TrainingPanel trainingPanel;
    LobbyPanel lobbyPanel;
    IncrementalPanel incPanel;  // not used
    IncRewardedVariables incomeRewardedVariables;
    ComingSoonProperties comingSoonProperties;
    Incrementals incrementals;
    RaceRequierments raceRequierments;
    std::vector<platform::Color> noteColors;  // not used
    platform::Color progressBarColor;         // not used
    platform::Animator* lobbyButAnimator = nullptr;  // skill shop transitions
    platform::Animator* incrementalsAnimator = nullptr;
    platform::Animator* skillButAnimator = nullptr;
    platform::Animator* skillShopAnimator = nullptr;
    platform::Animator* raceButAnimator = nullptr;
    platform::Animator* arrowLeftAnimator = nullptr;
    platform::Animator* arrowRightAnimator = nullptr;
    platform::ObjectTemplate moneyWarn;  // "not enough money" notice
    platform::GameObject* staminaWarn = nullptr;  // not used
    platform::GameObject* raceButton = nullptr;
    platform::GameObject* skillButton = nullptr;
    platform::GameObject* unlockButton = nullptr;
    platform::Text* teamRank = nullptr;
    platform::GameObject* trainingButton = nullptr;
    platform::Image* upgradeImage = nullptr;  // not used
    platform::Text* upgradeText = nullptr;    // label of the learned notice
    std::vector<platform::Sprite> upgradeImages;  // not used
    platform::ParticleSystem* trainUpFX = nullptr;
    platform::Sprite normalIncImage;  // upgrade button pictures: normal, advertisement offer, boost running
    platform::Sprite rwIncImage;
    platform::Sprite offerIncImage;
    platform::GameObject* speedShine = nullptr;
    platform::GameObject* staminaShine = nullptr;
    platform::GameObject* incomeShine = nullptr;
    platform::GameObject* speedInfinity = nullptr;
    platform::GameObject* staminaInfinity = nullptr;
    platform::GameObject* incomeInfinity = nullptr;
    platform::GameObject* speedTimerImage = nullptr;  // clock icons
    platform::GameObject* staminaTimerImage = nullptr;
    platform::GameObject* incomeTimerImage = nullptr;
    platform::Text* speedTimer = nullptr;  // boost countdown labels
    platform::Text* staminaTimer = nullptr;
    platform::Text* incomeTimer = nullptr;
    platform::GameObject* autoRunParent = nullptr;
    platform::Image* autoRunFillable = nullptr;
    bool buttonActivity = true;   // the navigation buttons work
    bool buttonClicked = false;   // an advertisement asked for here is open (shared guard); next pressed
    bool IsRacePanelActive = false;
    bool isTutorialActive = false;  // upgrade tutorial running
    TempData* tempData = nullptr;   // live records, taken when the component is created
    OfferData* offerData = nullptr;
    TrainData* trainData = nullptr;
    TutorialData* tutorialData = nullptr;

    // --- roster, offers, tutorials (4b) ---
    platform::GameObject* tutorialPanel = nullptr;        // hold panel of the first training tutorial
    platform::GameObject* tapTaptutorialPanel = nullptr;  // tap-tap panel
    platform::Text* tutorialText = nullptr;
    platform::GameObject* releaseText = nullptr;
    platform::GameObject* staminaPopUp = nullptr;  // carries the Image whose colour is animated
    platform::GameObject* loseItStaminaPopup = nullptr;
    platform::GameObject* staminaFreezeButton = nullptr;
    platform::GameObject* autoRunButton = nullptr;
    platform::GameObject* doubleMoneyButton = nullptr;
    platform::GameObject* popUpObject = nullptr;  // new-treadmill pop-up, carries an Image
    platform::GameObject* loseItTreadmillPopup = nullptr;
    std::vector<platform::Sprite> treadmillPopUpsImages;  // by treadmill level 0..3
    platform::Image* popUpImage = nullptr;
    // --- end of the 4b section of the references ---

    bool popUpOpen = false;  // follows SetpopUpActivity
    float raceTimer = 0;     // not used
    bool onceRaceTime = false;
    int skillIndex = 0;
    int tempCoinAmount = 0;  // amount the counting money label shows
    bool isPressed = false;  // a navigation button was pressed
    bool isSkillShopOpen = false;
    int speedRandomAdvantage = 0;  // levels the advertisement-paid upgrade grants
    int staminaRandomAdvantage = 0;
    int incomeRandomAdvantage = 0;
    bool isSpeedIncrementalCheckable = true;  // false while the matching boost runs
    bool isStaminaIncrementalCheckable = true;
    bool isIncomeIncrementalCheckable = true;
    float autoRunTimer = 0;  // shown boost countdowns, seconds
    float infiniteStaminaTimer = 0;
    float doubleMoneyTimer = 0;
    float baseAutoRunTimer = 0;
    platform::GameObject* firstRaceBlocker = nullptr;

    // --- roster, offers, tutorials (4b) ---
    platform::GameObject* step1 = nullptr;  // upgrade tutorial hints
    platform::GameObject* step2 = nullptr;
    platform::GameObject* step3 = nullptr;
    platform::GameObject* incrementalsParent = nullptr;
    std::vector<platform::Button*> tutorialButtons;  // what a tutorial step disables
    platform::Button* button1 = nullptr;
    platform::Button* button2 = nullptr;
    platform::Button* button3 = nullptr;
    platform::Button* ttTrainingButton = nullptr;  // not used
    platform::Button* ttSkillButton = nullptr;
    platform::Button* ttFirstSkillButton = nullptr;
    platform::Button* ttLearnButton = nullptr;
    platform::Button* ttLeftCharSwipeButton = nullptr;
    platform::Button* ttLeftCharUnlockButton = nullptr;
    platform::Button* ttLobyButton = nullptr;  // not used
    // --- end of the 4b section of the references ---

    bool arLobby = false;  // set: the championship tracks are not drawn
    platform::GameObject* lobbyButton = nullptr;  // unlockable main buttons
    platform::GameObject* skillButtonObj = nullptr;
    platform::GameObject* raceButtonObj = nullptr;
    bool isRaceShowable = false;   // the race-button countdown runs
    bool checkTrainingMenu = false;  // clear: the main buttons are not unlocked here
    bool staminaButtonClicked = false;  // per-offer advertisement guards
    bool autoRunButtonClicked = false;
    bool doubleIncomeButtonClicked = false;
    bool treadmillButtonClicked = false;
    std::vector<platform::Text*> sliderMaps;  // race-number map
    std::vector<platform::Image*> sliderMapImages;

    // --- Frame (UIManager_Frame.cpp) ---
    void MainMenuButton();
    void OpenTrainingMenu();
    void OpenSkillsMenu();
    void OpenRaceMenu();
    void LobbySceneMethod();
    void NextButtonClicked();
    void OpenSpesificPanel(platform::GameObject* panel);
    void ComingSoonTriggger();
    // The runner the screen shows: the roster's in the lobby, else the runner in use.
    int GetTempSelectedCharIndex();

    // --- Upgrades (UIManager_Upgrades.cpp) ---
    // Whether stat `stat`'s rewarded upgrade has been taken (0 speed, 1 stamina, anything else income).
    static bool& AdFlagOf(RewardedData& rewarded, int stat);
    // NumberFormats::Float of a value, made once for the few values the panels show on every refresh.
    static const std::string& FloatText(float value);
    void SpeedUpgrade();
    void StaminaUpgrade();
    void IncomeUpgrade();
    // Refreshes the upgrade panel; ends by running TutorialController() (the upgrade tutorial follows the
    // panel every time it is shown or refreshed).
    void CheckIncrementals();
    void SetRandomFreeInc();
    void DisableSpeedIncremental();
    void EnableSpeedIncremental();
    void DisableStaminaIncremental();
    void EnableStaminaIncremental();
    void DisableIncomeIncremental();
    void EnableIncomeIncremental();
    platform::Routine MoneyDecrease(int targetAmount);
    // Price of the next level of runner `index` (runner 0's income level for income).
    float SpeedPrice(int index) const;
    float StaminaPrice(int index) const;
    float IncomePrice() const;

    // --- Race selection (UIManager_RaceSelection.cpp) ---
    void OpenRaceTypesPanel();
    void CloseRaceTypesPanel();
    void OpenFreeRace();
    void OpenPaidRace();
    void OpenRewardedRace();
    void TeamLevelUpdate();
    void RaceRequirementUpdate();
    bool RacePanelActive();
    // Source text of the paid race's economy report.
    static constexpr const char* kPaidRaceSource = "paid_race_entered";

    // --- Skill shop (UIManager_SkillShop.cpp) ---
    void OpenSkillsShop();
    void CloseSkillsShop();
    void SelectSkill(int skill);
    static float SkillPrice(int skill);  // skill 1, 2 or 3 (any other: the third), from the tuning
    void LearnSkill();
    void UpdateSkillPanelView();
    platform::Routine SkillUpgradeTime(int id);

    // --- roster, offers, tutorials (4b) ---
    // Roster (UIManager_Roster.cpp)
    void LeftCharacterSwipe();
    void RightCharacterSwipe();
    void UnlockCharacter();
    // Offers (UIManager_Offers.cpp)
    void FreezeStamina();
    void FreezeStaminaLoseIt();
    void AutoRun();
    void AutoRunLoseIt();
    void DoubleIncome();
    void DoubleIncomeButtonClose();
    void TreadmillClaim();
    void TreadmillLoseIt();
    // Tutorials (UIManager_Tutorials.cpp). TutorialController() runs at the end of every
    // CheckIncrementals() and right after OpenRaceTypesPanel() / OpenFreeRace() advance tutorialCounter.
    void TrainStart();
    void TutorialController();
    void CloseInteractables();
    void OpenInteractables();
    // --- end of the 4b section of the operations ---

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    // Frame
    ::sceneTypes GetSceneTypes();
    void ShowWinPanel();
    void ButtonActivity(bool value);
    void SetPopUpOpen(bool active);
    void ShowInterAd();
    void ArrangeFirstAppearance();
    void TempDataSaver();
    void DeveloperKeys();
    // "UI_Click_General" and a Selection haptic: the feedback of every menu press.
    static void ClickFeedback();
    // Runner `index` of the team, or nullptr (with a warning) when a damaged save has no such runner.
    static CharacterData* RunnerAt(int index);

    // Upgrades
    enum class UpgradeStat { Speed, Stamina, Income };
    void Upgrade(UpgradeStat stat);
    void RewardedUpgradeFinished(UpgradeStat stat, int runnerIndex);
    void SetBoostDisplay(UpgradeStat stat, bool running);
    float Price(UpgradeStat stat, int runnerIndex) const;
    void MoneyUpgrade();
    void RefreshStamina();
    void BoostCountdowns();
    void UpgradeFeedback(platform::Button* button);
    // Shows a panel, scales it to 1 and gives it the rotation shake that settles back to zero.
    void ShakeIn(platform::GameObject* panel);
    void RotationShake(platform::GameObject* panel);
    void ScaleTo(platform::GameObject* object, float scale, float duration, bool hideAtEnd);
    // The unlock button and the level widget follow the shown runner (owned or not).
    void SetUnlockByShownRunner(bool shownUnlocked);

    // Race selection
    void CheckArPanel();
    void CheckRaceArPanel();
    void CheckSliderMap();
    void CheckProgress();
    void RaceButtonCountdown();

    // --- roster, offers, tutorials (4b) ---
    // Roster
    void CheckUnlockSystem();
    // Offers
    void StaminaFreezeShowed();
    void AutoRunButtonActivator();
    void DoubleIncomeActivator();
    void TreadmillPopUpActivator(int level);
    platform::Routine OpenStamina();
    platform::Routine AutoRunEnum();
    platform::Routine AutorunLoseDelay();
    platform::Routine DoubleIncomeLoseDelay();
    // Tutorials
    void TapHoldTutorialClosed();
    void ReleaseTextActivity(bool active);
    bool TutorialIsOpen();
    // --- end of the 4b section of the private operations ---
};
