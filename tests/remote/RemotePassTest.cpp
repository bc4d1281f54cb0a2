// The reading pass: its timing, the AB switch, the edge cases of the documents, and bad input.
#include <nlohmann/json.hpp>

#include "RemoteFixture.h"
#include "core/SaveJson.h"
#include "remote/RemoteDocument.h"

namespace remote_test {
namespace {

using nlohmann::json;

// Returns a parsed copy: edits to it reach the pass once the test stores their `dump()` back in
// `remote.documents`, which has to happen before `Launch()`.
json Doc(FakeRemoteConfig& remote, const char* key) { return json::parse(remote.documents[key]); }

// Follows one pass through its two moments. The document is applied at 0.2 s, so the stop at 0.5 s
// finds the new value in memory but no announcement yet; the save and the announcement follow at
// 0.2 + 0.5 = 0.7 s.
TEST_F(RemotePass, SavesAndAnnouncesHalfASecondAfterReading) {
    remote_->documents["TrainingSettings"] = R"({"EarningInterval": 2.5, "StaminaIncreaseDuration": 7,
        "StaminaDecreaseFactor": 2, "IdleEarningIncome": 4, "MechanicType": 1})";
    Launch(0.5f);
    EXPECT_EQ(ready_.count, 0);
    EXPECT_FLOAT_EQ(data().valuesData.trainingTimer, 2.5f);  // applied at 0.2 s
    Frames(0.5f);
    ASSERT_EQ(ready_.count, 1);
    EXPECT_NEAR(ready_.at, 0.7, 0.05);
    // Reads the save text rather than `data()`, so the test also proves that the new values were
    // written out and not just held in memory.
    const json saved = json::parse(SavedText());
    EXPECT_FLOAT_EQ(saved["valuesData"]["trainingTimer"].get<float>(), 2.5f);
    EXPECT_EQ(saved["offerData"]["trainingMechanicType"].get<int>(), 1);
    // Two more seconds give a repeated pass time to show up; the count has to stay at 1.
    Frames(2);
    EXPECT_EQ(ready_.count, 1) << "the pass runs once per launch";
}

// The served interval of 9 is bait: if the document were read in spite of the switch,
// `trainingTimer` would be 9 instead of its default 1. The empty request list shows that the
// documents are not even asked for.
TEST_F(RemotePass, AbModeReadsNothingButStillSavesAndAnnounces) {
    DatabaseSettings::abMode = true;
    remote_->documents["TrainingSettings"] = R"({"EarningInterval": 9})";
    Launch();
    EXPECT_TRUE(remote_->requests.empty());
    EXPECT_FLOAT_EQ(data().valuesData.trainingTimer, 1.0f);
    EXPECT_EQ(ready_.count, 1);
    EXPECT_FALSE(SavedText().empty());
}

// Puts several harmless oddities into one launch: a surplus array element, members of the same
// name in two documents, a whole number written as 6.0, an unknown member and an absent one. All
// of them must still give usable values.
TEST_F(RemotePass, DocumentEdgeCases) {
    json race = Doc(*remote_, "RaceSettings");
    // The surplus element holds 999 throughout while element 0 gets 41, so reading the last
    // element, or letting later elements overwrite the first, would leave 999 in `expOne`.
    race["RaceExperiencePrizes"].push_back({{"First", 999}, {"Second", 999}, {"Third", 999}, {"Fourth", 999}, {"Fifth", 999}});
    race["RaceExperiencePrizes"][0]["First"] = 41;
    // `MechanicType` and `StaminaDecreaseFactor` occur in the race and the training document
    // alike. The pairs 2 and 1, and 33 and 3, differ so that a value landing in the other
    // document's field is noticed.
    race["MechanicType"] = 2;
    race["StaminaDecreaseFactor"] = 33;
    remote_->documents["RaceSettings"] = race.dump();
    json training = Doc(*remote_, "TrainingSettings");
    training["MechanicType"] = 1;
    training["StaminaDecreaseFactor"] = 3;
    remote_->documents["TrainingSettings"] = training.dump();
    json gameplay = Doc(*remote_, "GameplaySettings");
    gameplay["TeamStatLimit"] = 7;
    gameplay["FixedRaceCount"] = 6.0;  // a whole number written with a point
    remote_->documents["GameplaySettings"] = gameplay.dump();
    // `DismissDelay` is left out and the unknown `Extra` is added; neither may stop the three good
    // members from being taken.
    remote_->documents["InterstitialSettings"] =
        R"({"InterstitialStartCountdown": 12, "InterstitialInterval": 45, "InterstitialActivity": false, "Extra": 1})";

    Launch();

    EXPECT_FLOAT_EQ(data().valuesData.expOne, 41);  // only element 0
    EXPECT_EQ(data().offerData.raceMechanicType, 2);
    EXPECT_EQ(data().offerData.trainingMechanicType, 1);
    EXPECT_FLOAT_EQ(data().valuesData.raceStaminaDecreaseFactor, 33);
    EXPECT_FLOAT_EQ(data().valuesData.trainStaminaDecreaseFactor, 3);
    EXPECT_FLOAT_EQ(data().tempData.teamStatLimit, 7.0f);
    EXPECT_EQ(data().gameplayData.fixedRaceCount, 6);
    // A member missing from the interstitial document maps to 0; the other three are taken.
    EXPECT_FLOAT_EQ(data().interstitialData.dismissDelay, 0);
    EXPECT_FLOAT_EQ(data().interstitialData.interstitialStartCountdown, 12);
    EXPECT_FLOAT_EQ(data().interstitialData.interstitialInterval, 45);
    EXPECT_FALSE(data().interstitialData.interstitialActivity);
    // Falling back to 0 is not silent: exactly one warning has to name both the document and the
    // absent member.
    EXPECT_EQ(WarningsWith({"InterstitialSettings", "DismissDelay"}), 1);
}

