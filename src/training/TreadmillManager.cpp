/*
 * Keeps the durability of the current treadmill in step with the saved offer record, the models in
 * the scene and the wear looks. Awake loads the record and picks model and look. After that each
 * wear step lowers the durability, saves it and compares it with three thresholds taken from the
 * full durability. Crossing the last one raises the offer and renews the treadmill; a claim renews
 * it too, at the level then stored.
 */
#include "training/TreadmillManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {
constexpr int kNewLook = 0;
constexpr int kWornLook = 1;
constexpr int kBadlyWornLook = 2;
}  // namespace

// The order matters: FullDurability reads offerData and baseStaminaList, and with an empty list it
// returns 0, which the first-play renewal would then save as the durability.
void TreadmillManager::Awake() {
    Database& db = Database::Instance();
    // Points into the store's live record, so a write through it is part of the next SaveData.
    offerData = &db.GetOfferData();
    baseStaminaList = {offerData->treadmillBaseStamina1, offerData->treadmillBaseStamina2,
                       offerData->treadmillBaseStamina3, offerData->treadmillBaseStamina4};
    if (offerData->treadmillLevel < 0 || offerData->treadmillLevel > kTopLevel) {
        platform::Debug::LogWarning("TreadmillManager: OfferData.treadmillLevel is " +
                                    std::to_string(offerData->treadmillLevel) + ", outside 0..3; shown as level " +
                                    std::to_string(Level()));
    }
    const bool firstPlay = db.GetGamePlayData().isFirstPlay;
    if (firstPlay) TreadmillStartActivator();
    StartTreadmillSet();
    // The tuning may have lowered the full durability below what the save holds.
    const float full = FullDurability();
    // With a full durability of 80 and a save that holds 100, the stored value drops to 80. The
    // thresholds need no second pass, because StartTreadmillSet took them from the full durability
    // and not from the saved value.
    if (offerData->treadmillStamina > full) {
        offerData->treadmillStamina = full;
        treadmillStamina = firstPlay ? offerData->treadmillBaseStamina1 : full;
        db.SaveData();
    }
}

void TreadmillManager::OnEnable() {
    // The handler gets no level and reads the one in offerData, so a claim must store the new
    // level before it raises this event.
    Subscribe(EventManager::treadmillClaimed, &TreadmillManager::TreadmillStartActivator);
}

// Until this runs the multiplier is 0, so an earlier wear step takes nothing off.
void TreadmillManager::Start() { treadmillDownMultiplier = offerData->treadmillDecreaseFactor; }

// Restores the saved wear, where TreadmillStartActivator refills it. The thresholds have to be set
// before the look is chosen from them.
void TreadmillManager::StartTreadmillSet() {
    const int level = Level();
    HideAllModels();
    HideLooks(level);
    treadmillStamina = Database::Instance().GetGamePlayData().isFirstPlay ? offerData->treadmillBaseStamina1
                                                                          : offerData->treadmillStamina;
    SetThresholds(FullDurability());
    ShowModel(level);
    // Between the first two thresholds no look shows until the first wear step brings it in line.
    if (treadmillStamina > treadmillAbrasionValue1)
        ShowLook(level, kNewLook);
    else if (treadmillStamina > treadmillAbrasionValue3 && treadmillStamina <= treadmillAbrasionValue2)
        ShowLook(level, kWornLook);
    else if (treadmillStamina <= treadmillAbrasionValue3)
        ShowLook(level, kBadlyWornLook);
    EventManager::animatorSet.Raise();
    SelectBelt(level);
}

void TreadmillManager::TreadmillStartActivator() {
    const int level = Level();
    HideAllModels();
    HideLooks(level);
    ShowModel(level);
    offerData->treadmillStamina = FullDurability();
    Database::Instance().SaveData();
    treadmillStamina = offerData->treadmillStamina;
    SetThresholds(treadmillStamina);
    EventManager::animatorSet.Raise();
    SelectBelt(level);
    ShowLook(level, kNewLook);
}

void TreadmillManager::TreadmillStaminaDecrease(float value) {
    if (!offerData || Level() == kTopLevel) return;
    // The last step may end a little below zero, after which the value stays put: 0.01 left and a
    // step of 0.03 give -0.02.
    if (treadmillStamina > 0) treadmillStamina -= platform::Time::deltaTime() * treadmillDownMultiplier * value;
    offerData->treadmillStamina = treadmillStamina;
    Database::Instance().SaveData();

    const int level = Level();
    // Each flag lets its step run once until the offer clears them. The checks are not chained
    // with else, so one long frame can pass several thresholds and the later look wins.
    if (!downFirst && treadmillStamina <= treadmillAbrasionValue1) {
        downFirst = true;
        HideLooks(level);
        ShowLook(level, kWornLook);
    }
    if (!downSecond && treadmillStamina <= treadmillAbrasionValue2) {
        downSecond = true;
        HideLooks(level);
        ShowLook(level, kBadlyWornLook);
    }
    if (!downThird && treadmillStamina <= treadmillAbrasionValue3) {
        downThird = true;
        TreadmillPopUpActivator(level);
    }
}

