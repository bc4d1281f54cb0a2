// The writer that keeps the document and writes only the changed fields into it writes what a full write
// writes, however the records change in place between saves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <type_traits>

#include "core/SaveJson.h"

namespace {

// Overwrites every byte of a plain record that no field owns, keeping every field's value.
template <class R>
void ScrambleBytesBetweenFields(R& record) {
    const R keep = record;
    std::memset(static_cast<void*>(&record), 0xA5, sizeof(R));
    char* const base = reinterpret_cast<char*>(&record);
    R::VisitFields(record, [&](const auto&, auto& field) {
        const auto offset = reinterpret_cast<char*>(&field) - base;
        std::memcpy(static_cast<void*>(&field), reinterpret_cast<const char*>(&keep) + offset, sizeof(field));
    });
}

// Every number to one of another size, so its text changes length; every bool flipped.
template <class R>
void ChangeEveryField(R& record) {
    R::VisitFields(record, [](const auto&, auto& field) {
        using F = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<F, bool>) {
            field = !field;
        } else if constexpr (std::is_same_v<F, float>) {
            field = std::fabs(field) > 1000 ? field / 100 : field * 10 + 0.5f;
        } else if constexpr (std::is_same_v<F, std::int32_t>) {
            field = field > 1000 || field < -1000 ? field / 100 : field * 10 + 5;
        }
    });
}