// Character index 3 has no numbered member of its own and takes `Character` from element 0 of each
// stat array. Speed gets 77 and stamina 78, so mixing up the two arrays would show.
TEST_F(RemotePass, ACharacterPastTheThirdReadsTheBareMember) {
    // The database has to exist before the launch, because the fourth runner must already be in
    // the team when the pass goes through the characters.
    Database::Instance();
    data().teamData.characters.push_back(TeamData::DefaultRunner(2));
    json characters = Doc(*remote_, "CharacterSettings");
    characters["SpeedStats"][0]["Character"] = 77;
    characters["StaminaStats"][0]["Character"] = 78;
    remote_->documents["CharacterSettings"] = characters.dump();
    Launch();
    // An assertion rather than an expectation, since the lines below index element 3. It also
    // shows that the launch kept the runner added beforehand.
    ASSERT_EQ(data().teamData.characters.size(), 4u);
    EXPECT_EQ(data().teamData.characters[3].baseSpeedLevel, 77);
    EXPECT_EQ(data().teamData.characters[3].baseStaminaLevel, 78);
    // The third character must not pick up the bare member: 77 here would mean that the limit is
    // off by one.
    EXPECT_EQ(data().teamData.characters[2].baseSpeedLevel, 35);
}

// One bad value, document or text at a time: that value keeps its saved value, a warning names the document,
// the path and the fault, every other value is still taken, and the pass ends as usual.
struct BadInput {
    // More than a label for the trace: with an empty `text`, a name containing "missing" makes the
    // test remove the document instead of serving an empty one. Keep that in mind when naming a
    // new case.
    const char* name;
    const char* key;
    std::string text;             // the whole document after the change
    std::vector<std::string> warning;  // texts the warning contains
    std::function<bool(const Data&)> kept;   // the affected value still holds the saved value
    // Where the document is still readable, this looks at a second member of the same document,
    // such as 6, 5 or 31. Where the whole document is unusable, it looks at the race document's 21
    // instead.
    std::function<bool(const Data&)> taken;  // a neighbouring good value was still applied
};

// Starts from the shipped file on disk, not from what the fake currently serves, so a case differs
// from good input by just what `change` does. Edits made to the fake's documents are not part of
// the result.
std::string Patched(const char* key, const std::function<void(json&)>& change) {
    json doc = json::parse(*platform::Files::ReadAllText(std::string(STRIDE_ASSET_DIR) + "/remote-config/" + key + ".json"));
    change(doc);
    return doc.dump();
}

