// Team level, the race-types panel (free, paid, rewarded race), the championship tracks, the race-number
// map and the unlocking of the main buttons.
#include <algorithm>
#include <string>

#include "core/Database.h"
#include "core/EventManager.h"
#include "core/ExtensionMethods.h"
#include "core/NumberFormats.h"
#include "lobby/UIManager.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/WidgetOps.h"
#include "services/RewardedButton.h"
#include "services/VestrelManager.h"

using namespace platform;

namespace {

// Runs the lobby's race choice, from team level through prices and gates to the event that starts
// a race. TeamLevelUpdate stores the summed level in the shared values, and RaceRequirementUpdate
// and OpenPaidRace test that stored number, so it has to be refreshed first. The three race
// openers share isPressed, which lets one pick through. Opening and closing the panel share one
// tween id, so either can cut the other short. The championship tracks draw the saved stage index,
// while CheckProgress and RaceButtonCountdown decide when the main buttons appear and save the
// result.
constexpr const char* kRacePanelTween = "UIManager.racePanel";
constexpr int kStages = 5;  // championship stages; the fifth is the final

// Gives null both for a missing widget and for one without a parent; InsertScale and Pulse accept
// that null, so callers pass the result on unchecked.
Transform* ParentOf(Component* widget) { return widget ? widget->transform().parent() : nullptr; }

// Scales that are part of the panel sequence; a missing widget adds nothing.
void InsertScale(SequenceHandle& sequence, float at, Transform* t, float scale, float duration) {
    if (t) sequence.Insert(at, Tween::Scale(*t, scale, duration));
}
Transform* TransformOf(GameObject* o) { return o ? &o->transform : nullptr; }

// A stage index from the save, kept inside the track (a damaged save can hold anything).
int StageIndex(int outlines) {
    int s = Database::Instance().GetOfferData().championshipStateIndex;
    // The inner max keeps the upper bound at 1 or more, because std::clamp needs low <= high. With
    // five outlines a saved 7 becomes 5 and a 0 becomes 1; with no outlines the result is still 1,
    // so callers must test for an empty list before they index with s - 1. The saved value itself
    // is not corrected.
    int clamped = std::clamp(s, 1, std::max(1, std::min(kStages, outlines)));
    if (clamped != s) Debug::LogWarning("UIManager: championshipStateIndex " + std::to_string(s) + " is outside 1 to 5");
    return clamped;
}

void Pulse(Transform* t) {
    if (!t) return;
    Tween::Scale(*t, Vector3{0.03f, 0.03f, 0.03f}, 1.0f).SetRelative().SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
}

}  // namespace

// --- Team level and requirements ---

void UIManager::TeamLevelUpdate() {
    // Outside the lobby scene nothing is recomputed, so values.teamLevel keeps its last result
    // there.
    if (!lobbyPanel.isLobbyScene) return;
    Database& db = Database::Instance();
    const TeamData& team = db.GetTeamData();
    ValuesData& values = db.GetValuesData();
    int teamLevel = 0;
    // Locked runners add nothing: unlocked runners at levels 4 and 3 beside a locked one at level
    // 1 give a team level of 7.
    for (const CharacterData& c : team.characters)
        if (c.isUnlocked) teamLevel += c.characterLevel;
    values.teamLevel = teamLevel;
    SetText(teamRank, NumberFormats::Level(teamLevel));
    // The team level is already stored and shown by now; without a selected runner only the
    // experience bar and the two level labels keep their old content.
    CharacterData* runner = RunnerAt(team.selectedCharacterIndex);
    if (!runner) return;
    // A limit of zero or less shows an empty bar instead of dividing by it, and the clamp holds
    // experience beyond the limit at a full bar.
    SetFill(incrementals.levelProgressImage,
                   values.expLimit > 0 ? Clamp01(runner->characterExp / values.expLimit) : 0);
    SetText(incrementals.currentLevelText, NumberFormats::Level(runner->characterLevel));
    SetText(incrementals.nextLevelText, NumberFormats::Level(runner->characterLevel + 1));
}

