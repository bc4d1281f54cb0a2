// One runner of a race: the player's or one of the four computer opponents. Moves itself along +z, turns
// the player's presses into sprints paid with stamina, runs the opponents' random sprints, obeys the race
// skills, reports the player's finishing place and, for the player's runner, asks for the results scene.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/SceneData.h"
#include "platform/Tween.h"
#include "platform/UI.h"

class RaceCharacterMovement : public platform::Component {
public:
    static constexpr float kFinishZ = 303;  // a runner at this z has finished, with or without the trigger

    bool isPlayer = false;
    bool isStartRace = false;
    bool isEndRace = false;
    bool isLast100 = false;       // in the final stretch
    bool isUsedSkill = false;     // the speed skill is in effect
    bool isUsedSkillTwo = false;  // the stamina skill is in effect (player's runner)
    bool isFirstStart = false;    // movement runs from the start on, also after the finish
    std::vector<platform::GameObject*> bodys;  // at least five; index = body index
    platform::GameObject* body = nullptr;
    platform::GameObject* indicator = nullptr;  // marker over the player's runner
    platform::Animator* bodyAnim = nullptr;
    float Speed = 0;  // units per second at multiplier 1
    float MinSpeedMultiplier = 1;
    float MaxSpeedMultiplier = 1.5f;
    float speedMultiplier = 1;
    float MinTimerValue = 0;
    float MaxTimerValue = 0;  // copied to timerCountdown when the speed skill ends
    float timerCountdown = 0;
    std::vector<float> lastSpeedMultiplier;
    platform::TweenHandle speedTween;
    int endPos = 0;      // the player's planned place; every runner gets the same value
    int currentPos = 0;  // 1 = leading
    platform::Slider* slider = nullptr;        // progress on the race screen
    platform::Slider* staminaSlier = nullptr;  // player's runner only
    float randomMultiplier = 1;
    float delayRandomness = 0;
    float endAnimMultiplier = 0;
    int bodyID = 0;
    float baseStamina = 0;
    float staminaValue = 0;
    float staminaIncreaseFactor = 0;  // per second
    float staminaDecreaseFactor = 0;  // per second while sprinting
    float staminaTime = 0;            // opponents: seconds the player could sprint on a full bar
    float baseSpeedMultiplier = 0;    // the sprint factor
    bool isBoost = false;             // sprinting
    platform::TextMesh3D* nameText = nullptr;  // name over an opponent
    platform::Image* flagImage = nullptr;      // flag over an opponent (optional)
    bool setGreen = false;
    bool setRed = false;
    bool setYellow = false;
    platform::Color colorGreen = platform::Color(0, 1, 0, 1);
    platform::Color colorYellow = platform::Color::Hex(0xFFD400);
    platform::Color colorRed = platform::Color::Hex(0xFF3B30);
    int tapMechanic = 0;  // 0 tap-and-hold, 1 tap-tap
    int indexChar = 0;    // slot index in the race driver's list
    float taptapTimer = 0;
    bool playerUseSkill = false;  // opponents: the player's speed skill is in effect
    bool first = false;           // leader camera cue on
    bool last = false;            // last-place camera cue on
    bool once = false;            // finish detected
    bool isTired = false;         // ran dry while holding: no refill until released
    // The body's stamina tint, one per body (may be empty or hold nulls); switched on for the player's body.
    std::vector<platform::Component*> bodyColouring;

    // Bus handlers.
    void Init(RaceCharacterMovement* runner, bool isPlayer, int endLocation, platform::Slider* slider, int bodyID);
    void StartRace();
    void OnUseSkill(bool value);
    void PlayerUsedSkill(bool value);
    void OneUseSkillTwo(bool value);
    void OneUseSkillThree(bool value);
    void SetupEndSpeed(int index);
    void SetPlayerName(int index, platform::Sprite flag, std::string name);
    void SetCurrentPos(RaceCharacterMovement* runner, int place);

    void PlayerTapHoldMovement();
    void PlayerTapTapMovement();
    void StaminaColorSet();
    void EndRace();
    void EndRaceForMe();
    float StaminaMaximum() const;

protected:
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::Routine FakeSpritAI();
    platform::Routine AnimationSettings();
    platform::Routine GoPodium();
    void DetectFinish(bool viaTrigger);
    void StaminaStep();
    void StopSprint(bool tired);
    void SetAnimBool(const std::string& name, bool value);
    int sprintRoutine_ = 0;
    platform::TweenHandle staminaTween_;
};
