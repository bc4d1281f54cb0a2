// The race start and the three skill timers: each owned skill switches itself on when its cooldown has
// run out, stays on for its use time, and from its third cycle on waits twice as long.
#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "race/Race_UIManager.h"

using namespace platform;

void Race_UIManager::StartRace() {
    if (waitPanel) waitPanel->SetActive(false);
    if (racePanel) racePanel->SetActive(true);
    if (staminaSlider) staminaSlider->gameObject().SetActive(true);
    isRaceStarted = true;
    // Without an owned skill the character record isn't read and SkillsReady is never scheduled
    // from here.
    if (!isHaveFirstSkill && !isHaveSecondSkill && !isHaveThirdSkill) return;
    const TeamData& team = Database::Instance().GetTeamData();
    // The checked `at` throws if the selected index is outside the character list.
    const SkillData& skill = team.characters.at(static_cast<std::size_t>(team.selectedCharacterIndex)).skill;
    SkillCooldown = skill.skillActivityInterval;
    SkillCooldownTwo = skill.skillBlockActivityInterval;
    SkillCooldownThree = skill.skillStaminaActivityInterval;
    Invoke(&Race_UIManager::SkillsReady, 1);
}

void Race_UIManager::SkillsReady() {
    const TeamData& team = Database::Instance().GetTeamData();
    const SkillData& skill = team.characters.at(static_cast<std::size_t>(team.selectedCharacterIndex)).skill;
    // Relies on StartRace having stored the three cooldowns a second earlier.
    skillCountdown = SkillCooldown;
    skillCountdownTwo = SkillCooldownTwo;
    skillCountdownThree = SkillCooldownThree;
    // Despite its name, skillStartDelay is how long the skill stays on: TickSkill reloads the
    // remaining use time from it.
    skillUsedTime = skill.skillStartDelay;
    skillUsedTimeTwo = skill.skillBlockStartDelay;
    skillUsedTimeThree = skill.skillStaminaStartDelay;
    skillUsedCrrntTime = skillUsedTime;
    skillUsedCrrntTimeTwo = skillUsedTimeTwo;
    skillUsedCrrntTimeThree = skillUsedTimeThree;
    if (skillPanelOne) skillPanelOne->SetActive(isHaveFirstSkill);
    if (skillPanelTwo) skillPanelTwo->SetActive(isHaveSecondSkill);
    if (skillPanelThree) skillPanelThree->SetActive(isHaveThirdSkill);
}

// Works on references, so one routine advances the state of whichever skill is passed in. With a
// cooldown of 10 and a use time of 5, the skill waits 10, runs 5, waits 10, runs 5, and from then
// on waits 20 before each use.
bool Race_UIManager::TickSkill(const SkillTimer& s, float dt) {
    if (s.used) {
        s.useLeft -= dt;
        if (s.useLeft <= 0) {
            s.uses += 1;
            s.countdown = s.uses >= 2 ? 2 * s.cooldown : s.cooldown;
            s.used = false;
            s.event.Raise(false);
            if (s.animator) s.animator->SetBool("BoostUsing", false);
        }
        return false;
    }
    s.countdown -= dt;
    // The divisor repeats the doubling applied when the use ended, so the fill starts near 1 after
    // a long wait too: 20 / 20, not 20 / 10.
    if (s.fill) s.fill->fillAmount = s.countdown / (s.cooldown * (s.uses >= 2 ? 2.0f : 1.0f));
    if (s.countdown > 0) return false;
    // The countdown usually overshoots below zero, so the fill is set to exactly empty.
    if (s.fill) s.fill->fillAmount = 0;
    s.used = true;
    s.useLeft = s.useTime;
    s.event.Raise(true);
    if (s.animator) s.animator->SetBool("BoostUsing", true);
    // The end of the use normally overwrites this; it counts if the used flag is cleared from
    // outside through SkillActivenessOne, Two or Three.
    s.countdown = s.cooldown;
    return true;
}

void Race_UIManager::SkillUpdate() {
    // The values are matched to SkillTimer's fields by position, and swapping two of the floats
    // would still compile. `index` serves as the count of finished uses.
    TickSkill({isSkilUsedOne, SkillCooldown, skillCountdown, skillUsedTime, skillUsedCrrntTime, index,
               SkillFilledImage, skillAnimator, EventManager::SkillACtiveness},
              Time::deltaTime());
}

void Race_UIManager::SkillUpdateTwo() {
    TickSkill({isSkilUsedTwo, SkillCooldownTwo, skillCountdownTwo, skillUsedTimeTwo, skillUsedCrrntTimeTwo, indexTwo,
               SkillFilledImageTwo, skillAnimatorTwo, EventManager::SkillACtivenessTwo},
              Time::deltaTime());
}

void Race_UIManager::SkillUpdateThree() {
    const bool started = TickSkill({isSkilUsedThree, SkillCooldownThree, skillCountdownThree, skillUsedTimeThree,
                                    skillUsedCrrntTimeThree, indexThree, SkillFilledImageThree, skillAnimatorThree,
                                    EventManager::SkillACtivenessThree},
                                   Time::deltaTime());
    // TickSkill returns true in the switch-on frame alone, so the bar is punched once per use.
    if (started && staminaSlider) Tween::PunchScale(staminaSlider->transform(), {0.1f, 0.3f, 0.1f}, 1, 10, 1).SetLink(this);
}
