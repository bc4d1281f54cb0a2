/*
 * Runs one runner's race from bus events, with Update stepping its z position each frame. Init
 * chooses body, speed and stamina and must come before StartRace, which uses the sprint factor and
 * stamina time set there. Most effects meet in speedMultiplier: sprints, the block skill and the
 * final coast write it, and Update reads it for both movement and animation. DetectFinish passes
 * once into EndRace, which stops the sprints, stores the player's result and starts the slowdown
 * that leads to GoPodium.
 */
#include "race/RaceCharacterMovement.h"

#include <string>

#include "core/Database.h"
#include "core/EventManager.h"
#include "core/ExtensionMethods.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"

using namespace platform;

namespace {
constexpr float kSkillAnimBoost = 0.4f;  // animation speed added by the speed skill, taken off while cruising
constexpr float kTapTapSprint = 0.5f;    // seconds of sprint per tap
}  // namespace

void RaceCharacterMovement::OnEnable() {
    Subscribe(EventManager::initCharacter, &RaceCharacterMovement::Init);
    Subscribe(EventManager::StartRace, &RaceCharacterMovement::StartRace);
    Subscribe(EventManager::SkillACtiveness, &RaceCharacterMovement::OnUseSkill);
    Subscribe(EventManager::SkillACtiveness, &RaceCharacterMovement::PlayerUsedSkill);
    Subscribe(EventManager::SkillACtivenessTwo, &RaceCharacterMovement::OneUseSkillTwo);
    Subscribe(EventManager::SkillACtivenessThree, &RaceCharacterMovement::OneUseSkillThree);
    Subscribe(EventManager::setupEndSpeed, &RaceCharacterMovement::SetupEndSpeed);
    Subscribe(EventManager::setPlayerName, &RaceCharacterMovement::SetPlayerName);
    Subscribe(EventManager::setCurrentPos, &RaceCharacterMovement::SetCurrentPos);
}

void RaceCharacterMovement::SetAnimBool(const std::string& name, bool value) {
    if (bodyAnim) bodyAnim->SetBool(name, value);
}

float RaceCharacterMovement::StaminaMaximum() const { return staminaSlier ? staminaSlier->maxValue : baseStamina; }

// The event reaches every runner, so each takes only the call that names it. S and C come from the
// player's selected character for opponents too, which ties their pace to the player's level.
void RaceCharacterMovement::Init(RaceCharacterMovement* runner, bool player, int endLocation, Slider* progress,
                                 int givenBody) {
    if (runner != this) return;
    Database& db = Database::Instance();
    tapMechanic = db.GetOfferData().raceMechanicType;
    isPlayer = player;
    slider = progress;
    endPos = endLocation;
    if (indicator) indicator->SetActive(isPlayer);
    for (GameObject* b : bodys)
        if (b) b->SetActive(false);

    const ValuesData& values = db.GetValuesData();
    baseSpeedMultiplier = values.raceSprintSpeedFactor;
    const int i = db.GetTeamData().selectedCharacterIndex;
    const CharacterData& team = db.GetTeamData().characters.at(static_cast<std::size_t>(i));
    const float S = team.baseSpeed + values.speedFactor * static_cast<float>(ExtensionMethods::CalculateSpeedLevel(i));
    const float C =
        team.baseStamina + values.staminaFactor * static_cast<float>(ExtensionMethods::CalculateStaminaLevel(i));

    if (isPlayer) {
        EventManager::colorDO.Raise(Color(0, 1, 0, 1), 0.01f);
        setGreen = true;
        bodyID = i;
        staminaIncreaseFactor = values.raceStaminaIncreaseFactor;
        staminaDecreaseFactor = values.raceStaminaDecreaseFactor;
        Speed = S;
        baseStamina = C;
        staminaSlier = EventManager::getStaminaSlider.Ask();
        if (staminaSlier) staminaSlier->maxValue = C;
        staminaValue = C;
    } else {
        gameObject().tag = "AI";
        // With C = 100 and a drain of 20 per second this is 5 s, so FakeSpritAI draws its
        // intervals from 1 to 4 s.
        staminaTime = C / values.raceStaminaDecreaseFactor;
        const float r = Random::Range(0.02f * S, 0.07f * S);
        const float p = static_cast<float>(endPos);
        const GameplayData& gameplay = db.GetGamePlayData();
        float b;
        if (gameplay.raceCounter >= gameplay.fixedRaceCount) {
            // Shifts the opponents around the player's speed S. With S = 10 and r = 0.5, planned
            // place 1 gives 9.83, slower than the player, and place 4 gives 10.67, faster.
            b = endPos <= 2 ? S - r * p / 3 : S + r * p / 3;
        } else {
            // The first races: the two runners placed first in the scene run away, the others fall behind.
            b = transform().GetSiblingIndex() < 2 ? S + 2 * r * p : S - 2 * r * p;
        }
        const SkillData& skill = team.skill;
        // The selected skills are answered with faster opponents. With b = 10, r = 0.6 and all
        // three selected, a is 10.8 and Speed is drawn between 10.2 and 11.4.
        if (skill.isSpeedSkillSelected) b += r / 3;
        float a = b;
        if (skill.isStaminaSkillSelected) a += r / 2;
        if (skill.isBlockSkillSelected) a += r / 2;
        Speed = Random::Range(a - r, a + r);
        bodyID = givenBody;
    }

    if (bodyID < 0 || bodyID >= static_cast<int>(bodys.size()) || !bodys[static_cast<std::size_t>(bodyID)]) {
        Debug::LogWarning("RaceCharacterMovement: no body " + std::to_string(bodyID) + " on " + name());
        return;
    }
    body = bodys[static_cast<std::size_t>(bodyID)];
    if (isPlayer && bodyID < static_cast<int>(bodyColouring.size()) && bodyColouring[static_cast<std::size_t>(bodyID)])
        bodyColouring[static_cast<std::size_t>(bodyID)]->SetEnabled(true);
    bodyAnim = body->GetComponent<Animator>();
    // The body was switched off above, so the child search has to include inactive objects.
    if (!bodyAnim) bodyAnim = body->GetComponentInChildren<Animator>(true);
    body->SetActive(true);
}

