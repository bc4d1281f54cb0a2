/*
 * Runs the race screen: panels, texts, hints and the skill timers. Start loads the selected
 * runner's skills and the tap mechanic from the database; Update then does nothing until
 * isRaceStarted is set and stops again after RaceEndTrigger. Bus events drive the display, and
 * other objects also use the bus to ask for a slider, flag or name. The stamina refill goes out as
 * a skill event, the same way as the skill itself, so the listeners need no separate path for it.
 */
#include "race/Race_UIManager.h"

#include <string>

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "race/OpponentNames.h"
#include "services/RewardedButton.h"

using namespace platform;

namespace {
// Accepts null, so a panel that is not assigned is skipped.
void Show(GameObject* o, bool value) {
    if (o) o->SetActive(value);
}
}  // namespace

// The begin and end come from two calls, so OpponentNames() must return the same container both
// times.
Race_UIManager::Race_UIManager() : aiNames(race::OpponentNames().begin(), race::OpponentNames().end()) {
}

void Race_UIManager::OnEnable() {
    Subscribe(EventManager::StartRace, &Race_UIManager::StartRace);
    Subscribe(EventManager::SkillACtiveness, &Race_UIManager::SkillActivenessOne);
    Subscribe(EventManager::SkillACtivenessTwo, &Race_UIManager::SkillActivenessTwo);
    Subscribe(EventManager::SkillACtivenessThree, &Race_UIManager::SkillActivenessThree);
    Subscribe(EventManager::EndTrigger, &Race_UIManager::RaceEndTrigger);
    Subscribe(EventManager::ReadyPodium, &Race_UIManager::ReadyPodium);
    Subscribe(EventManager::SetPrizeText, &Race_UIManager::SetPrizeText);
    Subscribe(EventManager::setLocation, &Race_UIManager::SetLocation);
    Subscribe(EventManager::raceWarning, &Race_UIManager::Warning);
    Subscribe(EventManager::closeWarning, &Race_UIManager::WarningClose);
    Subscribe(EventManager::showEnergyDrink, &Race_UIManager::ShowEnergyDrink);
    Subscribe(EventManager::colorDO, &Race_UIManager::ColorDo);
    Subscribe(EventManager::getRaceUIManager, &Race_UIManager::ReturnThis);
    // RaceManager::StartEvent asks this handler and the next two while it sets up the runners, so
    // they must be subscribed before the joining panel closes.
    Subscribe(EventManager::getMySlider, &Race_UIManager::GetSlider);
    Subscribe(EventManager::getFlagSprite, &Race_UIManager::GetFlagSprite);
    Subscribe(EventManager::getAIString, &Race_UIManager::GetAIString);
    Subscribe(EventManager::getStaminaSlider, &Race_UIManager::GetStaminaSlider);
}

void Race_UIManager::Start() {
    Database& db = Database::Instance();
    tapMechanic = db.GetOfferData().raceMechanicType;
    // 1 selects the tap-tap texts and 0 the tap-and-hold ones; another value leaves both pointers
    // as they were.
    if (tapMechanic == 1) {
        releaseText = tapTapRelease;
        tutorialPanel = tapTapTutorial;
    } else if (tapMechanic == 0) {
        releaseText = tapHoldRelease;
        tutorialPanel = tapHoldTutorial;
    }
    const TeamData& team = db.GetTeamData();
    // at() throws if the selected index is outside the team.
    const SkillData& skill = team.characters.at(static_cast<std::size_t>(team.selectedCharacterIndex)).skill;
    isHaveFirstSkill = skill.isSpeedSkillSelected;
    isHaveSecondSkill = skill.isBlockSkillSelected;
    isHaveThirdSkill = skill.isStaminaSkillSelected;
    tutorialData = &db.GetTutorialData();
    GameplayData& gameplay = db.GetGamePlayData();
    // The flag is saved before the panel appears, so the tutorial is scheduled for one race only,
    // even if that race is left within the five seconds.
    if (!gameplay.isRaceTutorial) {
        gameplay.isRaceTutorial = true;
        db.SaveData();
        Invoke(&Race_UIManager::ShowTutorial, 5);
        tutorialOpen = true;
    }
    JoiningPanel();
    db.SaveData();
}

void Race_UIManager::ShowTutorial() { Show(tutorialPanel, true); }

