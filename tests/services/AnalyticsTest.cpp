// Analytics and attribution: event names and parameters as the dashboards expect them, the level rule, the
// money report rule, milestone tokens, and the local log file.
#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "ServiceFixture.h"
#include "local/AnalyticsLog.h"
#include "platform/Files.h"
#include "platform/sdk/Analytics.h"
#include "services/AdjustManager.h"
#include "services/VestrelManager.h"

namespace services_test {
namespace {

// A record of one call into the recording sink below. Calls made through the analytics interface
// and through the attribution interface end up in the same shape, told apart by kind. Fields a
// kind does not use keep their defaults, so a level of 0 on an attribution record only means that
// no level came with the call.
struct Sent {
    std::string kind, name;
    int level = 0;
    std::vector<std::pair<std::string, std::string>> parameters;
    // Separates a null parameter pointer from a list that is present but empty, since both leave
    // parameters empty.
    bool hasParameters = false;
    std::int64_t amount = 0, finalAmount = 0;
    std::string source;
};

// Implements both service interfaces, so a single object can stand behind platform::Analytics for
// events and attribution alike. Both append to one vector, which keeps the calls in order of
// arrival across the two interfaces; the tests rely on that order when they index into sent.
class RecordingAnalytics : public platform::AnalyticsService, public platform::AttributionService {
public:
    std::vector<Sent> sent;
    static Sent Of(std::string kind, std::string name, int level = 0) {
        Sent s;
        s.kind = std::move(kind);
        s.name = std::move(name);
        s.level = level;
        return s;
    }
    void LevelStarted(int level) override { sent.push_back(Of("started", "", level)); }
    void LevelCompleted(int level) override { sent.push_back(Of("completed", "", level)); }
    void LevelFailed(int level) override { sent.push_back(Of("failed", "", level)); }
    // The entries are copied out of the pointed-to object, so the record stays valid after the
    // caller's parameters are gone.
    void CustomEvent(const std::string& name, int level, const platform::AnalyticsParameters* p) override {
        Sent s = Of("custom", name, level);
        if (p) s.parameters = p->entries;
        s.hasParameters = p != nullptr;
        sent.push_back(s);
    }
    // The transaction type is stored in name, which is where the money test looks for "Money".
    void EconomyTransaction(const std::string& type, int level, std::int64_t amount, std::int64_t finalAmount,
                            const std::string& source) override {
        Sent s = Of("economy", type, level);
        s.amount = amount;
        s.finalAmount = finalAmount;
        s.source = source;
        sent.push_back(s);
    }
    // Only the token is kept, and it goes into name; level stays 0.
    void TrackEvent(const platform::AttributionEvent& e) override { sent.push_back(Of("attribution", e.token)); }
};

// Puts one recording sink behind both services for the length of a test. The base SetUp runs
// before the sink is installed, and the base TearDown runs after it is taken out again, so the two
// steps nest.
class Analytics : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        platform::Analytics::SetService(sink_);
        platform::Analytics::SetAttribution(sink_);
        Database::Instance();
    }
    void TearDown() override {
        platform::Analytics::SetService(nullptr);
        platform::Analytics::SetAttribution(nullptr);
        // The tokens belong to AdjustSettings itself and not to a test's own object. A test that
        // overwrites one would change the result of later tests in the same process if the
        // defaults were not copied back here.
        std::copy(AdjustSettings::kDefaultTokens.begin(), AdjustSettings::kDefaultTokens.end(),
                  AdjustSettings::tokens.begin());
        ServiceTest::TearDown();
    }
    // GoogleTest builds a new fixture object for every test, so sent starts empty and no test sees
    // the calls of another.
    std::shared_ptr<RecordingAnalytics> sink_ = std::make_shared<RecordingAnalytics>();
};