// Fills the three race cards from the stored team level and balance. It changes only widgets, so
// it can be run again whenever either number has moved.
void UIManager::RaceRequirementUpdate() {
    Database& db = Database::Instance();
    const ValuesData& values = db.GetValuesData();
    const RaceRequirementData& requirements = db.GetRaceRequirementData();
    const GameplayData& gameplay = db.GetGamePlayData();
    RaceRequierments& r = raceRequierments;

    // The free race has no gate, so its requirement text and lock are switched off without a test.
    SetActive(r.freeRaceRequireText, false);
    SetActive(r.freeUnlock, false);
    SetText(r.freeRaceExpRewardText, FloatText(values.expOne));
    SetText(r.freeRaceRewardText, NumberFormats::F0(static_cast<float>(ExtensionMethods::GetRacePrize(1))));

    const int paidPrize = ExtensionMethods::GetPaidRacePrize(1);
    // The price is derived from the prize: a prize of 300 with a factor of 2 costs 150.
    // OpenPaidRace repeats this formula, so both must change together or the card would show a
    // price other than the one charged.
    const float paidPrice = static_cast<float>(paidPrize) / offerData->paidRaceCostFactor;
    SetText(r.paidRaceRequireText, "UNLOCK AT TEAM LEVEL " + std::to_string(requirements.teamRankRaceRequireLevel));
    SetText(r.paidRaceCostText, NumberFormats::F0(paidPrice));
    SetText(r.paidRaceRewardText, std::to_string(paidPrize));
    SetText(r.paidRaceExpRewardText, FloatText(requirements.expOnePaid));
    // Two gates in order: below the required level the lock covers the card and the button is off;
    // at the level the lock goes, and the button then depends on money alone.
    if (values.teamLevel < requirements.teamRankRaceRequireLevel) {
        SetActive(r.paidUnlock, true);
        SetInteractable(r.openPaidButton, false);
    } else {
        SetActive(r.paidUnlock, false);
        // An exact balance is enough, which matches the strict less-than test in OpenPaidRace.
        SetInteractable(r.openPaidButton, gameplay.money >= paidPrice);
    }

    SetText(r.rwRaceRequireText, "UNLOCK AT TEAM LEVEL " + std::to_string(requirements.rewardedRaceRequireLevel));
    SetText(r.rewardedRaceCostText, "FREE");
    SetText(r.rewardedRaceRewardText, std::to_string(ExtensionMethods::GetRwRacePrize(1)));
    SetText(r.rewardedRaceExpRewardText, FloatText(requirements.expOneRw));
    // Only the level counts here, since this race costs no money.
    const bool rewardedOpen = values.teamLevel >= requirements.rewardedRaceRequireLevel;
    SetActive(r.rewardedUnlock, !rewardedOpen);
    SetInteractable(r.openRwButton, rewardedOpen);
}

bool UIManager::RacePanelActive() { return IsRacePanelActive; }

// --- The race-types panel ---

