// The game's only channel between components of different screens: one static slot per event.
//
// Components subscribe their handlers when enabled and remove them when disabled (Component::Subscribe
// does both). Notifications are raised with `Raise(...)`; queries are asked with `Ask(...)` and return the
// last handler's answer, or the result type's default when nobody answers.
#pragma once

#include <span>
#include <string>

#include "core/Enums.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/UI.h"

namespace platform {
class Animator;
}

class AudioManager;
class Race_UIManager;
class RaceCharacterMovement;

// Every slot, as X(name, slot type). This list is the only place a slot is declared: the struct below and
// EventManager::ClearAll() are both generated from it.

#define STRIDE_SCENE_FLOW_EVENTS(X)             \
    X(winGame, platform::Event<>)               \
    X(loadNextScene, platform::Event<>)         \
    X(loadSameScene, platform::Event<>)         \
    X(loadOpeningScene, platform::Event<>)      \
    X(backToMainMenu, platform::Event<>)        \
    X(loadTrainMenu, platform::Event<>)         \
    X(loadSkillMenu, platform::Event<>)         \
    X(loadRaceMenu, platform::Event<>)          \
    X(loadPaidRace, platform::Event<>)          \
    X(loadRewardedRace, platform::Event<>)      \
    X(loadWinMenu, platform::Event<>)           \
    X(setTrainingSceneType, platform::Event<bool>) \
    X(SetpopUpActivity, platform::Event<bool>)

// Save, remote tuning and advertising.
#define STRIDE_SERVICE_EVENTS(X)            \
    X(readRemoteData, platform::Event<>)    \
    X(remoteDataReaded, platform::Event<>)  \
    X(adActivity, platform::Event<bool>)    \
    X(rwWatched, platform::Event<>)         \
    X(showInter, platform::Event<>)         \
    X(returnFromInterstitial, platform::Event<>)

// Training screen. startTraining's text is a tag its handlers ignore.
#define STRIDE_TRAINING_EVENTS(X)                                 \
    X(startTraining, platform::Event<std::string>)                \
    X(accelerationStart, platform::Event<>)                       \
    X(accelerationStop, platform::Event<>)                        \
    X(returnCharacterAnimator, platform::Query<platform::Animator*>) \
    X(getIsRuning, platform::Query<bool>)                         \
    X(charTrained, platform::Event<>)                             \
    X(staminaUpdated, platform::Event<>)                          \
    X(incomeCalculator, platform::Event<>)                        \
    X(moneyUpgraded, platform::Event<>)                           \
    X(staminaReset, platform::Event<>)                            \
    X(firstTutorialClosed, platform::Event<>)                     \
    X(releaseTextActivity, platform::Event<bool>)                 \
    X(racePanelOpened, platform::Event<>)                         \
    X(racePanelClosed, platform::Event<>)                         \
    X(racePanelActivity, platform::Query<bool>)                   \
    X(racePanelActive, platform::Query<bool>)                     \
    X(skillPanelOpened, platform::Event<>)                        \
    X(skillPanelClosed, platform::Event<>)                        \
    X(animatorSet, platform::Event<>)

// Offers on the training screen. treadmillShowed carries the treadmill level offered.
#define STRIDE_OFFER_EVENTS(X)                     \
    X(freezeStaminaReady, platform::Event<>)       \
    X(freezeStaminaShowed, platform::Event<>)      \
    X(staminaPopUpActivity, platform::Event<bool>) \
    X(infinityStaminaStarted, platform::Event<>)   \
    X(infinityStaminaEnd, platform::Event<>)       \
    X(freezeStaminaLoseIt, platform::Event<>)      \
    X(autoRunShowed, platform::Event<>)            \
    X(autoRunStarted, platform::Event<>)           \
    X(autoRunEnd, platform::Event<>)               \
    X(autoRunClosed, platform::Event<>)            \
    X(doubleIncomeShowed, platform::Event<>)       \
    X(doubleMoneyStarted, platform::Event<>)       \
    X(doubleMoneyEnd, platform::Event<>)           \
    X(doubleIncomeClosed, platform::Event<>)       \
    X(treadmillShowed, platform::Event<int>)       \
    X(treadmillClaimed, platform::Event<>)         \
    X(treadmillLoseIt, platform::Event<>)          \
    X(closeSkillShop, platform::Event<>)

// Lobby, roster and tutorials.
#define STRIDE_LOBBY_EVENTS(X)                             \
    X(leftCharacterSwipe, platform::Event<>)               \
    X(rightCharacterSwipe, platform::Event<>)              \
    X(notSwipe, platform::Event<>)                         \
    X(swipeLock, platform::Event<bool>)                    \
    X(listRefresh, platform::Event<>)                      \
    X(lobbyCharacterChanged, platform::Event<>)            \
    X(getTempSelectedCharacterIndex, platform::Query<int>) \
    X(skillButtonClicked, platform::Event<>)               \
    X(firstSkillClicked, platform::Event<>)                \
    X(skillLearnClicked, platform::Event<>)                \
    X(leftCharChangeClicked, platform::Event<>)            \
    X(leftCharOpen, platform::Event<>)

