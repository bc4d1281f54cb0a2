/*
 * Runs the treadmill frame by frame: input sets the run flags, a run step drains stamina and
 * starts the sprint, then stamina is refilled, stored as a percentage and shown, and idle pay,
 * auto-run pay and belt wear follow. Awake fetches the records that the other methods work on, and
 * Start works out the stamina capacity before the speeds that depend on it. Every payment goes
 * through TextSpawn, which also saves. Stopping is partly delayed by timers, so a new press has to
 * cancel those still pending.
 */
#include "training/TrainingTapMechanic.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/Database.h"
#include "core/EventManager.h"
#include "core/ExtensionMethods.h"
#include "core/NumberFormats.h"
#include "core/TextMemo.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "services/VestrelManager.h"
#include "training/TreadmillManager.h"

using platform::Color;
using platform::Input;
using platform::Time;
namespace Tween = platform::Tween;

namespace {

constexpr float kWalkBeltSpeed = 1.5f;    // belt "_Speed" while walking; the belt never stops
constexpr float kSprintBeltSpeed = 3.0f;
constexpr float kBeltToWalkOnStart = 2.0f;  // seconds
constexpr float kBeltToSprint = 2.0f;
constexpr float kBeltToWalkOnStop = 0.2f;
constexpr float kIdleStartDelay = 0.2f;
constexpr float kSprintEndDelay = 0.2f;
constexpr float kAnimatorDelay = 0.2f;
constexpr float kColorCheckInterval = 0.5f;
constexpr float kBandFade = 0.7f;
constexpr float kWarningFade = 0.5f;
constexpr float kExhaustedBelow = 2.0f;  // stamina under this while running exhausts the runner
constexpr float kRunAgainAbove = 20.0f;  // a held runner may run again above this
constexpr float kGreenFrom = 60.0f;
constexpr float kRedUpTo = 20.0f;
constexpr float kTapWindow = 1.0f;  // a tap keeps the tap-tap runner going this long
constexpr Color kGreen(0, 1, 0, 1);

}  // namespace

// ----- creation and start -------------------------------------------------------------------------

void TrainingTapMechanic::Awake() {
    // Pointers, not copies: what is written through them, such as money and the stamina
    // percentage, changes the very records the database handed out.
    Database& db = Database::Instance();
    teamData_ = &db.GetTeamData();
    valuesData_ = &db.GetValuesData();
    raceRequirementData_ = &db.GetRaceRequirementData();
    gameplayData_ = &db.GetGamePlayData();
    trainData_ = &db.GetTrainData();
    tutorialData_ = &db.GetTutorialData();
    offerData_ = &db.GetOfferData();
    tempData_ = &db.GetTempData();
}

void TrainingTapMechanic::OnEnable() {
    Subscribe(EventManager::incomeCalculator, &TrainingTapMechanic::IncomeCalculator);
    Subscribe(EventManager::staminaUpdated, &TrainingTapMechanic::StaminaUpdate);
    Subscribe(EventManager::getIsRuning, &TrainingTapMechanic::GetIsRunning);
    Subscribe(EventManager::freezeStaminaReady, &TrainingTapMechanic::FreezeReady);
    Subscribe(EventManager::infinityStaminaStarted, &TrainingTapMechanic::FreezeStaminaUsed);
    Subscribe(EventManager::freezeStaminaLoseIt, &TrainingTapMechanic::FreezeStaminaLoseIt);
    Subscribe(EventManager::infinityStaminaEnd, &TrainingTapMechanic::FreezeStaminaEnd);
    Subscribe(EventManager::autoRunShowed, &TrainingTapMechanic::AutoRunButtonActivator);
    Subscribe(EventManager::autoRunStarted, &TrainingTapMechanic::AutoRunEnum);
    Subscribe(EventManager::autoRunClosed, &TrainingTapMechanic::AutoRunButtonClose);
    Subscribe(EventManager::doubleIncomeShowed, &TrainingTapMechanic::DoubleIncomeActivator);
    Subscribe(EventManager::doubleMoneyStarted, &TrainingTapMechanic::DoubleIncome);
    Subscribe(EventManager::doubleIncomeClosed, &TrainingTapMechanic::DoubleIncomeButtonClose);
    Subscribe(EventManager::treadmillShowed, &TrainingTapMechanic::TreadmillPopUpActivator);
    Subscribe(EventManager::treadmillClaimed, &TrainingTapMechanic::TreadmillClaim);
    Subscribe(EventManager::treadmillLoseIt, &TrainingTapMechanic::TreadmillLoseIt);
    Subscribe(EventManager::racePanelOpened, &TrainingTapMechanic::RacePanelActive);
    Subscribe(EventManager::racePanelClosed, &TrainingTapMechanic::RacePanelDeactive);
    Subscribe(EventManager::racePanelActivity, &TrainingTapMechanic::GetRacePanelActivity);
    Subscribe(EventManager::skillPanelOpened, &TrainingTapMechanic::SkillPanelOpened);
    Subscribe(EventManager::skillPanelClosed, &TrainingTapMechanic::SkillPanelClosed);
    Subscribe(EventManager::returnFromInterstitial, &TrainingTapMechanic::InterstitialsReturn);
}