const std::vector<BadInput>& BadInputs() {
    // The big numbers are chosen to overflow: 3000000000 is above the 32-bit maximum of
    // 2147483647, and 1e300 is far above the largest float, about 3.4e38. The nested text has 5000
    // arrays inside one object, so its depth is 5001. The race cases set `StaminaIncreaseFactor`
    // to 21 themselves, because their text replaces the document in which the test put that value.
    static const std::vector<BadInput> cases = {
        {"missing document", "TrainingSettings", "", {"TrainingSettings", "missing"},
         [](const Data& d) { return d.valuesData.trainingTimer == 8; },
         [](const Data& d) { return d.valuesData.raceStaminaIncreaseFactor == 21; }},
        {"not JSON", "TrainingSettings", "{\"EarningInterval\": 3,", {"TrainingSettings", "not JSON"},
         [](const Data& d) { return d.valuesData.trainingTimer == 8; },
         [](const Data& d) { return d.valuesData.raceStaminaIncreaseFactor == 21; }},
        {"not an object", "TrainingSettings", "[1, 2, 3]", {"TrainingSettings", "not a JSON object"},
         [](const Data& d) { return d.valuesData.trainingTimer == 8; },
         [](const Data& d) { return d.valuesData.raceStaminaIncreaseFactor == 21; }},
        {"empty text", "GameplaySettings", "", {"GameplaySettings", "not JSON"},
         [](const Data& d) { return d.gameplayData.fixedRaceCount == 9; },
         [](const Data& d) { return d.valuesData.raceStaminaIncreaseFactor == 21; }},
        {"missing member", "TrainingSettings",
         Patched("TrainingSettings", [](json& j) { j.erase("EarningInterval"); j["IdleEarningIncome"] = 6; }),
         {"TrainingSettings", "\"EarningInterval\"", "missing"},
         [](const Data& d) { return d.valuesData.trainingTimer == 8; },
         [](const Data& d) { return d.raceRequirementData.adIdleMoneyTime == 6; }},
        {"empty array", "RaceSettings",
         Patched("RaceSettings", [](json& j) { j["RaceExperiencePrizes"] = json::array(); j["StaminaIncreaseFactor"] = 21; }),
         {"RaceSettings", "\"RaceExperiencePrizes\" [0]", "no element 0"},
         [](const Data& d) { return d.valuesData.expOne == 8; },
         [](const Data& d) { return d.valuesData.raceStaminaIncreaseFactor == 21; }},
        {"array member is an object", "RaceSettings",
         Patched("RaceSettings", [](json& j) { j["RaceExperiencePrizes"] = j["RaceExperiencePrizes"][0]; j["StaminaIncreaseFactor"] = 21; }),
         {"RaceSettings", "RaceExperiencePrizes", "not an array"},
         [](const Data& d) { return d.valuesData.expOne == 8; },
         [](const Data& d) { return d.valuesData.raceStaminaIncreaseFactor == 21; }},
        {"element 0 is a number", "RaceSettings",
         Patched("RaceSettings", [](json& j) { j["RaceExperiencePrizes"] = json::array({5}); j["StaminaIncreaseFactor"] = 21; }),
         {"RaceSettings", "element 0", "not an object"},
         [](const Data& d) { return d.valuesData.expOne == 8; },
         [](const Data& d) { return d.valuesData.raceStaminaIncreaseFactor == 21; }},
        {"string for a number", "TrainingSettings",
         Patched("TrainingSettings", [](json& j) { j["EarningInterval"] = "3"; j["IdleEarningIncome"] = 6; }),
         {"TrainingSettings", "\"EarningInterval\"", "not a number"},
         [](const Data& d) { return d.valuesData.trainingTimer == 8; },
         [](const Data& d) { return d.raceRequirementData.adIdleMoneyTime == 6; }},
        {"null for a number", "TrainingSettings",
         Patched("TrainingSettings", [](json& j) { j["EarningInterval"] = nullptr; j["IdleEarningIncome"] = 6; }),
         {"\"EarningInterval\"", "null"},
         [](const Data& d) { return d.valuesData.trainingTimer == 8; },
         [](const Data& d) { return d.raceRequirementData.adIdleMoneyTime == 6; }},
        {"huge float", "TrainingSettings",
         Patched("TrainingSettings", [](json& j) { j["EarningInterval"] = 1e300; j["IdleEarningIncome"] = 6; }),
         {"\"EarningInterval\"", "32-bit float"},
         [](const Data& d) { return d.valuesData.trainingTimer == 8; },
         [](const Data& d) { return d.raceRequirementData.adIdleMoneyTime == 6; }},
        {"huge whole number", "GameplaySettings",
         Patched("GameplaySettings", [](json& j) { j["FixedRaceCount"] = 3000000000LL; j["RateUsRaceCount"] = 5; }),
         {"\"FixedRaceCount\"", "32-bit whole number"},
         [](const Data& d) { return d.gameplayData.fixedRaceCount == 9; },
         [](const Data& d) { return d.gameplayData.rateUsRaceCount == 5; }},
        {"fraction for a whole number", "GameplaySettings",
         Patched("GameplaySettings", [](json& j) { j["FixedRaceCount"] = 2.5; j["RateUsRaceCount"] = 5; }),
         {"\"FixedRaceCount\"", "not a 32-bit whole number"},
         [](const Data& d) { return d.gameplayData.fixedRaceCount == 9; },
         [](const Data& d) { return d.gameplayData.rateUsRaceCount == 5; }},
        {"true for a whole number", "GameplaySettings",
         Patched("GameplaySettings", [](json& j) { j["FixedRaceCount"] = true; j["RateUsRaceCount"] = 5; }),
         {"\"FixedRaceCount\"", "not a whole number"},
         [](const Data& d) { return d.gameplayData.fixedRaceCount == 9; },
         [](const Data& d) { return d.gameplayData.rateUsRaceCount == 5; }},
        {"number for true/false", "InterstitialSettings",
         R"({"InterstitialStartCountdown": 61, "InterstitialInterval": 31, "InterstitialActivity": 1, "DismissDelay": 6})",
         {"InterstitialSettings", "\"InterstitialActivity\"", "not true/false"},
         [](const Data& d) { return d.interstitialData.interstitialActivity == false; },
         [](const Data& d) { return d.interstitialData.interstitialInterval == 31; }},
        {"missing interstitial document", "InterstitialSettings", "", {"InterstitialSettings", "missing"},
         [](const Data& d) { return d.interstitialData.interstitialInterval == 8; },
         [](const Data& d) { return d.valuesData.raceStaminaIncreaseFactor == 21; }},
        {"nested too deep", "TrainingSettings", "{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}",
         {"TrainingSettings", "deeper"},
         [](const Data& d) { return d.valuesData.trainingTimer == 8; },
         [](const Data& d) { return d.valuesData.raceStaminaIncreaseFactor == 21; }},
    };
    return cases;
}