void RaceCharacterMovement::StartRace() {
    isFirstStart = true;
    isStartRace = true;
    if (isPlayer) {
        // A press already held at the start gives no new button-down later, so it is turned into a
        // sprint here.
        if (Input::GetMouseButton(0)) {
            EventManager::raceTap.Raise(true);
            isBoost = true;
            speedMultiplier = baseSpeedMultiplier;
        }
        EventManager::playSound.Raise("Player_Footstep_Track_Loop_1");
        EventManager::playSound.Raise("Player_Footstep_Track_Loop_2");
    } else {
        sprintRoutine_ = StartCoroutine(FakeSpritAI());
    }
    SetAnimBool("Run", true);
}

// The finish test uses the position before this frame's step, so a runner passing kFinishZ without
// the trigger is caught a frame later. Movement depends on isFirstStart instead of isEndRace,
// because the runner must keep coasting after the finish.
void RaceCharacterMovement::Update() {
    const float dt = Time::deltaTime();
    if (isStartRace && !isEndRace) {
        if (slider) slider->SetValue(transform().localPosition.z);
        if (isPlayer) {
            if (tapMechanic == 1) PlayerTapTapMovement();
            else if (tapMechanic == 0) PlayerTapHoldMovement();
            if (staminaSlier) staminaSlier->SetValue(staminaValue);
        }
        if (transform().localPosition.z >= kFinishZ && !once) DetectFinish(false);
    }
    if (isFirstStart) {
        // A finished opponent coasts to a stop: the player's speed skill no longer lifts it to full speed.
        const bool plainSpeed = !isPlayer && playerUseSkill && !isEndRace;
        // Leaving the multiplier out suspends an opponent's sprint and block changes alike; they
        // still accumulate in it and count again once the skill ends.
        const float step = plainSpeed ? Speed * dt : Speed * speedMultiplier * dt;
        transform().localPosition.z += step;
    }
    if (isStartRace && !isEndRace && bodyAnim) {
        float animSpeed;
        // With a sprint factor of 1.5 the player animates at 1.9 under the skill, 1.5 in a sprint
        // and 0.6 when cruising.
        if (isPlayer && isUsedSkill) animSpeed = baseSpeedMultiplier + kSkillAnimBoost;
        else animSpeed = isBoost ? speedMultiplier : speedMultiplier - kSkillAnimBoost;
        bodyAnim->SetFloat("SpeedMultiplier", animSpeed);
    }
}