void UIManager::OpenRaceTypesPanel() {
    VestrelManager::instance->RaceButtonClicked();
    Database& db = Database::Instance();
    if (!tempData->isFirstRaceButton) {
        // The very first press skips the panel: a new player goes straight into a free race.
        tempData->isFirstRaceButton = true;
        // The flag is stored before the race is opened, so the shortcut is not taken again after
        // the scene changes.
        db.SetTempData(*tempData);
        db.SaveData();
        SetActive(firstRaceBlocker, true);
        OpenFreeRace();
        return;
    }
    RaceRequierments& r = raceRequierments;
    SetActive(uiPanels.settingsPanel, false);
    ClickFeedback();
    SetActive(r.racePanel, true);
    IsRacePanelActive = true;
    EventManager::racePanelOpened.Raise();
    // Opening the panel counts as a tutorial step only until the first free race has been picked;
    // OpenFreeRace sets this flag and moves the counter itself.
    if (!tutorialData->trainingTutorialSecond) {
        tutorialData->tutorialCounter += 1;
        TutorialController();
    }

    // A closing sequence may still be running on the same transforms. It has to go first, or both
    // would drive the same scales.
    Tween::Kill(kRacePanelTween);
    SequenceHandle sequence = Tween::Sequence();
    if (r.racePanel) sequence.Append(Tween::Scale(r.racePanel->transform, 1.0f, 0.5f));
    else sequence.AppendInterval(0.5f);
    // Inserted steps use absolute times: the panel grows from 0 to 0.5 s, the free, paid and
    // rewarded buttons start at 0.5, 0.75 and 1.0 s, and the close button and both labels follow
    // at 1.5 s.
    const float opened = 0.5f;
    InsertScale(sequence, opened, TransformOf(r.freeRaceButton), 0.7f, 0.25f);
    InsertScale(sequence, opened + 0.25f, TransformOf(r.paidRaceButton), 0.7f, 0.25f);
    InsertScale(sequence, opened + 0.5f, TransformOf(r.rewardedRaceButton), 0.7f, 0.25f);
    InsertScale(sequence, opened + 1.0f, TransformOf(r.closeButton), 1.0f, 0.2f);
    InsertScale(sequence, opened + 1.0f, ParentOf(r.teamRankText), 1.0f, 0.2f);
    InsertScale(sequence, opened + 1.0f, ParentOf(r.moneyText), 1.0f, 0.2f);
    sequence.SetId(kRacePanelTween);

    SetText(r.teamRankText, NumberFormats::Level(db.GetValuesData().teamLevel));
    SetText(r.moneyText, NumberFormats::F0(db.GetGamePlayData().money));
    // Prices, locks and button states are set in the same call that starts the animation, so the
    // cards grow with current content.
    RaceRequirementUpdate();
}

void UIManager::CloseRaceTypesPanel() {
    RaceRequierments& r = raceRequierments;
    // The panel counts as closed from the press on, not from the end of the animation.
    IsRacePanelActive = false;
    EventManager::racePanelClosed.Raise();
    ClickFeedback();

    Tween::Kill(kRacePanelTween);
    SequenceHandle sequence = Tween::Sequence();
    if (r.closeButton) sequence.Append(Tween::Scale(r.closeButton->transform, 0.0f, 0.2f));
    else sequence.AppendInterval(0.2f);
    // The cards and the panel shrink from 0.2 s and the two label parents from 1.2 s, so with the
    // labels present the sequence lasts 1.4 s.
    const float closed = 0.2f;
    InsertScale(sequence, closed, TransformOf(r.rewardedRaceButton), 0.0f, 0.25f);
    InsertScale(sequence, closed, TransformOf(r.paidRaceButton), 0.0f, 0.25f);
    InsertScale(sequence, closed, TransformOf(r.freeRaceButton), 0.0f, 0.25f);
    InsertScale(sequence, closed, TransformOf(r.racePanel), 0.0f, 0.2f);
    InsertScale(sequence, closed + 1.0f, ParentOf(r.teamRankText), 0.0f, 0.2f);
    InsertScale(sequence, closed + 1.0f, ParentOf(r.moneyText), 0.0f, 0.2f);
    sequence.SetLink(this).SetId(kRacePanelTween);
    // The settings panel, hidden on opening, returns only when the sequence completes. The
    // callback holds a raw pointer to it, hence the link that ties the sequence to that object.
    if (GameObject* settings = uiPanels.settingsPanel)
        sequence.SetLink(settings).OnComplete([settings] { settings->SetActive(true); });
}

// A race pick leaves the screen; until the scene changes, a second pick is ignored so that nothing is paid
// twice for one race.
void UIManager::OpenFreeRace() {
    if (isPressed) return;
    isPressed = true;
    VestrelManager::instance->FreeRaceButtonClicked();
    ClickFeedback();
    EventManager::loadRaceMenu.Raise();
    // Setting the flag along with the counter makes this step count once; later free races leave
    // the tutorial alone.
    if (!tutorialData->trainingTutorialSecond) {
        tutorialData->trainingTutorialSecond = true;
        tutorialData->tutorialCounter += 1;
        TutorialController();
    }
}