void TreadmillManager::TreadmillPopUpActivator(int level) {
    // Not over the race-types panel; the flags stay set, so the offer returns with the next scene load.
    if (EventManager::racePanelActivity.Ask()) return;
    EventManager::treadmillShowed.Raise(level);
    // Read again after the event, so a level changed by a listener gets its own look and
    // durability. The bonus text below still goes by the level passed in, the one the offer was
    // raised for.
    const int current = Level();
    HideLooks(current);
    ShowLook(current, kNewLook);
    treadmillStamina = FullDurability();
    offerData->treadmillStamina = treadmillStamina;
    downFirst = downSecond = downThird = false;
    if (treadmillPopUpText) {
        float bonus = 0;
        switch (level) {
            case 0: bonus = offerData->secondTreadmillAddPercentValue; break;
            case 1: bonus = offerData->thirdTreadmillAddPercentValue; break;
            case 2: bonus = offerData->fourthTreadmillAddPercentValue; break;
            default: break;
        }
        treadmillPopUpText->text = PercentText(bonus);
    }
}

// Rounds to whole tenths of a percent, then drops a zero decimal: 0.15 gives 150 tenths and "15%",
// 0.125 gives 125 tenths and "12.5%".
std::string TreadmillManager::PercentText(float bonus) {
    // Shown to a tenth at most: 0.15f x 100 is 15.000001 in float.
    const double tenths = std::nearbyint(static_cast<double>(bonus) * 1000.0);
    char buffer[48];
    if (std::fmod(tenths, 10.0) == 0)
        std::snprintf(buffer, sizeof buffer, "%.0f%%", tenths / 10.0);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f%%", tenths / 10.0);
    return buffer;
}

// Returns the lowest active index. HideLooks before ShowLook keeps it to one look per level.
int TreadmillManager::ShownLook() const {
    const auto* parts = PartsOf(Level());
    if (!parts) return -1;
    for (std::size_t i = 0; i < parts->size(); ++i) {
        if ((*parts)[i] && (*parts)[i]->activeSelf()) return static_cast<int>(i);
    }
    return -1;
}

// Clamps on each read and leaves the record alone: a stored 7 acts as level 3 and stays 7 in the
// save.
int TreadmillManager::Level() const {
    if (!offerData) return 0;
    return std::clamp(offerData->treadmillLevel, 0, kTopLevel);
}

float TreadmillManager::FullDurability() const {
    const auto level = static_cast<std::size_t>(Level());
    return level < baseStaminaList.size() ? baseStaminaList[level] : 0.0f;
}

// The abrasion levels are fractions of the full durability: 200 with a level of 0.5 gives a
// threshold of 100. Needs offerData, so Awake must have run.
void TreadmillManager::SetThresholds(float full) {
    treadmillAbrasionValue1 = full * offerData->treadmillAbrasionLevel1;
    treadmillAbrasionValue2 = full * offerData->treadmillAbrasionLevel2;
    treadmillAbrasionValue3 = full * offerData->treadmillAbrasionLevel3;
}

std::vector<platform::GameObject*>* TreadmillManager::PartsOf(int level) {
    switch (level) {
        case 0: return &firstTreadmillParts;
        case 1: return &secondTreadmillParts;
        case 2: return &thirdTreadmillParts;
        case 3: return &fourthTreadmillParts;
        default: return nullptr;
    }
}

const std::vector<platform::GameObject*>* TreadmillManager::PartsOf(int level) const {
    // Casting const away is harmless here, as the other overload just returns an address; the
    // switch then exists once.
    return const_cast<TreadmillManager*>(this)->PartsOf(level);
}

void TreadmillManager::HideAllModels() {
    for (platform::GameObject* model : treadmills) {
        if (model) model->SetActive(false);
    }
}

void TreadmillManager::HideLooks(int level) {
    if (auto* parts = PartsOf(level)) {
        for (platform::GameObject* look : *parts) {
            if (look) look->SetActive(false);
        }
    }
}

void TreadmillManager::ShowLook(int level, int look) {
    auto* parts = PartsOf(level);
    if (!parts || look < 0 || static_cast<std::size_t>(look) >= parts->size()) return;
    if (platform::GameObject* o = (*parts)[static_cast<std::size_t>(look)]) o->SetActive(true);
}

void TreadmillManager::ShowModel(int level) {
    if (level >= 0 && static_cast<std::size_t>(level) < treadmills.size() && treadmills[static_cast<std::size_t>(level)]) {
        treadmills[static_cast<std::size_t>(level)]->SetActive(true);
    }
}

// A level without an entry in the list leaves the previous belt selected.
void TreadmillManager::SelectBelt(int level) {
    if (level >= 0 && static_cast<std::size_t>(level) < treadmillPlaneList.size())
        treadmillPlane = treadmillPlaneList[static_cast<std::size_t>(level)];
}