// Calls the parameterless methods through a table of member pointers and compares what arrived
// with the table by position. A new row needs the method and its expected event name, and nothing
// else in the test has to change.
TEST_F(Analytics, EveryMethodSendsItsEventNameWithTheLevel) {
    using M = void (VestrelManager::*)();
    const std::vector<std::pair<M, const char*>> table = {
        {&VestrelManager::TrainStarted, "train_started"},
        {&VestrelManager::TrainFinished, "train_finished"},
        {&VestrelManager::SkillLearned, "skill_learned"},
        {&VestrelManager::SpeedIncClicked, "speed_inc_button"},
        {&VestrelManager::StaminaIncClicked, "stamina_inc_button"},
        {&VestrelManager::IncomeIncClicked, "income_inc_button"},
        {&VestrelManager::RwSpeedIncClicked, "rw_speed_inc_pressed"},
        {&VestrelManager::RwSpeedSuccess, "rw_speed_inc_success"},
        {&VestrelManager::RwStaminaIncClicked, "rw_stamina_inc_pressed"},
        {&VestrelManager::RwStaminaSuccess, "rw_stamina_inc_success"},
        {&VestrelManager::RwIncomeClicked, "rw_income_inc_pressed"},
        {&VestrelManager::RwIncomeSuccess, "rw_income_inc_success"},
        {&VestrelManager::TrainingButtonClicked, "training_button"},
        {&VestrelManager::LobbyButtonClicked, "lobby_button"},
        {&VestrelManager::SkillsButtonClicked, "skills_button"},
        {&VestrelManager::RaceButtonClicked, "race_button"},
        {&VestrelManager::FreeRaceButtonClicked, "free_race_button"},
        {&VestrelManager::PaidRaceButtonClicked, "paid_race_button"},
        {&VestrelManager::RewardedRaceButtonClicked, "rw_race_button"},
        {&VestrelManager::SecondCharUnlocked, "second_char_unlocked"},
        {&VestrelManager::ThirdCharUnlocked, "third_char_unlocked"},
        {&VestrelManager::RwClaimPressed, "rw_claim_pressed"},
        {&VestrelManager::RwClaimSuccess, "rw_claim_success"},
        {&VestrelManager::ClaimUnderGetClicked, "get_button"},
        {&VestrelManager::FirstCharacterLevelUp, "first_char_level"},
        {&VestrelManager::SecondCharLevelUp, "second_char_level"},
        {&VestrelManager::ThirCharLevelUp, "third_char_level"},
        {&VestrelManager::AutoRunRWButtonClicked, "rw_autorun_button_pressed"},
        {&VestrelManager::AutoRunRWSuccess, "rw_autorun_button_success"},
        {&VestrelManager::DoubleIncomeRWButtonClicked, "rw_doubleincome_button_pressed"},
        {&VestrelManager::DoubleIncomeRWSuccess, "rw_doubleincome_button_success"},
        {&VestrelManager::InfiniteStaminaRWButtonClicked, "rw_infinitestamina_claim_pressed"},
        {&VestrelManager::InfiniteStaminaRWSuccess, "rw_infinitestamina_claim_success"},
        {&VestrelManager::InfiniteStaminaNoThanks, "infinitestamina_nothanks_pressed"},
        {&VestrelManager::NewTreadmillRWClicked, "rw_newtreadmill_claim_pressed"},
        {&VestrelManager::NewTreadmillRWSuccess, "rw_newtreadmill_claim_success"},
        {&VestrelManager::NewTreadmillNotThanks, "newtreadmill_nothanks_pressed"},
        {&VestrelManager::RaceRWClicked, "rw_rewarded_race_button_pressed"},
        {&VestrelManager::RaceRWClickedSuccess, "rw_rewarded_race_button_success"},
    };
    // The level sent is the counter plus one, so a counter of 4 gives the 5 expected below.
    data().gameplayData.raceCounter = 4;
    // The inner parentheses are required: a call binds tighter than .*, so without them the
    // compiler would try to call method first. Running in table order is what ties sent[i] to
    // table[i].
    for (const auto& [method, name] : table) ((*VestrelManager::instance).*method)();
    // Has to be an ASSERT, because the loop below indexes sent by the table's size. Together with
    // the name checks it also shows that no method sends a second event.
    ASSERT_EQ(sink_->sent.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(sink_->sent[i].name, table[i].second);
        EXPECT_EQ(sink_->sent[i].level, 5);
        // False here means that a null pointer was passed, which is stricter than an empty
        // parameter list.
        EXPECT_FALSE(sink_->sent[i].hasParameters) << table[i].second;
    }
}