void TrainingTapMechanic::Start() {
    Database& db = Database::Instance();
    // The flag is cleared right after the report, so another Start does not send it again until
    // something sets the flag anew.
    if (tempData_->levelEventAvaible) {
        VestrelManager::instance->SendPlayerStartsPlayLevel();
        tempData_->levelEventAvaible = false;
        db.SaveData();
    }
    CharactersUp();
    // RestoreVolume puts this value back after a mute, so it has to be read before anything here
    // mutes the sound.
    audioVolume = platform::AudioListener::volume();

    tapMechanic = offerData_->trainingMechanicType;
    // Update takes any value but 0 as tap-tap, so an unknown value has to be replaced before the
    // first frame.
    if (tapMechanic != 0 && tapMechanic != 1) {
        platform::Debug::LogWarning("TrainingTapMechanic: OfferData.trainingMechanicType is " +
                                    std::to_string(tapMechanic) + ", not 0 (hold) or 1 (tap-tap); using hold");
        tapMechanic = 0;
    }
    addMoneyTime = valuesData_->trainingTimer;
    decreaseMultiplier = offerData_->treadmillSecondDecreaseFactor;
    releaseTutorailShow = trainData_->releaseTutorialShow;
    adIdleMoneyTime = raceRequirementData_->adIdleMoneyTime;
    autoRunTime = offerData_->autoRunTimer;
    doubleIncTime = offerData_->doubleIncomeTimer;
    doubleIncTimer = doubleIncTime;

    // StaminaCalculator goes first because StaminaUpdate derives both speeds from maxStamina.
    StaminaCalculator();
    IncomeCalculator();
    StaminaUpdate();

    sprintTimer = walkToSprintTime;
    moneyTimer = addMoneyTime;
    idleMoneyTimer = adIdleMoneyTime;

    if (staminaSlider) staminaSlider->maxValue = maxStamina;
    if (floatingMoneyText) moneyTextPosition_ = floatingMoneyText->transform().localPosition;
    // Asks again after the delay even if RunStart below has already found an animator, so the
    // later answer wins.
    Invoke(&TrainingTapMechanic::FetchAnimator, kAnimatorDelay);
    if (trainingMoneyText) trainingMoneyText->text = MoneyText(gameplayData_->money);
    // The bar starts out green; the StaminaColorSet call below corrects it at once when the saved
    // stamina lies in a lower band.
    TweenBarColor(kGreen, 0.01f);
    setGreen = true;
    isTutorialActive = !trainData_->isFirstTrain;

    staminaUpBool = true;
    RunStart();
    if (!offerData_->playerFirstPlay) {
        offerData_->playerFirstPlay = true;
        db.SaveData();
    }
    StaminaColorSet();
    // Bands are checked twice a second, not every frame, so a change of colour can lag the stamina
    // by up to half a second.
    InvokeRepeating(&TrainingTapMechanic::StaminaColorSet, kColorCheckInterval, kColorCheckInterval);
}