// Race. initCharacter: runner, is the player, planned end place, progress slider, body index (-1 for the
// player). setCurrentPos: runner, place (1 = first). setupEndSpeed: runner index. winGameRace: finished 1st-3rd.
// NowOneSecond has no handler; it marks one second before the start.
#define STRIDE_RACE_EVENTS(X)                                                                    \
    X(joiningPanelClose, platform::Event<>)                                                      \
    X(initCharacter, platform::Event<RaceCharacterMovement*, bool, int, platform::Slider*, int>) \
    X(getMySlider, platform::Query<platform::Slider*, int>)                                      \
    X(getFlagSprite, platform::Query<platform::Sprite, int>)                                     \
    X(getAIString, platform::Query<std::string, int>)                                            \
    X(setPlayerName, platform::Event<int, platform::Sprite, std::string>)                        \
    X(playerRaceCharacterMovement, platform::Event<RaceCharacterMovement*>)                      \
    X(setCameraTargetTransform, platform::Event<platform::Transform*>)                           \
    X(StartRace, platform::Event<>)                                                              \
    X(NowOneSecond, platform::Event<>)                                                           \
    X(setCurrentPos, platform::Event<RaceCharacterMovement*, int>)                               \
    X(setLocation, platform::Event<int>)                                                         \
    X(setupEndSpeed, platform::Event<int>)                                                       \
    X(firstCamera, platform::Event<bool>)                                                        \
    X(lastCamera, platform::Event<bool>)                                                         \
    X(raceTap, platform::Event<bool>)                                                            \
    X(SkillACtiveness, platform::Event<bool>)                                                    \
    X(SkillACtivenessTwo, platform::Event<bool>)                                                 \
    X(SkillACtivenessThree, platform::Event<bool>)                                               \
    X(raceWarning, platform::Event<bool>)                                                        \
    X(showEnergyDrink, platform::Event<bool>)                                                    \
    X(colorDO, platform::Event<platform::Color, float>)                                          \
    X(closeWarning, platform::Event<>)                                                           \
    X(getStaminaSlider, platform::Query<platform::Slider*>)                                      \
    X(nearMiss, platform::Event<>)                                                               \
    X(EndTrigger, platform::Event<>)                                                             \
    X(winGameRace, platform::Event<bool>)                                                        \
    X(EndRace, platform::Event<>)

// Results. multiplierValueChanged: the multiplier the bar passed; playLeaderBoard: whether the race was won.
#define STRIDE_RESULTS_EVENTS(X)                     \
    X(multiplierValueChanged, platform::Event<int>) \
    X(playLeaderBoard, platform::Event<bool>)

// Audio and haptics: sound names and haptic presets.
#define STRIDE_FEEDBACK_EVENTS(X)               \
    X(playSound, platform::Event<std::string>) \
    X(stopSound, platform::Event<std::string>) \
    X(invokeHaptic, platform::Event<vibrationTypes>)

// Subscribed by some components but raised by nobody; kept so those components read as designed.
#define STRIDE_UNRAISED_EVENTS(X)                         \
    X(loseGame, platform::Event<>)                        \
    X(checkingSceneType, platform::Query<bool>)           \
    X(showWinPanel, platform::Event<>)                    \
    X(buttonActivity, platform::Event<bool>)              \
    X(getSceneType, platform::Query<sceneTypes>)          \
    X(tutorial1Activity, platform::Query<bool>)           \
    X(tutorial2Activity, platform::Query<bool>)           \
    X(tutorial3Activity, platform::Query<bool>)           \
    X(incrementFX, platform::Event<>)                     \
    X(trainedCharCheck, platform::Event<>)                \
    X(refreshChars, platform::Event<>)                    \
    X(showTapTut, platform::Event<>)                      \
    X(disableTapTut, platform::Event<>)                   \
    X(ReadyPodium, platform::Event<>)                     \
    X(SetPrizeText, platform::Event<int>)                 \
    X(getRaceUIManager, platform::Query<Race_UIManager*>) \
    X(endTraining, platform::Event<std::string>)          \
    X(accelerationPeak, platform::Event<>)

#define STRIDE_EVENT_SLOTS(X)     \
    STRIDE_SCENE_FLOW_EVENTS(X)   \
    STRIDE_SERVICE_EVENTS(X)      \
    STRIDE_TRAINING_EVENTS(X)     \
    STRIDE_OFFER_EVENTS(X)        \
    STRIDE_LOBBY_EVENTS(X)        \
    STRIDE_RACE_EVENTS(X)         \
    STRIDE_RESULTS_EVENTS(X)      \
    STRIDE_FEEDBACK_EVENTS(X)     \
    STRIDE_UNRAISED_EVENTS(X)

// Static only; never instantiated.
struct EventManager {
    EventManager() = delete;

#define STRIDE_DECLARE_SLOT(name, ...) static inline __VA_ARGS__ name;
    STRIDE_EVENT_SLOTS(STRIDE_DECLARE_SLOT)
#undef STRIDE_DECLARE_SLOT

    // A slot by its name, for logs, scripts and ClearAll.
    struct NamedSlot {
        const char* name;
        platform::SlotBase* slot;
    };
    static std::span<const NamedSlot> AllSlots();
    static platform::SlotBase* FindSlot(std::string_view name);  // nullptr if no slot has that name

    // Empties every slot. Between tests, and when the engine resets; the game itself never calls it.
    static void ClearAll();
};
