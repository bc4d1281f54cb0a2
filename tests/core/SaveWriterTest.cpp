// The writer that keeps the document and writes only the changed fields into it writes what a full write
// writes, however the records change in place between saves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/SaveJson.h"

namespace {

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

}  // namespace