// Runs every case in one test, each on a newly set up fixture with its own save file, so that no
// value, warning or announcement of one case can satisfy the next.
TEST_F(RemotePass, BadInputKeepsTheSavedValueWarnsAndGoesOn) {
    for (const BadInput& bad : BadInputs()) {
        SCOPED_TRACE(bad.name);
        // The framework has already called `SetUp()` before the body and will call `TearDown()`
        // after it. Tearing down first and setting up again below keeps the calls paired in each
        // round.
        TearDown();
        warnings_.clear();
        remote_ = std::make_shared<FakeRemoteConfig>();
        // Without this the announcements would add up, and the check for exactly one at the end of
        // the round would fail from the second case on.
        ready_ = {};
        SetUp();
        // Saved values the bad input must not disturb.
        Data saved;
        // These differ from the defaults where it matters: a `trainingTimer` of 8 can come from
        // the save alone, as the default is 1. Falling back to the default instead of the saved
        // value would therefore be caught.
        saved.valuesData.trainingTimer = 8;
        saved.valuesData.expOne = 8;
        saved.gameplayData.fixedRaceCount = 9;
        saved.interstitialData.interstitialInterval = 8;
        saved.interstitialData.interstitialActivity = false;
        std::string text;
        WriteJson(saved, text, false);
        // Has to be on disk before `Launch()`, which is when the game takes up the saved values.
        platform::Files::WriteAllText(Database::SavePath(), text);
        json race = json::parse(remote_->documents["RaceSettings"]);
        // This is the good neighbour for cases that spoil a different document as a whole: the
        // pass must get past the bad one and still apply 21.
        race["StaminaIncreaseFactor"] = 21;
        remote_->documents["RaceSettings"] = race.dump();
        // Tells two cases with the same empty text apart. "missing document" is erased, while
        // "empty text" is served as "" and must be reported as not JSON. "missing member" has a
        // text, so it takes the other branch despite its name.
        if (bad.text.empty() && std::string(bad.name).find("missing") != std::string::npos) {
            remote_->documents.erase(bad.key);
        } else {
            // For the race cases this replaces the document edited just above.
            remote_->documents[bad.key] = bad.text;
        }

        Launch();

        EXPECT_TRUE(bad.kept(data()));
        EXPECT_TRUE(bad.taken(data()));
        // On failure the first warning is printed, which usually shows at once how the wording
        // differs from the expected pieces.
        EXPECT_GE(WarningsWith(bad.warning), 1)
            << (warnings_.empty() ? std::string("no warning") : warnings_.front());
        EXPECT_EQ(ready_.count, 1);
    }
}

// The first text opens an object, an array and an object, giving 3; the four brackets in the
// string do not count. In the second, the escaped quote does not end the string. Taking it for the
// end would count three more brackets and give 4 instead of 1. The last text shows that the count
// does not need valid JSON.
TEST(RemoteDocumentDepth, CountsBracketsOutsideStrings) {
    EXPECT_EQ(RemoteDocument::NestingDepth(R"({"a": [1, {"b": "[[[["}]})"), 3);
    EXPECT_EQ(RemoteDocument::NestingDepth(R"({"a": "\"[[["})"), 1);
    EXPECT_EQ(RemoteDocument::NestingDepth("plain"), 0);
}

}  // namespace
}  // namespace remote_test