void UIManager::OpenPaidRace() {
    if (isPressed) return;
    Database& db = Database::Instance();
    GameplayData& gameplay = db.GetGamePlayData();
    const int prize = ExtensionMethods::GetPaidRacePrize(1);
    // Level and money are tested before isPressed is set, so a refused press leaves the other
    // races open to choose.
    if (db.GetValuesData().teamLevel < db.GetRaceRequirementData().teamRankRaceRequireLevel) return;
    const float price = static_cast<float>(prize) / offerData->paidRaceCostFactor;
    if (gameplay.money < price) {
        SetInteractable(raceRequierments.openPaidButton, false);
        return;
    }
    isPressed = true;
    VestrelManager::instance->PaidRaceButtonClicked();
    // Reported before the subtraction, because the call needs the old balance as well as the new
    // one: 200 with a price of 150 is reported as 200 to 50.
    VestrelManager::ReportMoneyMovement(gameplay.money, gameplay.money - price, kPaidRaceSource);
    gameplay.money -= price;
    SetText(raceRequierments.moneyText, NumberFormats::F0(gameplay.money));
    db.SetGamePlayData(gameplay);
    // The payment is saved before the load event, so the scene change cannot start with the old
    // balance still in the save.
    db.SaveData();
    ClickFeedback();
    EventManager::loadPaidRace.Raise();
}

void UIManager::OpenRewardedRace() {
    if (isPressed) return;
    // isPressed is set only in the finished callback. A press that never gets that far blocks no
    // other race, and one that finishes after another race was picked is dropped.
    RewardedButton::Press(this, buttonClicked,
                          {.pressed = [] { VestrelManager::instance->RaceRWClicked(); },
                           .accepted = [this] { ClickFeedback(); },
                           .finished =
                               [this] {
                                   if (isPressed) return;  // the screen is already on its way elsewhere
                                   isPressed = true;
                                   VestrelManager::instance->RaceRWClickedSuccess();
                                   ClickFeedback();
                                   EventManager::loadRewardedRace.Raise();
                               }});
}

// --- Championship tracks and the race-number map ---

void UIManager::CheckArPanel() {
    if (arLobby) return;
    std::vector<Image*>& outlines = arPanel.outlines;
    const int s = StageIndex(static_cast<int>(outlines.size()));
    if (arPanel.barSlider) arPanel.barSlider->SetValue(static_cast<float>(s));
    if (outlines.empty()) return;
    // The current stage is first painted green with the passed ones and recoloured below. For s =
    // 3, indexes 0 to 2 turn green, 3 and 4 are hidden, then index 2 turns purple.
    for (int i = 0; i < static_cast<int>(outlines.size()); ++i) {
        Image* stage = outlines[static_cast<std::size_t>(i)];
        if (!stage) continue;
        if (i < s) stage->sprite = arPanel.greenCircle;
        else SetActive(stage, false);
    }
    Image* current = outlines[static_cast<std::size_t>(s - 1)];
    SetActive(current, true);
    SetSprite(current, arPanel.purpleCircle);
    // On the final the parent pulses rather than the outline, and only if the track really has a
    // fifth entry.
    if (s == kStages && outlines.size() >= kStages && outlines[kStages - 1])
        Pulse(outlines[kStages - 1]->transform().parent());
}

// Uses the colours the other way round from CheckArPanel: passed stages are purple and the current
// one green. Stages still ahead are left as they are.
void UIManager::CheckRaceArPanel() {
    if (arLobby) return;
    std::vector<Image*>& outlines = raceArPanel.outlines;
    const int s = StageIndex(static_cast<int>(outlines.size()));
    if (raceArPanel.barSlider) raceArPanel.barSlider->SetValue(static_cast<float>(s));
    if (outlines.empty()) return;
    for (int i = 0; i < s && i < static_cast<int>(outlines.size()); ++i) {
        if (i == kStages - 1) continue;  // the final keeps its own picture
        SetSprite(outlines[static_cast<std::size_t>(i)], raceArPanel.purpleCircle);
    }
    Image* current = outlines[static_cast<std::size_t>(s - 1)];
    if (s != kStages) SetSprite(current, raceArPanel.greenCircle);
    if (!current) return;
    Transform& t = current->transform();
    // Enlarge first, then pulse: the pulse is relative, so a scale of 1 becomes 1.25 and swings up
    // to 1.28.
    t.localScale = t.localScale * 1.25f;
    Pulse(&t);
}