// Parameters are compared as a vector of pairs, so a swapped order, an extra entry or a missing
// one fails, not only a wrong value.
TEST_F(Analytics, RaceAndSkillEventsCarryTheirParametersInOrder) {
    VestrelManager::instance->RaceStarted("Paid");
    VestrelManager::instance->RaceFinished("Normal", "2");
    VestrelManager::instance->RaceFailed("RW", "5");
    VestrelManager::instance->SkillBought("BlockOthers");
    using P = std::vector<std::pair<std::string, std::string>>;
    ASSERT_EQ(sink_->sent.size(), 4u);
    EXPECT_EQ(sink_->sent[0].name, "race_started");
    // The parentheses around P{...} keep the macro from splitting its argument at the commas
    // inside the braces.
    EXPECT_EQ(sink_->sent[0].parameters, (P{{"RaceType", "Paid"}}));
    EXPECT_EQ(sink_->sent[1].name, "race_finished");
    EXPECT_EQ(sink_->sent[1].parameters, (P{{"RaceType", "Normal"}, {"RaceOrder", "2"}}));
    EXPECT_EQ(sink_->sent[2].name, "race_failed");
    EXPECT_EQ(sink_->sent[2].parameters, (P{{"RaceType", "RW"}, {"RaceOrder", "5"}}));
    EXPECT_EQ(sink_->sent[3].name, "skill_bought");
    EXPECT_EQ(sink_->sent[3].parameters, (P{{"SkillName", "BlockOthers"}}));
    for (const Sent& s : sink_->sent) EXPECT_EQ(s.level, 1);  // first launch: level 1
}

// Start, completion and failure go through their own service calls and not through CustomEvent.
// The recorder leaves name empty for them, so the test checks kind instead. A counter of 2 gives
// level 3.
TEST_F(Analytics, LevelEventsCarryTheLevelAlone) {
    data().gameplayData.raceCounter = 2;
    VestrelManager::instance->SendPlayerStartsPlayLevel();
    VestrelManager::instance->SendPlayerCompletesLevel();
    VestrelManager::instance->SendPlayerFailsLevel();
    ASSERT_EQ(sink_->sent.size(), 3u);
    EXPECT_EQ(sink_->sent[0].kind, "started");
    EXPECT_EQ(sink_->sent[1].kind, "completed");
    EXPECT_EQ(sink_->sent[2].kind, "failed");
    for (const Sent& s : sink_->sent) EXPECT_EQ(s.level, 3);
}

// The second call differs from the first in amount and source but ends on the same balance,
// 1100.9, and that alone is enough to suppress it.
TEST_F(Analytics, MoneyMovementIsReportedOncePerNewBalanceWithTheFractionDropped) {
    data().gameplayData.raceCounter = 0;
    VestrelManager::ReportMoneyMovement(1266.67f, 1100.9f, "incremental_bought");
    VestrelManager::ReportMoneyMovement(1200.0f, 1100.9f, "race_completed");  // same final balance: not again
    ASSERT_EQ(sink_->sent.size(), 1u);
    const Sent& s = sink_->sent[0];
    EXPECT_EQ(s.name, "Money");
    EXPECT_EQ(s.level, 0);  // the caller's raceCounter, without + 1
    // Truncated, not rounded: 1266.67 becomes 1266, where rounding would give 1267. In the same
    // way 1100.9 becomes 1100 below and not 1101.
    EXPECT_EQ(s.amount, 1266);
    EXPECT_EQ(s.finalAmount, 1100);
    EXPECT_EQ(s.source, "incremental_bought");
    // The remembered balance keeps its fraction, although the event carried only the whole part.
    EXPECT_FLOAT_EQ(data().gameplayData.lastFinalAmountMoney, 1100.9f);
}

// Of the ten levels sent, 15, 60 and 0 produce nothing: one is not a multiple of ten and the
// others lie outside 10 to 50. The remaining seven give seven tokens. Level 10 appears three times
// and sends its token three times, so repeats are not filtered out.
TEST_F(Analytics, AttributionMilestonesAtTensUpToFifty) {
    for (int level : {10, 15, 20, 30, 40, 50, 60, 0, 10, 10}) AdjustManager::instance->SendAdjustLevelEvent(level);
    std::vector<std::string> tokens;
    for (const Sent& s : sink_->sent) tokens.push_back(s.name);
    EXPECT_EQ(tokens, (std::vector<std::string>{"w9plc4", "r6dqo8", "m5bxe2", "k2yfn7", "q3vzr1", "w9plc4", "w9plc4"}));
    // Index 0 belongs to level 10. The changed token is used by the very next event, so it is read
    // at the time of sending and not kept from earlier. TearDown restores it.
    AdjustSettings::tokens[0] = "abc123";
    AdjustManager::instance->SendAdjustLevelEvent(10);
    EXPECT_EQ(sink_->sent.back().name, "abc123");
}

