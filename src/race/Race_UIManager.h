// The race screen: the joining panel where four opponents join, the countdown panel, and during the race
// the place, the progress sliders, the stamina bar and its warning, the first-race tutorial, the three
// skill indicators with their timers (which raise the skill events the runners obey), the energy drink and
// the way back. It answers the race driver's queries for sliders, names and flags.
#pragma once

#include <string>
#include <vector>

#include "core/Records.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/SceneData.h"
#include "platform/UI.h"

class Race_UIManager : public platform::Component {
public:
    Race_UIManager();

    static constexpr int kWarningTweenId = 107;

    platform::Text* locationText = nullptr;
    bool isRaceStarted = false;
    bool isRaceEnd = false;
    bool tutorialOpen = false;
    bool isFalse = false;  // the tutorial was closed by holding
    platform::GameObject* releaseText = nullptr;
    platform::GameObject* tutorialPanel = nullptr;
    platform::GameObject* tapHoldRelease = nullptr;
    platform::GameObject* tapTapRelease = nullptr;
    platform::GameObject* tapHoldTutorial = nullptr;
    platform::GameObject* tapTapTutorial = nullptr;
    int tapMechanic = 0;
    bool isHaveFirstSkill = false;   // speed
    bool isHaveSecondSkill = false;  // block
    bool isHaveThirdSkill = false;   // stamina
    bool isSkilUsedOne = false;
    bool isSkilUsedTwo = false;
    bool isSkilUsedThree = false;
    platform::Image* SkillFilledImage = nullptr;
    platform::Animator* skillAnimator = nullptr;
    float SkillCooldown = 10;
    float skillCountdown = 10;
    float skillUsedTime = 5;
    float skillUsedCrrntTime = 0;
    platform::Image* SkillFilledImageTwo = nullptr;
    platform::Animator* skillAnimatorTwo = nullptr;
    float SkillCooldownTwo = 10;
    float skillCountdownTwo = 10;
    float skillUsedTimeTwo = 5;
    float skillUsedCrrntTimeTwo = 0;
    platform::Image* SkillFilledImageThree = nullptr;
    platform::Animator* skillAnimatorThree = nullptr;
    float SkillCooldownThree = 10;
    float skillCountdownThree = 10;
    float skillUsedTimeThree = 1;
    float skillUsedCrrntTimeThree = 0;
    platform::GameObject* waitPanel = nullptr;
    platform::GameObject* racePanel = nullptr;
    platform::GameObject* podiumPanel = nullptr;
    platform::GameObject* skillPanelOne = nullptr;
    platform::GameObject* skillPanelTwo = nullptr;
    platform::GameObject* skillPanelThree = nullptr;
    std::vector<platform::Slider*> sliders;  // 0 the player's, 1 to 4 the opponents'
    platform::Slider* staminaSlider = nullptr;
    platform::Image* sliderFillImage = nullptr;
    bool releaseTutorailShow = false;
    platform::GameObject* energyDrink = nullptr;
    platform::Image* warningImg = nullptr;
    TutorialData* tutorialData = nullptr;
    bool isWarning = false;
    platform::Text* prizeText = nullptr;
    int prize = 0;
    platform::GameObject* joiningPanel = nullptr;
    std::vector<platform::Image*> flagImages;
    std::vector<platform::Text*> names;
    std::vector<platform::GameObject*> loadingImages;
    std::vector<platform::Sprite> flags;
    platform::Sprite defaultImage;
    std::vector<std::string> nameList;
    std::vector<platform::Sprite> flagList;
    bool releaseShow = false;
    std::vector<std::string> aiNames;  // the opponent name table
    float releaseTutorialTimer = 0;
    int index = 0;
    int indexTwo = 0;
    int indexThree = 0;
    bool buttonClicked = false;  // an energy-drink advertisement is pending

    // Bus handlers and queries.
    void StartRace();
    void SkillActivenessOne(bool value) { isSkilUsedOne = value; }
    void SkillActivenessTwo(bool value) { isSkilUsedTwo = value; }
    void SkillActivenessThree(bool value) { isSkilUsedThree = value; }
    void RaceEndTrigger();
    void ReadyPodium();
    void SetPrizeText(int value);
    void SetLocation(int value);
    void Warning(bool value);
    void WarningClose();
    void ShowEnergyDrink(bool value);
    void ColorDo(platform::Color colour, float seconds);
    Race_UIManager* ReturnThis() { return this; }
    platform::Slider* GetSlider(int i);
    platform::Sprite GetFlagSprite(int i);
    std::string GetAIString(int i);
    platform::Slider* GetStaminaSlider() { return staminaSlider; }

    // Buttons.
    void UseEnergyDrink();
    void BackToMenu();

    void JoiningPanel();
    void SkillUpdate();
    void SkillUpdateTwo();
    void SkillUpdateThree();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    struct SkillTimer {
        bool& used;
        float& cooldown;
        float& countdown;
        float& useTime;
        float& useLeft;
        int& uses;
        platform::Image* fill;
        platform::Animator* animator;
        platform::Event<bool>& event;
    };
    // Returns true when the skill switched on in this frame.
    static bool TickSkill(const SkillTimer& skill, float dt);
    void ShowTutorial();
    void SkillsReady();
    platform::Routine RevealOpponent(int k, float wait, platform::Sprite flag, std::string name);
    platform::Routine CloseJoining(float joiningTime);
    platform::Routine EnergyDrinkRefill();
};