// Turns the saved percentage into stamina points. With baseStamina 100, staminaFactor 5 and level
// 4 the capacity is 120, and a saved 50 gives 60 points. Anything saved above 90 counts as full,
// so the 95 at which TrainingStaminaController stops starts the runner with all 120.
void TrainingTapMechanic::StaminaCalculator() {
    const int selected = teamData_->selectedCharacterIndex;
    const int level = ExtensionMethods::CalculateStaminaLevel(selected);
    float baseStamina = 0;
    if (selected >= 0 && static_cast<std::size_t>(selected) < teamData_->characters.size()) {
        baseStamina = teamData_->characters[static_cast<std::size_t>(selected)].baseStamina;
    }
    maxStamina = baseStamina + valuesData_->staminaFactor * static_cast<float>(level);
    // Written as a negation so that a NaN capacity is caught too.
    if (!(maxStamina > 0)) {
        // A stamina bar of no size would turn the saved percentage into a division by zero.
        platform::Debug::LogWarning("TrainingTapMechanic: the runner's stamina capacity is " + std::to_string(maxStamina) +
                                    " (baseStamina + staminaFactor x level); using 1");
        maxStamina = 1;
    }
    stamina = valuesData_->trainingStamina > 90 ? maxStamina : maxStamina * valuesData_->trainingStamina / 100.0f;
}

// A full refill takes trainStaminaIncreaseFactor seconds whatever the capacity, while a sprint
// lasts longer with each level. With incrementalIncreaseValue 2, level 6 and
// trainStaminaDecreaseFactor 2 a sprint lasts (2 x 5 + 10) / 2 = 10 seconds, so a capacity of 120
// drains at 12 per second.
void TrainingTapMechanic::StaminaUpdate() {
    const int level = ExtensionMethods::CalculateStaminaLevel(teamData_->selectedCharacterIndex);
    staminaUpSpeed = maxStamina / valuesData_->trainStaminaIncreaseFactor;
    const float sprintSeconds =
        (tempData_->incrementalIncreaseValue * static_cast<float>(level - 1) + 10.0f) / valuesData_->trainStaminaDecreaseFactor;
    staminaDownSpeed = maxStamina / sprintSeconds;
}

// The level comes from the first character, whoever is selected, and the treadmill values are
// fractions. With incrementalIncreaseValue 2 and level 4 the income is 2 x 3 + 10 = 16; on
// treadmill level 2 with an added 0.5 it becomes 24. Without characters it is 0.
void TrainingTapMechanic::IncomeCalculator() {
    float income = 0;
    if (!teamData_->characters.empty()) {
        income = tempData_->incrementalIncreaseValue * static_cast<float>(teamData_->characters[0].incomeLevel - 1) + 10.0f;
    }
    // One decimal, halves to the even neighbour.
    income = std::nearbyint(income * 10.0f) * 0.1f;
    switch (offerData_->treadmillLevel) {
        case 1: income += income * offerData_->secondTreadmillAddPercentValue; break;
        case 2: income += income * offerData_->thirdTreadmillAddPercentValue; break;
        case 3: income += income * offerData_->fourthTreadmillAddPercentValue; break;
        default: break;
    }
    tempIncome = income;
    // An income bought while double income runs keeps paying double until the boost ends; the pay step
    // then restores tempIncome, the new single amount.
    currentIncomeMoney = dobuleMultiplie ? income * 2.0f : income;
}

// Also true in auto-run, which sets the flag itself; false while the runner walks.
bool TrainingTapMechanic::GetIsRunning() { return sprint; }

// ----- the frame ------------------------------------------------------------------------------------