// Swaps the recorder for the real log and reads back the file it wrote. The three calls cover an
// event with parameters, one without, and an economy transaction.
TEST_F(Analytics, TheLocalLogWritesOneJsonLinePerEvent) {
    auto log = std::make_shared<local::AnalyticsLog>(true);
    platform::Analytics::SetService(log);
    data().gameplayData.raceCounter = 1;
    VestrelManager::instance->RaceFinished("Normal", "1");
    VestrelManager::instance->TrainStarted();
    VestrelManager::instance->EconomyTransaction("Money", 1, 500, 200, "skill_learned");
    const auto text =
        platform::Files::ReadAllText(platform::Files::Join(platform::Files::PersistentDataPath(), "analytics.jsonl"));
    ASSERT_TRUE(text);
    std::vector<nlohmann::json> lines;
    std::size_t start = 0;
    // Takes the text between newlines, so a last line without its newline would not be counted.
    // Finding three lines therefore also shows that every event ends in a newline. parse throws on
    // malformed JSON, which fails the test.
    for (std::size_t end; (end = text->find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(nlohmann::json::parse(text->substr(start, end - start)));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "race_finished");
    EXPECT_EQ(lines[0]["level"], 2);
    EXPECT_EQ(lines[0]["parameters"]["RaceOrder"], "1");
    EXPECT_TRUE(lines[0].contains("game_time"));
    // 1000 s times 1000 is 1000000, so the field is in milliseconds.
    EXPECT_EQ(lines[0]["wall_time"].get<std::int64_t>(), 1000000);  // the engine's clock, fixed at 1000 s
    // An event sent without parameters leaves the key out instead of writing an empty object.
    EXPECT_FALSE(lines[1].contains("parameters"));
    EXPECT_EQ(lines[2]["type"], "economy");
    EXPECT_EQ(lines[2]["final_amount"], 200);
    int logged = 0;
    // The comparison adds 0 or 1. Besides its line in the file, an event also leaves a record in
    // the engine's log.
    for (const auto& r : records_) logged += r.kind == "analytics";
    EXPECT_EQ(logged, 3);
}

// Follows the log through a failure and back. Three events meet a blocked path and give one
// warning, the fourth is written and reports the recovery, and the fifth adds no further message.
TEST_F(Analytics, TheLocalLogSaysOnceWhenItsFileCannotBeWritten) {
    auto log = std::make_shared<local::AnalyticsLog>(true);
    platform::Analytics::SetService(log);
    const std::string path = platform::Files::Join(platform::Files::PersistentDataPath(), "analytics.jsonl");
    std::filesystem::create_directory(path);  // in the file's way
    for (int i = 0; i < 3; ++i) VestrelManager::instance->TrainStarted();
    // Counts afresh on every call, so the same lambda can be used before and after the path is
    // cleared.
    auto count = [this](const std::string& kind) {
        int n = 0;
        for (const auto& r : records_) n += r.kind == kind;
        return n;
    };
    EXPECT_EQ(count("warning"), 1);
    // The engine's log still gets a record for each event while the file cannot be written.
    EXPECT_EQ(count("analytics"), 3);
    // remove deletes a directory only when it is empty, which it still is here. After that the
    // path is free for the file.
    std::filesystem::remove(path);
    VestrelManager::instance->TrainStarted();
    EXPECT_EQ(count("analytics-recovered"), 1);
    const auto text = platform::Files::ReadAllText(path);
    ASSERT_TRUE(text);
    // One line, not four: the events sent while the path was blocked are not kept and written
    // later.
    EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 1);
    VestrelManager::instance->TrainStarted();
    EXPECT_EQ(count("warning"), 1);
    EXPECT_EQ(count("analytics-recovered"), 1);
}

}  // namespace
}  // namespace services_test
