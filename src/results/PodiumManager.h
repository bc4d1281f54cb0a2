// Drives a results scene: experience and level-up for the finishing place, the place flag and prize, the
// leaderboard, the multiplier panel and the three choices (claim the prize times the multiplier with a
// rewarded video, take the plain prize, or leave), the championship stage, and the coin flight before
// returning to the training scene. Fields marked "scene" are set by the scene builder.
#pragma once

#include <cstdint>

#include <string>
#include <vector>

#include "core/Records.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/SceneData.h"
#include "platform/UI.h"

class MoneyUIAnim;

// The multiplier panel's parts (scene references).
struct MultiplierValues {
    platform::Text* claimValueText = nullptr;       // "CLAIM X3"
    platform::Text* claimMoneyText = nullptr;       // "+360"
    platform::Text* getMoneyText = nullptr;         // "Get 120"
    platform::Animator* getMoneyAnimator = nullptr; // the get button's animation, disabled until enabled here
    platform::Animator* multiplierAnimator = nullptr;  // moves the bar; disabled, the bar stops
    platform::Button* getMoneyButton = nullptr;
    platform::GameObject* multiplierPanel = nullptr;
};

class PodiumManager : public platform::Component {
public:
    MultiplierValues multiplierValues;                 // scene
    platform::Text* moneyText = nullptr;               // scene: the player's balance
    MoneyUIAnim* moneyUIAnim = nullptr;                // scene: coin flight, disabled until the payout
    platform::GameObject* loseButton = nullptr;        // scene: shown after places 4 and 5
    platform::GameObject* needMore = nullptr;          // scene: shown after places 4 and 5
    platform::Text* CoinText = nullptr;                // scene: the prize for the place
    float UIDelay = 1;                                 // scene: seconds from the podium's start to the leaderboard
    platform::GameObject* myCharacter = nullptr;       // the runner model on the podium
    std::vector<platform::GameObject*> Characters;     // scene: one runner model per character index
    int multiplier = 0;                                // last multiplier the bar reported
    int currentLevelMoney = 0;                         // the prize for the place; 0 until the bar reports
    TeamData* data = nullptr;
    float getButtonActiveTine = 3;                     // seconds from the panel's opening to the get animation
    bool buttonClicked = false;                        // a choice has been pressed
    bool paidRace = false;                             // scene
    bool rwRace = false;                               // scene
    platform::Button* claimButton = nullptr;           // scene
    ValuesData* valuesData = nullptr;
    bool getMoney = false;                             // the plain prize has been taken
    RaceRequirementData* raceRequirementData = nullptr;
    OfferData* offerData = nullptr;
    GameplayData* gameplayData = nullptr;
    platform::Image* flagOrderImage = nullptr;         // scene: its parent's Animator has the trigger "AnimStart"
    std::vector<platform::Sprite> orders;              // scene: five place sprites, index 0 = place 1
    bool isChampionshipFinished = false;               // this race completed the championship
    std::vector<platform::GameObject*> winParticles;   // scene
    platform::GameObject* leaderBoard = nullptr;       // scene
    platform::Animator* textColorAnimator = nullptr;   // scene: animates the multiplier texts

    static constexpr int kChampionshipStages = 5;

    // Button handlers.
    void GetButtonClicked();     // claim prize x multiplier with a rewarded video
    void LoseItButtonClicked();  // take the plain prize
    void NextButtonClick();      // leave
    void ClickedOnGoLobby();
    // The experience this race earns; also moves the race-level counters and reports the outcome.
    float FindExp();

    int Place() const;
    int PrizeForPlace() const;           // by race type
    const char* RaceTypeName() const;    // "Paid", "RW" or "Normal"
    bool IsFreeRace() const { return !paidRace && !rwRace; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void MultiplierBarAnimation(int value);
    platform::Routine PodiumRoutine();
    platform::Routine LeaderboardRoutine();
    platform::Routine GetRoutine();
    platform::Routine MoneyRoutine();
    void LevelUp(CharacterData& runner);
    void ChampionshipStep(bool claimed);
    std::int64_t Claimed(int times) const;
    void PayOut(std::int64_t amount);
    void StopBar();
    void ClickFeedback();
};
