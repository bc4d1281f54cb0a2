// The treadmill screen's main loop: the runner walks, sprints while pressed (hold) or tapped (tap-tap),
// drains and refills stamina, pays money at the earning interval and idle, colours the stamina bar and
// drives the treadmill's wear. The boosts granted by offers (infinite stamina, auto-run, double income,
// a new treadmill), the pauses of pop-ups and panels and the recovery after an interstitial change these
// rules on the same component.
//
//   TrainingTapMechanic.cpp         start-up, the frame step, the two input variants, run, stop, pay, colours
//   TrainingTapMechanic_Boosts.cpp  the boost, pop-up, panel and interstitial handlers, countdown labels
//
// Scene references are set by the scene's builder and may be missing (tests build only what they need):
// every use skips what is not there. They point into the component's own scene, which outlives it; tween
// and timer callbacks reach the component through a weak handle.
#pragma once

#include <string>
#include <vector>

#include "core/Records.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/SceneData.h"
#include "platform/Tween.h"
#include "platform/UI.h"

class TreadmillManager;

class TrainingTapMechanic : public platform::Component {
public:
    // --- scene values -------------------------------------------------------------------------------
    float walkToSprintTime = 0.5f;                    // seconds of walking before a press turns into a sprint
    platform::Slider* staminaSlider = nullptr;
    platform::Image* staminaSliderFill = nullptr;     // the bar's fill; its colour is the stamina band
    platform::Image* warningImage = nullptr;          // blinks at the screen edges in the red band
    platform::Color yellowColor = platform::Color(1, 0.83f, 0, 1);
    platform::Color redColor = platform::Color(1, 0.23f, 0.19f, 1);
    platform::Text* trainingMoneyText = nullptr;      // the balance with one decimal
    platform::TextMesh3D* floatingMoneyText = nullptr;  // pops above the runner on every payment
    platform::MeshRenderer* treadmillPlane = nullptr;   // the belt; its material's "_Speed" scrolls the stripes
    platform::ParticleSystem* speedParticle = nullptr;  // played when auto-run begins
    platform::Text* autoRunTimerText = nullptr;       // seconds left of the auto-run offer
    platform::Text* doubleIncTimerText = nullptr;     // seconds left of the double-income offer
    std::vector<platform::Transform*> characters;     // the runner models, index = runner index
    TreadmillManager* treadmillManager = nullptr;

    // --- runtime state (public for the screen's tests and the body tint) ------------------------------
    float stamina = 0;
    float maxStamina = 0;
    float staminaUpSpeed = 0;    // refill per second
    float staminaDownSpeed = 0;  // drain per second while sprinting
    int tapMechanic = 0;         // 0 tap-and-hold, 1 tap-tap
    float addMoneyTime = 0;      // earning interval, seconds
    float moneyTimer = 0;
    float sprintTimer = 0;
    float tapTimer = 0;
    float currentIncomeMoney = 0;
    float tempIncome = 0;        // the income without double income
    bool firstWalk = false;
    bool sprint = false;
    bool staminaDown = false;
    bool staminaUpBool = false;
    bool canRun = true;
    bool up = true;
    bool down = true;
    bool mouseDowned = false;
    bool idleTraining = false;
    float idleMoneyTimer = 0;
    float adIdleMoneyTime = 0;
    float decreaseMultiplier = 0;  // treadmill wear multiplier while the runner only walks
    bool setGreen = false;
    bool setYellow = false;
    bool setRed = false;
    bool isTutorialActive = false;
    bool releaseTutorailShow = false;
    bool releaseShow = false;
    float audioVolume = 1;

    // Boosts and the panels over the treadmill.
    bool staminaFreeze = false;
    bool canPopFreeze = false;
    bool popUpOpen = false;
    bool autoRun = false;
    float autoRunTime = 0;
    bool autoRunButtonOpen = false;
    bool autoRunFirstSet = false;
    float autoRunTemp = 0;
    bool doubleInc = false;
    float doubleIncTime = 0;
    float doubleIncTimer = 0;
    bool dobuleMultiplie = false;
    bool doubleDecrease = true;
    bool doubleIncButtonOpen = false;
    bool doubleIncFirstSet = false;
    float doubleIncTemp = 0;
    bool racePanelActive = false;
    bool skillPanelOpened = false;

    platform::Animator* animator() const { return animator_.Get(); }

    // --- operations also used by the boosts ----------------------------------------------------------
    void StaminaCalculator();
    void IncomeCalculator();
    void StaminaUpdate();
    bool GetIsRunning();
    void RunStart();
    void TrainingStop();
    void StaminaFull();
    void StaminaColorSet();
    void Warning(bool isActive);
    void WarningClose();
    void CharactersUp();

    // Boost, pop-up and panel handlers.
    void FreezeReady();
    void FreezeStaminaUsed();
    void FreezeStaminaLoseIt();
    void FreezeStaminaEnd();
    void AutoRunButtonActivator();
    void AutoRunEnum();
    void AutoRunEvetUpdate();
    void AutoRunButtonClose();
    void DoubleIncomeActivator();
    void DoubleIncome();
    void DoubleIncomeButtonClose();
    void TreadmillPopUpActivator(int level);
    void TreadmillClaim();
    void TreadmillLoseIt();
    void RacePanelActive();
    void RacePanelDeactive();
    bool GetRacePanelActivity();
    void SkillPanelOpened();
    void SkillPanelClosed();
    void InterstitialsReturn();

    // The text of an offer countdown label for `secondsLeft`.
    static std::string CountdownText(float secondsLeft);
    // The floating money text for one payment: one decimal when there is a fraction, then "$".
    static std::string IncomeText(float income);
    // The balance label: one decimal.
    static std::string MoneyText(float money);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void TapHoldMouseButton();
    void TapTapMouseButton();
    // The run step; returns true when it exhausted the runner.
    bool RunStep();
    void AddMoney();
    void IdleMoney();
    void AutoRunMoney();
    void TextSpawn();
    void HideMoneyText();
    void IdleStart();
    void SprintEnd();
    void ReleaseAfterTouch();
    void FetchAnimator();
    platform::Animator* Anim();
    void SetAnimatorBool(const char* name, bool value);
    void TweenBarColor(platform::Color color, float duration);
    void DoubleIncomeExpiry();
    void ApplyDoubleIncome();
    void OfferCountdowns();
    static void ClearCountdown(platform::Text* label);
    void OpenFreezeOffer();
    void Mute();
    void RestoreVolume();
    void SaveMoney();
    platform::Routine InterstitialReturnRoutine();
    std::shared_ptr<platform::Material> BeltMaterial() const;

    GameplayData* gameplayData_ = nullptr;
    TeamData* teamData_ = nullptr;
    ValuesData* valuesData_ = nullptr;
    RaceRequirementData* raceRequirementData_ = nullptr;
    TrainData* trainData_ = nullptr;
    TutorialData* tutorialData_ = nullptr;
    OfferData* offerData_ = nullptr;
    TempData* tempData_ = nullptr;

    platform::Ref<platform::Animator> animator_;
    platform::TweenHandle walkTween_;    // belt "_Speed" towards walking speed
    platform::TweenHandle sprintTween_;  // belt "_Speed" towards sprint speed
    platform::TweenHandle barColorTween_;
    platform::TweenHandle warningTween_;
    platform::TweenHandle textFadeTween_;
    platform::TweenHandle textMoveTween_;
    platform::Vector3 moneyTextPosition_;  // where the floating money text starts
};