void RaceCharacterMovement::StopSprint(bool tired) {
    EventManager::raceTap.Raise(false);
    isBoost = false;
    speedMultiplier = 1;
    isTired = tired;
}

// A sprint needs more than 2 to start but stops below 1, so it cannot flicker on and off at one
// limit. A tired stop also blocks the refill until the release, where StopSprint(false) clears the
// flag.
void RaceCharacterMovement::PlayerTapHoldMovement() {
    if (Input::GetMouseButtonDown(0) && staminaValue > 2 && !isBoost) {
        EventManager::raceTap.Raise(true);
        isBoost = true;
        speedMultiplier = baseSpeedMultiplier;
    }
    if (Input::GetMouseButtonUp(0)) StopSprint(false);
    if (Input::GetMouseButton(0) && isBoost && !isTired && staminaValue < 1) StopSprint(true);
    StaminaColorSet();
    StaminaStep();
}

// A tap during a sprint is ignored, not added: taps at 0 s and 0.3 s still give a sprint ending at
// about 0.5 s. Once the timer is negative, StopSprint(false) also clears isTired, so here the
// refill does not wait for a release.
void RaceCharacterMovement::PlayerTapTapMovement() {
    taptapTimer -= Time::deltaTime();
    if (Input::GetMouseButtonDown(0) && staminaValue > 10 && !isBoost) {
        taptapTimer = kTapTapSprint;
        EventManager::raceTap.Raise(true);
        isBoost = true;
        speedMultiplier = baseSpeedMultiplier;
    }
    if (taptapTimer < 0) StopSprint(false);
    if (Input::GetMouseButton(0) && isBoost && staminaValue < 1 && !isTired) StopSprint(true);
    StaminaColorSet();
    StaminaStep();
}

// The branch order is the priority: the speed skill refills even during a sprint, and it outranks
// the stamina skill's hold. Draining halts only at 0.5, below the limit of 1 at which a held
// sprint is stopped as tired.
void RaceCharacterMovement::StaminaStep() {
    const float dt = Time::deltaTime();
    const float maximum = StaminaMaximum();
    if (isUsedSkill) {
        if (staminaValue < maximum) staminaValue += staminaIncreaseFactor * dt;
    } else if (isUsedSkillTwo) {
        // the stamina skill holds the bar where its refill put it
    } else if (isBoost) {
        if (staminaValue > 0.5f) staminaValue -= staminaDecreaseFactor * dt;
    } else if (staminaValue < maximum && !isTired) {
        staminaValue += staminaIncreaseFactor * dt;
    }
}

// The limits are absolute stamina, not shares of the maximum. From 60 up to 70 no branch fires and
// the last colour stays: a falling bar turns yellow just under 60, a rising one green at 70. The
// flags make each change raise its events once instead of every frame.
void RaceCharacterMovement::StaminaColorSet() {
    if (staminaValue >= 70 && !setGreen) {
        setGreen = true;
        setRed = setYellow = false;
        SetAnimBool("isTired", false);
        EventManager::closeWarning.Raise();
        EventManager::showEnergyDrink.Raise(false);
        EventManager::colorDO.Raise(colorGreen, 0.7f);
    }
    if (staminaValue > 20 && staminaValue < 60 && !setYellow) {
        setYellow = true;
        setGreen = setRed = false;
        SetAnimBool("isTired", false);
        EventManager::closeWarning.Raise();
        EventManager::showEnergyDrink.Raise(false);
        EventManager::colorDO.Raise(colorYellow, 0.7f);
    }
    if (staminaValue <= 20 && !setRed) {
        const int team = Database::Instance().GetTeamData().selectedCharacterIndex;
        if (team == 0 || team == 1)
            EventManager::playSound.Raise("Player_Voice_Female_" + std::to_string(Random::Range(1, 3)));
        else if (team == 2)
            EventManager::playSound.Raise("Player_Voice_Male_" + std::to_string(Random::Range(1, 4)));
        setRed = true;
        setGreen = setYellow = false;
        SetAnimBool("isTired", true);
        EventManager::raceWarning.Raise(true);
        EventManager::showEnergyDrink.Raise(true);
        EventManager::colorDO.Raise(colorRed, 0.7f);
    }
}