void TrainingTapMechanic::Update() {
    const float dt = Time::deltaTime();
    // Runs before anything can pay, so a payment in the frame in which the boost ends is already
    // single.
    DoubleIncomeExpiry();
    // An open skill panel blocks only the input; the rest of the frame still runs.
    if (!skillPanelOpened) {
        if (tapMechanic == 0)
            TapHoldMouseButton();
        else
            TapTapMouseButton();
    }
    // Refilling alone does not lift this: canRun comes back only through the input handlers.
    if (stamina <= 0) canRun = false;

    // The tap-tap runner refills once its tap window has closed (0 at the start: never opened).
    if (staminaUpBool && stamina < maxStamina && (tapMechanic == 0 || tapTimer <= 0)) {
        stamina += dt * staminaUpSpeed;
        if (stamina >= maxStamina) {
            stamina = maxStamina;
            staminaUpBool = false;
        }
    }
    // Kept up to date in the shared record each frame; SaveMoney writes it out with the next
    // payment.
    valuesData_->trainingStamina = stamina / maxStamina * 100.0f;
    if (staminaSlider) staminaSlider->SetValue(stamina);

    if (idleTraining) IdleMoney();
    if (autoRun) AutoRunMoney();
    OfferCountdowns();
    // Neither a pop-up nor auto-run wears the treadmill.
    if (!popUpOpen && !autoRun && treadmillManager) {
        treadmillManager->TreadmillStaminaDecrease(idleTraining ? decreaseMultiplier : 1.0f);
    }
}

void TrainingTapMechanic::TapHoldMouseButton() {
    if (popUpOpen) return;
    if (Input::GetMouseButtonUp(0)) {
        staminaUpBool = true;
        // A release during auto-run leaves mouseDowned set on purpose: AutoRunEvetUpdate compares
        // it with the real button to notice that the player let go in the meantime.
        if (!autoRun) {
            mouseDowned = false;
            TrainingStop();
            up = true;
            if (releaseShow) EventManager::releaseTextActivity.Raise(false);
        }
    }
    if (Input::GetMouseButtonDown(0) && !autoRun) {
        mouseDowned = false;
        // With infinite stamina the refill goes on even while the player presses.
        if (!staminaFreeze) staminaUpBool = false;
        if (up && stamina > 0 && down) canRun = true;
        up = false;
        // A stop queued less than a moment ago would otherwise fire into this new press, turning
        // on idle training or ending the run animation under the player's finger. TrainingStop
        // itself may be pending from the end of auto-run.
        CancelInvoke(&TrainingTapMechanic::IdleStart);
        CancelInvoke(&TrainingTapMechanic::SprintEnd);
        CancelInvoke(&TrainingTapMechanic::TrainingStop);
        down = true;
        if (isTutorialActive) EventManager::firstTutorialClosed.Raise();
    }
    if (!Input::GetMouseButton(0) || autoRun) return;

    mouseDowned = true;
    // A handled press has already cleared up, so this catches a button held since a press that was
    // not handled, for instance one made during auto-run. It needs more than 20 stamina, where a
    // fresh press after a release needs only more than 0.
    if (up && stamina > kRunAgainAbove && down) {
        canRun = true;
        up = down = false;
    }
    if (stamina > 0 && canRun) RunStep();
    AddMoney();
}

void TrainingTapMechanic::TapTapMouseButton() {
    if (popUpOpen) return;
    if (tapTimer <= 0 && !autoRun) {
        // Runs on every frame of a closed window, so the stop and its events repeat until the next tap.
        staminaUpBool = true;
        mouseDowned = false;
        TrainingStop();
        up = true;
        if (releaseShow) EventManager::releaseTextActivity.Raise(false);
    }
    if (Input::GetMouseButtonDown(0) && !autoRun) {
        mouseDowned = false;
        // Each tap sets the window back to its full length and does not add to it, so fast tapping
        // stores up no extra time.
        tapTimer = kTapWindow;
        if (!staminaFreeze) staminaUpBool = false;
        if (up && stamina > 0 && down) canRun = true;
        down = true;
        up = false;
        CancelInvoke(&TrainingTapMechanic::IdleStart);
        CancelInvoke(&TrainingTapMechanic::SprintEnd);
        CancelInvoke(&TrainingTapMechanic::TrainingStop);
        idleTraining = false;
        if (isTutorialActive) EventManager::firstTutorialClosed.Raise();
    }
    if (tapTimer <= 0 || autoRun) return;

    mouseDowned = true;
    tapTimer -= Time::deltaTime();
    if (up && stamina > kRunAgainAbove && down) {
        canRun = true;
        up = down = false;
    }
    if (!(stamina > 0 && canRun)) return;
    // Closes the window at once, so the next frame takes the stop branch above and the refill need
    // not wait for the rest of the second.
    if (RunStep()) tapTimer = -1;
    AddMoney();
}