TEST(SaveWriter, EveryInPlaceChangeReachesTheNextSave) {
    // Changes a cache could miss: a float's sign of zero and NaN (equal or unequal by ==), a nested
    // record in a list, a list's length, a string's bytes, a change undone before the next save; and
    // texts that grow or shrink, alone or with other fields and records in the same save, which move every
    // later field of the document.
    struct Case {
        const char* what;
        std::function<void(Data&)> change;
    };
    const Case cases[] = {
        {"zero becomes negative zero", [](Data& d) { d.gameplayData.money = -0.0f; }},
        {"negative zero back to zero", [](Data& d) { d.gameplayData.money = 0.0f; }},
        {"a float to NaN", [](Data& d) { d.valuesData.trainingStamina = std::numeric_limits<float>::quiet_NaN(); }},
        {"NaN stays NaN", [](Data&) {}},
        {"NaN to a number", [](Data& d) { d.valuesData.trainingStamina = 99.5f; }},
        {"a bool", [](Data& d) { d.gameSettingsData.noSound = !d.gameSettingsData.noSound; }},
        {"a runner's nested stat", [](Data& d) { d.teamData.characters[1].stats.speed = d.teamData.characters[0].stats.stamina; }},
        {"a runner's float", [](Data& d) { d.teamData.characters[2].currentStaminaValue += 0.25f; }},
        {"a runner's float to NaN, a text before it longer",
         [](Data& d) {
             d.teamData.characters[1].stats.wisdom.statName = "Wisdom of the ages";
             d.teamData.characters[1].skill.skillBlockStartDelay = std::numeric_limits<float>::quiet_NaN();
         }},
        {"and back, with a float of the next runner", [](Data& d) {
             d.teamData.characters[1].skill.skillBlockStartDelay = 4.5f;
             d.teamData.characters[2].baseSpeed = 1234.5678f;
         }},
        {"a string", [](Data& d) { d.teamData.characters[0].lastStaminaUpgradeTime = "639337014000000000"; }},
        {"a list grows", [](Data& d) { d.teamData.characters[0].history.push_back({EffortTypes::None, StatTypes::None, 3}); }},
        {"an element of it", [](Data& d) { d.teamData.characters[0].history.back().raceFinishOrder = 1; }},
        {"the list shrinks", [](Data& d) { d.teamData.characters[0].history.clear(); }},
        {"the last record", [](Data& d) { d.tempData.interstitialTimer = 12.5f; }},
        {"one frame's wear", [](Data& d) { d.offerData.infiniteStaminaTimer -= 1.0f / 30; }},
        {"the first field grows", [](Data& d) { d.gameSettingsData.noSound = false; d.gameplayData.money = 123456.789f; }},
        {"and shrinks with a later record",
         [](Data& d) {
             d.gameplayData.money = 1;
             d.tempData.interstitialTimer = 0.123456789f;
         }},
        {"two fields of one record, the later first",
         [](Data& d) {
             d.tempData.autoRunTimer = 99999.5f;
             d.tempData.incrementalBaseValue = -0.000123f;
         }},
        {"a middle record and the last", [](Data& d) {
             d.teamData.characters[0].lastStaminaUpgradeTime = "1";
             d.tempData.leaderBoardOrder = -2147483647 - 1;
         }},
        {"a float to infinity among other changes",
         [](Data& d) {
             d.valuesData.trainingStamina = std::numeric_limits<float>::infinity();
             d.offerData.infiniteStaminaTimer = 3;
         }},
        // A long text lives in a buffer of its own, a short one inside the string; a change of the same
        // length leaves the string's own bytes as they were.
        {"a short text becomes a long one", [](Data& d) { d.teamData.characters[0].lastStaminaUpgradeTime = "639337014000000000"; }},
        {"one digit of it", [](Data& d) { d.teamData.characters[0].lastStaminaUpgradeTime[17] = '7'; }},
        {"a short text changed in place", [](Data& d) { d.teamData.characters[1].stats.power.statName[0] = 'X'; }},
        {"the runners moved to more room, unchanged", [](Data& d) { d.teamData.characters.reserve(d.teamData.characters.capacity() + 8); }},
        {"then a runner's long text in its new place", [](Data& d) { d.teamData.characters[2].lastStaminaUpgradeTime[0] = '5'; }},
        {"a runner's list element in place", [](Data& d) {
             d.teamData.characters[2].history.assign(3, {EffortTypes::None, StatTypes::None, 2});
         }},
        {"and one element of it", [](Data& d) { d.teamData.characters[2].history[1].raceFinishOrder = 9; }},
        {"a runner added in front", [](Data& d) {
             d.teamData.characters.insert(d.teamData.characters.begin(), d.teamData.characters[2]);
             d.teamData.characters[0].stats.speed.statName = "Speed, in front";
         }},
        {"then a field of the runner after it", [](Data& d) { d.teamData.characters[1].winStreak = 12345; }},
        {"and the front runner gone again", [](Data& d) {
             d.teamData.characters.erase(d.teamData.characters.begin());
             d.teamData.characters[0].loseStreak = 3;
         }},
        {"a list of numbers in place", [](Data& d) { d.teamData.characterOrder[2] = 7; }},
        {"padding bytes alone", [](Data& d) { ScrambleBytesBetweenFields(d.tempData); }},
        {"then the fields beside the padding",
         [](Data& d) {
             d.tempData.autoRunShowedForFirstTime = true;
             d.tempData.levelEventAvaible = false;
             d.tempData.staminaFreezeTimer = 0.75f;
         }},
        {"every field of a record, each text a new length", [](Data& d) { ChangeEveryField(d.offerData); }},
        {"and again with the record after it", [](Data& d) {
             ChangeEveryField(d.offerData);
             ChangeEveryField(d.tempData);
         }},
        {"the whole tree replaced", [](Data& d) { d = Data{}; }},
    };
    Data data;
    SaveWriter writer;
    writer.check = false;  // this test is the check
    std::string full;
    for (const Case& c : cases) {
        c.change(data);
        const int keptNonFinite = writer.Write(data);
        const int fullNonFinite = WriteJson(data, full, /*pretty*/ false);
        EXPECT_EQ(writer.Text(), full) << c.what;
        EXPECT_EQ(keptNonFinite, fullNonFinite) << c.what;
    }
}

// The kept bytes point into the tree they were taken from; a new tree in the same place, whose heap
// buffers may well sit where the old one's did, must still be compared by its own values.
TEST(SaveWriter, ANewTreeInTheOldOnesPlaceIsComparedByValue) {
    alignas(Data) unsigned char room[sizeof(Data)];
    Data* tree = new (room) Data();
    tree->teamData.characters[0].lastStaminaUpgradeTime = "111111111111111111";
    SaveWriter writer;
    writer.check = false;
    writer.Write(*tree);
    tree->~Data();
    tree = new (room) Data();
    tree->teamData.characters[0].lastStaminaUpgradeTime = "222222222222222222";
    tree->tempData.popupDelayTimer = 1.5f;
    writer.Write(*tree);
    std::string full;
    WriteJson(*tree, full, /*pretty*/ false);
    EXPECT_EQ(writer.Text(), full);
    tree->~Data();
}

}  // namespace