// The boost is added and subtracted, not assigned, so a block can overlap a sprint. With factor
// 1.5 and a block of 0.6, the multiplier goes 1, 1.5, 0.9, then 0.4 when the sprint ends and 1
// when the block ends.
Routine RaceCharacterMovement::FakeSpritAI() {
    while (true) {
        const float T = Random::Range(1.0f, staminaTime / 1.25f);
        const float boost = baseSpeedMultiplier - 1;
        co_await WaitForSeconds(T);
        if (isEndRace) co_return;
        speedMultiplier += boost;
        co_await WaitForSeconds(T);
        if (isEndRace) co_return;  // the boost stays: the runner coasts down from it
        speedMultiplier -= boost;
    }
}

void RaceCharacterMovement::OnUseSkill(bool value) {
    isUsedSkill = value && !isLast100;
    if (!value) {
        timerCountdown = MaxTimerValue;
        if (isPlayer) SetAnimBool("isSpeedSkill", false);
        return;
    }
    if (Input::GetMouseButton(0)) {
        EventManager::raceTap.Raise(true);
        isBoost = true;
    }
    if (isPlayer) SetAnimBool("isSpeedSkill", true);
    EventManager::playSound.Raise("Booster_Speed");
    EventManager::invokeHaptic.Raise(vibrationTypes::SoftImpact);
}

void RaceCharacterMovement::PlayerUsedSkill(bool value) { playerUseSkill = value; }

void RaceCharacterMovement::OneUseSkillTwo(bool value) {
    if (isPlayer) {
        EventManager::playSound.Raise("Booster_Supercharge");
        EventManager::invokeHaptic.Raise(vibrationTypes::SoftImpact);
        return;
    }
    // A finished opponent has coasted (or is coasting) to 0: the block must not push it backwards or, when
    // it ends, set it running again.
    if (isEndRace) return;
    // Chosen so that a sprinting opponent lands exactly on blockOthersSkillEffect: with 1.5 and
    // 0.9, d is 0.6, taking a sprint to 0.9 and cruising to 0.4. The end gives back the same d.
    const float d = baseSpeedMultiplier - Database::Instance().GetTempData().blockOthersSkillEffect;
    speedMultiplier += value ? -d : d;
}

void RaceCharacterMovement::OneUseSkillThree(bool value) {
    if (!isPlayer) return;
    isUsedSkillTwo = value;
    if (!value) {
        SetAnimBool("isStaminaSkill", false);
        return;
    }
    SetAnimBool("isStaminaSkill", true);
    EventManager::playSound.Raise("Booster_Stamina");
    EventManager::invokeHaptic.Raise(vibrationTypes::SoftImpact);
    // This is a level, not an amount added: an effect of 0.8 on a maximum of 100 moves the bar to
    // 80 within a second.
    const float target = Database::Instance().GetTempData().staminaSkillEffect * StaminaMaximum();
    staminaTween_ = Tween::To(
        this, [this] { return staminaValue; }, [this](float v) { staminaValue = v; }, target, 1.0f);
}

// Takes effect once per runner. Afterwards SetCurrentPos still records places but raises no camera
// cues, so the leader cue is released here.
void RaceCharacterMovement::SetupEndSpeed(int index) {
    if (index != indexChar || isLast100) return;
    isLast100 = true;
    EventManager::firstCamera.Raise(false);
    isUsedSkill = false;
}

void RaceCharacterMovement::SetPlayerName(int index, Sprite flag, std::string text) {
    if (index != indexChar) return;
    if (flagImage) flagImage->sprite = flag;
    if (nameText) nameText->text = std::move(text);
}

void RaceCharacterMovement::SetCurrentPos(RaceCharacterMovement* runner, int place) {
    if (runner != this || isEndRace) return;
    currentPos = place;
    if (!isPlayer || isLast100) return;
    // The flags raise each cue once on entry, and leaving either end raises firstCamera(false):
    // places 5, 5, 4 give one lastCamera(true), then firstCamera(false).
    if (place == 5 && !last) {
        last = true;
        EventManager::lastCamera.Raise(true);
    } else if (place == 1 && !first) {
        first = true;
        EventManager::firstCamera.Raise(true);
    } else if (place != 1 && place != 5 && (first || last)) {
        first = last = false;
        EventManager::firstCamera.Raise(false);
    }
}