bool TrainingTapMechanic::RunStep() {
    const float dt = Time::deltaTime();
    sprintTimer -= dt;
    // staminaDown is first set when the sprint begins, so the walk before it costs nothing.
    if (staminaDown && !staminaFreeze) stamina -= dt * staminaDownSpeed;
    bool exhausted = false;
    if (stamina < kExhaustedBelow) {
        // The last points are dropped to exactly 0, which makes Update clear canRun in the same
        // frame. StaminaFull also resets sprintTimer, so with a positive walkToSprintTime the
        // block below does not start a new sprint straight away.
        stamina = 0;
        StaminaFull();
        exhausted = true;
    }
    if (!sprint && sprintTimer <= 0) {
        staminaDown = true;
        if (!staminaFreeze) staminaUpBool = false;
        // In hold mode idle pay ends here, not at the press; tap-tap has already ended it at the
        // tap.
        idleTraining = false;
        sprint = true;
        SetAnimatorBool("Walk", false);
        SetAnimatorBool("Run", true);
        // Both tweens drive "_Speed", so the walk tween must be finished before the sprint tween
        // starts.
        walkTween_.Complete();
        if (auto belt = BeltMaterial()) sprintTween_ = Tween::Float(belt, "_Speed", kSprintBeltSpeed, kBeltToSprint);
        EventManager::accelerationStart.Raise();
    }
    return exhausted;
}

void TrainingTapMechanic::RunStart() {
    if (!autoRun) idleTraining = true;
    CancelInvoke(&TrainingTapMechanic::SprintEnd);
    // Lets AddMoney pay during the opening walk; after the first stop only a sprint earns through
    // it.
    firstWalk = true;
    if (!animator_) FetchAnimator();
    sprintTween_.Kill();
    if (auto belt = BeltMaterial()) walkTween_ = Tween::Float(belt, "_Speed", kWalkBeltSpeed, kBeltToWalkOnStart);
    EventManager::startTraining.Raise("TMachineSpeed");
}

void TrainingTapMechanic::TrainingStop() {
    // Auto-run cannot be stopped from here, whichever handler or timer calls.
    if (autoRun) return;
    staminaDown = false;
    Invoke(&TrainingTapMechanic::IdleStart, kIdleStartDelay);
    walkTween_.Complete();
    sprintTween_.Complete();
    if (auto belt = BeltMaterial()) walkTween_ = Tween::Float(belt, "_Speed", kWalkBeltSpeed, kBeltToWalkOnStop);
    // The delay bridges short gaps: a press within 0.2 seconds cancels SprintEnd, and the run
    // animation goes on without a break.
    Invoke(&TrainingTapMechanic::SprintEnd, kSprintEndDelay);
    firstWalk = false;
    sprint = false;
    sprintTimer = walkToSprintTime;
    EventManager::accelerationStop.Raise();
}

// Called when stamina has run out, not when it is full. It stops like TrainingStop, but shows the
// tired animation at once and queues no SprintEnd.
void TrainingTapMechanic::StaminaFull() {
    if (autoRun) return;
    staminaDown = false;
    Invoke(&TrainingTapMechanic::IdleStart, kIdleStartDelay);
    walkTween_.Complete();
    sprintTween_.Complete();
    if (auto belt = BeltMaterial()) walkTween_ = Tween::Float(belt, "_Speed", kWalkBeltSpeed, kBeltToWalkOnStop);
    SetAnimatorBool("TiredRun", true);
    SetAnimatorBool("Run", false);
    firstWalk = false;
    sprint = false;
    sprintTimer = walkToSprintTime;
    EventManager::accelerationStop.Raise();
}

void TrainingTapMechanic::IdleStart() {
    if (!autoRun) idleTraining = true;
}

void TrainingTapMechanic::SprintEnd() {
    if (autoRun) return;
    // At 20 or below the runner stays in the tired animation; StaminaColorSet turns the walk on
    // when the red band is left.
    if (stamina > kRunAgainAbove) SetAnimatorBool("Walk", true);
    SetAnimatorBool("Run", false);
}

// ----- money ---------------------------------------------------------------------------------------

