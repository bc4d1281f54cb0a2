// Tuning that would break the economy or the game's timing is refused value by value.
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "RemoteFixture.h"
#include "core/RecordFields.h"
#include "core/SaveJson.h"
#include "remote/TuningRanges.h"

namespace remote_test {
namespace {

using nlohmann::json;

// The member a range's path names: "A" or "A" [0] "B".
json& At(json& doc, const std::string& path) {
    static const std::regex kPath(R"re("([^"]+)"(?: \[0\] "([^"]+)")?)re");
    std::smatch m;
    EXPECT_TRUE(std::regex_match(path, m, kPath)) << path;
    json& top = doc[m[1].str()];
    return m[2].matched ? top[0][m[2].str()] : top;
}

float FieldValue(Data& data, const std::string& path) {
    std::string error;
    auto field = FindField(data, path, error);
    EXPECT_TRUE(field && field->kind == FieldRef::Kind::Float) << path << ": " << error;
    return field ? field->GetFloat() : 0;
}

// Every range is checked where its document is read: a value just outside keeps what the save held, with a
// warning naming the document, the path and the range; a value on the edge of the range is taken.
TEST_F(RemotePass, EveryRangeRefusesWhatIsOutsideAndTakesItsEdge) {
    for (const TuningRange& range : TuningRanges::All()) {
        SCOPED_TRACE(std::string(range.document) + " " + range.path);
        const std::string shippedDocument = remote_->documents[range.document];
        const float outside = range.low == TuningRange::Low::Above ? range.bound : range.bound - 0.01f;
        for (float value : {outside, -1000.0f}) {
            platform::Engine::Instance().Reset();
            warnings_.clear();
            // A saved value that is neither the default nor the document's, to see that it is kept.
            Data saved;
            std::string error;
            FindField(saved, range.field, error)->SetFloat(range.bound + 7.5f);
            std::string text;
            WriteJson(saved, text, false);
            ASSERT_TRUE(platform::Files::WriteAllText(Database::SavePath(), text));
            json doc = json::parse(shippedDocument);
            ASSERT_TRUE(At(doc, range.path).is_number()) << "the shipped document has no such value";
            At(doc, range.path) = value;
            remote_->documents[range.document] = doc.dump();
            Launch();
            EXPECT_EQ(FieldValue(data(), range.field), range.bound + 7.5f);
            EXPECT_EQ(WarningsWith({std::string("\"") + range.document + "\" " + range.path, "outside the accepted range (" +
                                    TuningRanges::Describe(range) + ")", "kept the current value"}),
                      1);
        }
        platform::Engine::Instance().Reset();
        warnings_.clear();
        const float edge = range.low == TuningRange::Low::Above ? range.bound + 0.01f : range.bound;
        json doc = json::parse(shippedDocument);
        At(doc, range.path) = edge;
        remote_->documents[range.document] = doc.dump();
        Launch();
        EXPECT_EQ(FieldValue(data(), range.field), edge);
        EXPECT_EQ(WarningsWith({"outside the accepted range"}), 0);
        remote_->documents[range.document] = shippedDocument;
    }
}

// The designers' documents from the fault campaign, on a first run: the shipped values stay.
TEST_F(RemotePass, BrokenEconomyDocumentsKeepTheShippedValues) {
    remote_->documents["IncrementalSettings"] = R"({"BaseCosts": [{"Speed": -820, "Stamina": 100, "Income": 100}]})";
    remote_->documents["TrainingSettings"] = R"({"EarningInterval": 0, "StaminaDecreaseFactor": -2})";
    remote_->documents["RaceSettings"] = R"({"JoiningDuration": 0.44, "PaidRaceCostMultiplier": 0})";
    remote_->documents["GameplaySettings"] = R"({"RequiredExperienceForLevelUpgrade": 0, "RaceButtonActivateDuration": 0})";
    remote_->documents["RewardedSettings"] = R"({"StaminaOffer": [{"Interval": 0, "StartCountdown": 0}],
        "AutoRunOffer": [{"Interval": -5}], "LoseItTimer": 0})";
    remote_->documents["InterstitialSettings"] = R"({"InterstitialStartCountdown": 0, "InterstitialActivity": true,
        "DismissDelay": 0})";
    Launch();
    const Data& d = data();
    const Data shipped;
    EXPECT_EQ(d.valuesData.baseSpeedCost, shipped.valuesData.baseSpeedCost);
    EXPECT_EQ(d.valuesData.trainingTimer, shipped.valuesData.trainingTimer);
    EXPECT_EQ(d.valuesData.trainStaminaDecreaseFactor, shipped.valuesData.trainStaminaDecreaseFactor);
    EXPECT_EQ(d.raceRequirementData.joiningTime, shipped.raceRequirementData.joiningTime);
    EXPECT_EQ(d.offerData.paidRaceCostFactor, shipped.offerData.paidRaceCostFactor);
    EXPECT_EQ(d.valuesData.expLimit, shipped.valuesData.expLimit);
    EXPECT_EQ(d.offerData.infiniteStaminaDelay, shipped.offerData.infiniteStaminaDelay);
    EXPECT_EQ(d.offerData.autoRunDelay, shipped.offerData.autoRunDelay);
    // A missing interval would be 0 by the by-name mapping: refused like a written 0.
    EXPECT_EQ(d.interstitialData.interstitialInterval, shipped.interstitialData.interstitialInterval);
    EXPECT_EQ(WarningsWith({"outside the accepted range"}), 9);
    // Zero means "at once" for these and is taken.
    EXPECT_EQ(d.tempData.raceButtonActivateDuration, 0.0f);
    EXPECT_EQ(d.offerData.infiniteStaminaStartCountdown, 0.0f);
    EXPECT_EQ(d.offerData.loseItTimer, 0.0f);
    EXPECT_EQ(d.interstitialData.interstitialStartCountdown, 0.0f);
    EXPECT_EQ(d.interstitialData.dismissDelay, 0.0f);
    EXPECT_EQ(d.valuesData.baseStaminaCost, 100.0f);  // the rest of the document is read
    EXPECT_EQ(ready_.count, 1);
}

TEST(TuningRangesDoc, TheDesignersTableIsTheOneTheGameChecks) {
    std::ifstream in("docs/tuning-ranges.md");  // the tests run from the source tree
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), TuningRanges::Markdown()) << "docs/tuning-ranges.md is out of date; it should read:\n"
                                                    << TuningRanges::Markdown();
}

}  // namespace
}  // namespace remote_test