void Race_UIManager::Update() {
    if (!isRaceStarted || isRaceEnd) return;
    if (isHaveFirstSkill) SkillUpdate();
    if (isHaveSecondSkill) SkillUpdateTwo();
    if (isHaveThirdSkill) SkillUpdateThree();
    if (tutorialOpen) {
        if (Input::GetMouseButtonDown(0)) Show(tutorialPanel, false);
        // A button already held when the race starts gives no new press event, so holding it
        // closes the panel too. isFalse limits this to one time.
        if (Input::GetMouseButton(0) && !isFalse) {
            isFalse = true;
            Show(tutorialPanel, false);
        }
    }
    if (releaseTutorialTimer > 0) {
        releaseTutorialTimer -= Time::deltaTime();
        // releaseShow makes sure the hint is hidden once for each time Warning shows it.
        if (releaseTutorialTimer < 0 && releaseShow) {
            releaseShow = false;
            Show(releaseText, false);
        }
    }
}

void Race_UIManager::RaceEndTrigger() {
    // Either flag is enough to stop Update, so the skill timers stand still from here on.
    isRaceEnd = true;
    isRaceStarted = false;
    Show(racePanel, false);
}

void Race_UIManager::ReadyPodium() {
    Show(racePanel, false);
    Show(podiumPanel, true);
}

void Race_UIManager::SetPrizeText(int value) {
    if (prizeText) prizeText->text = std::to_string(value);
}

void Race_UIManager::SetLocation(int value) {
    if (locationText) locationText->text = std::to_string(value);
}

void Race_UIManager::Warning(bool value) {
    // The hint appears once per saved game, at the first stamina warning, and stays for three
    // seconds. tutorialData is null until Start has run, so an earlier warning skips the hint but
    // still blinks.
    if (!releaseTutorailShow && tutorialData && !tutorialData->staminaRaceReleaseTutorial) {
        releaseTutorailShow = true;
        Show(releaseText, true);
        releaseShow = true;
        releaseTutorialTimer = 3;
        tutorialData->staminaRaceReleaseTutorial = true;
        Database::Instance().SaveData();
    }
    if (!warningImg) return;
    // Each finished fade calls Warning with the opposite value, so the image blinks, half a second
    // in and half a second out, until WarningClose kills the tween by its id.
    Tween::Fade(*warningImg, value ? 1.0f : 0.0f, 0.5f)
        .SetId(kWarningTweenId)
        .SetLink(this)
        .OnComplete([this, value] { Warning(!value); });
}

void Race_UIManager::WarningClose() {
    Tween::Kill(kWarningTweenId);
    // This last fade has no completion callback, so the blinking does not start again.
    if (warningImg) Tween::Fade(*warningImg, 0.0f, 0.5f).SetLink(this);
}

// No code shows or hides the energy-drink button: it stays on the race panel.
void Race_UIManager::ShowEnergyDrink(bool) {}

void Race_UIManager::ColorDo(Color colour, float seconds) {
    if (sliderFillImage) Tween::Color(*sliderFillImage, colour, seconds).SetLink(this);
}

// An index outside the list gives null; the two lookups below give an empty sprite and an empty
// string in that case.
Slider* Race_UIManager::GetSlider(int i) {
    return i >= 0 && i < static_cast<int>(sliders.size()) ? sliders[static_cast<std::size_t>(i)] : nullptr;
}

Sprite Race_UIManager::GetFlagSprite(int i) {
    return i >= 0 && i < static_cast<int>(flagList.size()) ? flagList[static_cast<std::size_t>(i)] : Sprite{};
}

std::string Race_UIManager::GetAIString(int i) {
    return i >= 0 && i < static_cast<int>(nameList.size()) ? nameList[static_cast<std::size_t>(i)] : std::string();
}

void Race_UIManager::UseEnergyDrink() {
    RewardedButton::Press(this, buttonClicked,
                          {.accepted = [] { EventManager::invokeHaptic.Raise(vibrationTypes::Selection); },
                           .finished = [this] { StartCoroutine(EnergyDrinkRefill()); }});
}

Routine Race_UIManager::EnergyDrinkRefill() {
    // Lifts a short countdown and leaves a longer one alone: 0.5 becomes 2, 5 stays 5. It is set
    // before the event goes out, so the handlers already see the new value.
    if (skillCountdownThree < 2) skillCountdownThree = 2;
    // Turns the stamina skill on for one second through the bus, which reaches this class's own
    // SkillActivenessThree as well as the particle effects.
    EventManager::SkillACtivenessThree.Raise(true);
    co_await WaitForSeconds(1);
    EventManager::SkillACtivenessThree.Raise(false);
    // Cleared last, so the flag given to RewardedButton::Press is not reset here while the refill
    // is still running.
    buttonClicked = false;
}

void Race_UIManager::BackToMenu() {
    EventManager::invokeHaptic.Raise(vibrationTypes::Selection);
    // A photo finish's slow motion and silence end only when the player's runner crosses the line; a race
    // left before that must not take them to the next screen, nor wait twenty seconds to leave.
    platform::Time::SetTimeScale(1);
    platform::AudioListener::SetVolume(1);
    // Raised last, so its handlers already run at normal speed and volume.
    EventManager::backToMainMenu.Raise();
}