void TrainingTapMechanic::AddMoney() {
    if (racePanelActive || !canRun || !(stamina > 0) || !(sprint || firstWalk)) return;
    moneyTimer -= Time::deltaTime();
    if (moneyTimer > 0) return;
    // Adding the interval keeps the overshoot: with an interval of 1 second, a timer at -0.02 goes
    // to 0.98, so the pay rate does not drift with the frame rate. At most one payment is made per
    // frame.
    moneyTimer += addMoneyTime;
    TextSpawn();
    EventManager::moneyUpgraded.Raise();
}

void TrainingTapMechanic::IdleMoney() {
    if (!idleTraining || racePanelActive) return;
    idleMoneyTimer -= Time::deltaTime();
    if (!(idleMoneyTimer < 0)) return;
    // Idle pay has its own timer, which stands still during a sprint and goes on from there
    // afterwards.
    idleMoneyTimer += adIdleMoneyTime;
    TextSpawn();
    EventManager::moneyUpgraded.Raise();
}

void TrainingTapMechanic::TextSpawn() {
    // Has to come first, so that the text and the balance below use the same amount.
    ApplyDoubleIncome();
    if (floatingMoneyText) {
        platform::Transform& t = floatingMoneyText->transform();
        // A payment that comes before the last one's text has gone takes the text over.
        textFadeTween_.Kill();
        textMoveTween_.Kill();
        CancelInvoke(&TrainingTapMechanic::HideMoneyText);
        t.localPosition = moneyTextPosition_;
        floatingMoneyText->text = IncomeText(currentIncomeMoney);
        floatingMoneyText->color.a = 1;
        floatingMoneyText->gameObject().SetActive(true);
    }
    EventManager::playSound.Raise("Collect_Money");
    if (floatingMoneyText) {
        platform::TextMesh3D* text = floatingMoneyText;
        // With an earning interval of 3 seconds the fade and the rise take 1.5 seconds and the
        // text is hidden after 2, before the next payment at that pace. The callbacks hold the
        // text itself, not this component.
        textFadeTween_ = Tween::To(text, [text] { return text->color.a; }, [text](float a) { text->color.a = a; },
                                   0.0f, addMoneyTime * 0.5f)
                             .SetTarget(text);
        textMoveTween_ =
            Tween::LocalMoveY(floatingMoneyText->transform(), 1.0f, addMoneyTime * 0.5f).SetRelative();
        Invoke(&TrainingTapMechanic::HideMoneyText, addMoneyTime / 1.5f);
    }
    gameplayData_->money += currentIncomeMoney;
    if (trainingMoneyText) trainingMoneyText->text = MoneyText(gameplayData_->money);
    SaveMoney();
}

void TrainingTapMechanic::HideMoneyText() {
    if (!floatingMoneyText) return;
    // Back to full alpha for the next payment, then out of sight.
    textFadeTween_.Kill();
    floatingMoneyText->color.a = 1;
    floatingMoneyText->gameObject().SetActive(false);
}

void TrainingTapMechanic::SaveMoney() {
    Database& db = Database::Instance();
    db.SetGamePlayData(*gameplayData_);
    db.SetValuesData(*valuesData_);
    db.SaveData();
}

// ----- stamina bar ---------------------------------------------------------------------------------

void TrainingTapMechanic::StaminaColorSet() {
    // The limits are stamina points, not percentages: with a capacity of 200, green begins at 30
    // percent. Exactly 60 is green and exactly 20 is red. The three flags make each change of band
    // act once, not at every check.
    if (stamina >= kGreenFrom && !setGreen) {
        WarningClose();
        setGreen = true;
        setYellow = setRed = false;
        TweenBarColor(kGreen, kBandFade);
    }
    if (stamina > kRedUpTo && stamina < kGreenFrom && !setYellow) {
        WarningClose();
        SetAnimatorBool("TiredRun", false);
        // Only a runner coming up from red needs the walk turned on; one coming down from green
        // may be sprinting.
        if (setRed) SetAnimatorBool("Walk", true);
        setYellow = true;
        setGreen = setRed = false;
        TweenBarColor(yellowColor, kBandFade);
    }
    if (stamina <= kRedUpTo && !setRed) {
        const bool male = teamData_->selectedCharacterIndex == 2;
        const std::string voice = male ? "Player_Voice_Male_" + std::to_string(platform::Random::Range(1, 4))
                                       : "Player_Voice_Female_" + std::to_string(platform::Random::Range(1, 3));
        EventManager::playSound.Raise(voice);
        SetAnimatorBool("TiredRun", true);
        SetAnimatorBool("Run", false);
        Warning(true);
        setRed = true;
        setGreen = setYellow = false;
        TweenBarColor(redColor, kBandFade);
        // If the race panel is open the offer is not lost: canPopFreeze stays set until the runner
        // next enters the red band.
        if (canPopFreeze && !racePanelActive) OpenFreezeOffer();
    }
}