void UIManager::CheckSliderMap() {
    // The member hides the enum of the same name, so the enum needs the leading colons.
    if (sceneTypes != ::sceneTypes::Training) return;
    const int counter = Database::Instance().GetGamePlayData().raceCounter;
    // Integer division finds the block of five that holds the counter: 0 to 4 start at 1, 5 to 9
    // start at 6. For 7, (12 / 5) * 5 - 4 = 6.
    const int blockStart = ((counter + 5) / 5) * 5 - 4;
    for (std::size_t i = 0; i < sliderMaps.size(); ++i)
        SetText(sliderMaps[i], std::to_string(blockStart + static_cast<int>(i)));
    const int s = Database::Instance().GetOfferData().championshipStateIndex;
    // Stages before the current one swap their number for a picture; s = 3 changes indexes 0 and
    // 1. The index is used unclamped here, so both lists are checked on each step.
    for (int i = 0; i < s - 1; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (index < sliderMaps.size()) SetActive(sliderMaps[index], false);
        if (index < sliderMapImages.size() && sliderMapImages[index]) {
            sliderMapImages[index]->SetEnabled(true);
            SetActive(sliderMapImages[index], true);
        }
    }
}

// --- Unlocking the main buttons ---

void UIManager::CheckProgress() {
    if (!checkTrainingMenu) return;
    Database& db = Database::Instance();
    const GameplayData& gameplay = db.GetGamePlayData();
    TempData& temp = *tempData;
    // The skill and lobby flags are only switched on here, so a button once earned stays unlocked.
    // The race flag below is worked out afresh from the remaining wait.
    if (gameplay.totalRaceCounter >= temp.skillButtonActivateRaceCount) temp.skillButtonActivity = true;
    if (gameplay.totalRaceCounter >= temp.lobbyButtonActivateRaceCount) temp.lobbyButtonActivity = true;
    temp.raceButtonActivity = temp.tempRaceButtonActivateDuration <= 0;
    isRaceShowable = !temp.raceButtonActivity;

    // An unlocked button restarts from scale zero, overshoots to 1.5 and settles at 1.0 after half
    // a second. This replays on each call, including the one made when the skill shop closes.
    auto popIn = [](GameObject* button, bool unlocked) {
        if (!button) return;
        if (!unlocked) {
            button->SetActive(false);
            return;
        }
        Transform& t = button->transform;
        t.localScale = Vector3{0, 0, 0};
        button->SetActive(true);
        Tween::Sequence().Append(Tween::Scale(t, 1.5f, 0.25f)).Append(Tween::Scale(t, 1.0f, 0.25f));
    };
    popIn(raceButtonObj, temp.raceButtonActivity);
    // The shine points to the race button only until its first press.
    if (temp.raceButtonActivity && !temp.isFirstRaceButton) PlayState(raceButAnimator, "RaceButShine");
    popIn(skillButtonObj, temp.skillButtonActivity);
    popIn(lobbyButton, temp.lobbyButtonActivity);
    db.SetTempData(temp);
    db.SaveData();
}

void UIManager::RaceButtonCountdown() {
    TempData& temp = *tempData;
    // Zero still belongs to this branch. With 0.01 s left and a frame of 0.02 s the value falls to
    // -0.01, and the next call finishes the wait. Once finished, the stored 0 leads back here,
    // where onceRaceTime stops further counting. An open pop-up pauses the wait.
    if (temp.tempRaceButtonActivateDuration >= 0) {
        if (!onceRaceTime && !popUpOpen) temp.tempRaceButtonActivateDuration -= Time::deltaTime();
        return;
    }
    if (onceRaceTime) return;
    onceRaceTime = true;
    isRaceShowable = false;
    temp.tempRaceButtonActivateDuration = 0;
    Database& db = Database::Instance();
    db.SetTempData(temp);
    // Saved here as well, because CheckProgress returns without saving when checkTrainingMenu is
    // off.
    db.SaveData();
    CheckProgress();
}