void RaceCharacterMovement::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("EndRaceTrigger")) DetectFinish(true);
}

// Reached from the trigger or the position test, whichever comes first. The player's finish also
// ends the speed skill for all listeners, which frees the opponents from plain speed.
void RaceCharacterMovement::DetectFinish(bool viaTrigger) {
    if (once) return;
    once = true;
    if (isPlayer) {
        EventManager::SkillACtiveness.Raise(false);
        EventManager::playSound.Raise("Race_End");
        EventManager::stopSound.Raise("Player_Footstep_Track_Loop_1");
        EventManager::stopSound.Raise("Player_Footstep_Track_Loop_2");
        // Ends a photo finish's slow motion; real time, so the slow motion cannot stretch its own end.
        Tween::To([] { return Time::timeScale(); }, [](float v) { Time::SetTimeScale(v); }, 1.0f, 1.0f)
            .SetUpdate(true)
            .SetEase(Ease::Linear);
        if (viaTrigger) AudioListener::SetVolume(1);
    }
    if (bodyAnim) bodyAnim->SetTrigger("Walk");
    EndRace();
}

// The sprint routine is stopped first, or it could add its boost to a multiplier being tweened to
// 0. isEndRace is set before any event goes out, so the place is already frozen for the win test
// and the saved result.
void RaceCharacterMovement::EndRace() {
    if (isEndRace) return;
    if (sprintRoutine_) StopCoroutine(sprintRoutine_);
    sprintRoutine_ = 0;
    endAnimMultiplier = speedMultiplier;
    isEndRace = true;
    if (isPlayer) {
        EventManager::winGameRace.Raise(currentPos < 4);
        // Update no longer writes the bar after isEndRace, so this tween has it alone. The link
        // ties the tween to the bar's object, to which the lambdas hold a bare pointer.
        if (Slider* bar = staminaSlier) {
            Tween::To(
                this, [bar] { return bar->value(); }, [bar](float v) { bar->SetValue(v); }, bar->maxValue, 2.0f)
                .SetLink(&bar->gameObject());
        }
        EventManager::EndTrigger.Raise();
        EventManager::invokeHaptic.Raise(vibrationTypes::SoftImpact);
        Database& db = Database::Instance();
        TeamData& team = db.GetTeamData();
        team.characters.at(static_cast<std::size_t>(team.selectedCharacterIndex)).lastRaceFinishOrder = currentPos;
        db.SetTeamData(team);
        db.SaveData();
    }
    SetAnimBool("isStaminaSkill", false);
    SetAnimBool("isSpeedSkill", false);
    SetAnimBool("isTired", false);
    // One random length times the whole stop. At 2 s, AnimationSettings clears Run after 1 s, the
    // runner stands still after 1.6 s and the animation speed reaches 1 after 2 s.
    delayRandomness = Random::Range(1.0f, 3.5f);
    speedTween = Tween::To(
        this, [this] { return speedMultiplier; }, [this](float v) { speedMultiplier = v; }, 0.0f,
        0.8f * delayRandomness);
    Tween::To(
        this, [this] { return endAnimMultiplier; },
        [this](float v) {
            endAnimMultiplier = v;
            if (bodyAnim) bodyAnim->SetFloat("SpeedMultiplier", v);
        },
        1.0f, delayRandomness);
    StartCoroutine(AnimationSettings());
}

Routine RaceCharacterMovement::AnimationSettings() {
    co_await WaitForSeconds(0.5f * delayRandomness);
    EndRaceForMe();
}

void RaceCharacterMovement::EndRaceForMe() {
    SetAnimBool("isTired", false);
    SetAnimBool("Run", false);
    if (isPlayer) StartCoroutine(GoPodium());
}

// Announces the end at once and requests the menu 1.4 s later. After the 0.5 to 1.75 s wait in
// AnimationSettings, that is 1.9 to 3.15 s from the finish.
Routine RaceCharacterMovement::GoPodium() {
    EventManager::EndRace.Raise();
    co_await WaitForSeconds(1.4f);
    EventManager::loadWinMenu.Raise();
}