void TrainingTapMechanic::TweenBarColor(Color color, float duration) {
    if (!staminaSliderFill) return;
    // A band fade lasts 0.7 seconds but checks come every 0.5, so the previous fade may still be
    // running and would fight over the colour.
    barColorTween_.Kill();
    barColorTween_ = Tween::Color(*staminaSliderFill, color, duration);
}

void TrainingTapMechanic::Warning(bool isActive) {
    // The release hint appears with the first warning and is saved as shown. releaseShow lets the
    // next release hide it, and none of this depends on the warning image being there.
    if (!releaseTutorailShow) {
        releaseTutorailShow = true;
        releaseShow = true;
        trainData_->releaseTutorialShow = true;
        EventManager::releaseTextActivity.Raise(true);
        Database::Instance().SetTrainData(*trainData_);
        Database::Instance().SaveData();
    }
    if (!warningImage) return;
    warningTween_.Kill();
    // On completion each fade calls Warning with the opposite flag, so the image blinks, half a
    // second each way, until WarningClose kills the tween.
    warningTween_ = Tween::Fade(*warningImage, isActive ? 1.0f : 0.0f, kWarningFade)
                        .SetLink(this)
                        .OnComplete([this, isActive] { Warning(!isActive); });
}

void TrainingTapMechanic::WarningClose() {
    if (!warningImage) return;
    // Without this the running blink would start its next half and undo the fade-out.
    warningTween_.Kill();
    warningTween_ = Tween::Fade(*warningImage, 0.0f, kWarningFade);
}

// ----- helpers -------------------------------------------------------------------------------------

void TrainingTapMechanic::FetchAnimator() {
    platform::Animator* a = EventManager::returnCharacterAnimator.Ask();
    animator_ = a ? a->Handle<platform::Animator>() : platform::Ref<platform::Animator>();
}

platform::Animator* TrainingTapMechanic::Anim() {
    // An empty handle is looked up again at each use, so an animator that appears late is still
    // picked up.
    if (!animator_) FetchAnimator();
    return animator_.Get();
}

void TrainingTapMechanic::SetAnimatorBool(const char* name, bool value) {
    if (platform::Animator* a = Anim()) a->SetBool(name, value);
}

std::shared_ptr<platform::Material> TrainingTapMechanic::BeltMaterial() const {
    // Null without a belt; the callers test for it and skip the tween.
    return treadmillPlane ? treadmillPlane->material() : nullptr;
}

std::string TrainingTapMechanic::MoneyText(float money) { return NumberFormats::OneDecimal(money); }

std::string TrainingTapMechanic::IncomeText(float income) {
    // Every payment shows the same income until it changes: the text is made once per value.
    static TextMemo<std::uint32_t, 1> last;
    return last.Get(std::bit_cast<std::uint32_t>(income), [income](std::uint32_t) {
        // 12.5 scales to 125, whose last digit 5 gives "12.5$"; 13 scales to 130, whose last digit
        // 0 gives "13$". Even the largest float, with 39 digits, fits the buffer.
        char buffer[64];
        // Judged on the shown digit, so that 13.0000001 reads "13$" rather than "13.0$".
        const bool fraction =
            std::isfinite(income) && std::fmod(std::nearbyint(static_cast<double>(income) * 10.0), 10.0) != 0;
        std::snprintf(buffer, sizeof buffer, fraction ? "%.1f$" : "%.0f$", static_cast<double>(income));
        return std::string(buffer);
    });
}
