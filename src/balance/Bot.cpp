/*
 * Plays a running game session through a Policy and writes its progress as JSON lines. The
 * constructor hooks Frame() into the session's step, so game time, ad counts, race counts and
 * income are updated frame by frame while a policy's verb is still running. Play() is the outer
 * loop: an ad on screen goes to WatchAd(), otherwise the policy makes one move, and then a
 * fingerprint of the saved progress shows whether anything moved. Frame() finds events by
 * comparing with the values of the frame before, so the order of its steps matters. Quit()
 * finishes the recording before the game quits.
 */
#include "balance/Bot.h"

#include "balance/Summary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string_view>

#include "core/Database.h"
#include <nlohmann/json.hpp>
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/sdk/AdNetwork.h"

namespace balance {

namespace {
// Long enough for a race, an ad and the scene changes around them; a bot that shows no change of state
// for this long cannot find its way forward.
constexpr double kStuckAfter = 60;
// Game seconds between timeline lines; the first is due at 0, then 60, 120 and so on.
constexpr double kTimelineEvery = 60;
// tried_ holds this many recent actions, dropping the oldest first; a stuck report carries them.
constexpr std::size_t kTriedKept = 8;
// Where the finger goes to sprint: the treadmill, clear of the cards and buttons.
constexpr float kRoadX = 360, kRoadY = 780;

// Index into racesRun and racesWon: 0 free, 1 paid, 2 rewarded. Every other name gives 0, even one
// that is no race, so callers check IsRaceScene first.
int RaceKind(const std::string& scene) {
    if (scene == "Race_HC Forest") return 1;
    if (scene == "Race_Desert") return 2;
    return 0;
}
}  // namespace

Bot::Bot(driver::GameSession& session, Policy& policy, const std::string& launchFlags, const std::string& scriptPath)
    : session_(session), policy_(policy), reachedAt_(kMilestoneCount, -1), reachedShown_(kMilestoneCount, false) {
    const float dt = session_.step();
    // The recorder moves the fixed wall clock with game time, by the steps it writes down, so a replay
    // reads the same clock on the same frames.
    recorder_.UseRealTime([this] { return gameSeconds_; });
    recorder_.KeepWholeText(false);  // hours of play; the file, if any, has it all
    std::string error;
    const std::string who = "A bot's session (" + policy_.name() + ")";
    if (!recorder_.Start(scriptPath, launchFlags, dt, error, who)) {
        // Still recorded in memory: the recorder moves the clock, and the game must play as it would.
        scriptError_ = error;
        // An empty path keeps the recording in memory. The first error is saved beforehand, since
        // this call is handed the same string.
        recorder_.Start({}, launchFlags, dt, error, who);
    }
    session_.recorder = &recorder_;
    // The step passed in is ignored: the engine runs on the same dt the recorder was started with.
    // Frame() comes after the engine step, so it sees that frame's results.
    session_.stepFrame = [this, dt](float) {
        platform::Engine::Instance().Step(dt);
        Frame();
    };
}

Bot::~Bot() {
    // After Quit() the pointer is already null, and a recorder set by someone else since then must
    // stay.
    if (session_.recorder == &recorder_) session_.recorder = nullptr;
}

bool Bot::Quit(std::string& error) {
    const bool written = recorder_.Finish();
    session_.recorder = nullptr;
    session_.Quit();
    // A script that could not be opened is reported first; the fallback recording may well have
    // finished properly. `error` is left untouched on success.
    if (!scriptError_.empty()) error = scriptError_;
    else if (!written) error = "the session's script was not written whole";
    return scriptError_.empty() && written;
}

void Bot::Frame() {
    gameSeconds_ += session_.step();
    if (auto* ads = platform::AdNetwork::Manager()) {
        platform::AdScreenState s = ads->ScreenState();
        // Counts on the change from no ad to ad, so one that stays up for hundreds of frames adds
        // one. adSince_ is the start WatchAd() measures from.
        if (s.fullScreenShowing && !adShowing_) {
            if (s.kind == platform::AdKind::Rewarded) ++tally_.rewardedAds;
            if (s.kind == platform::AdKind::Interstitial) ++tally_.interstitialAds;
            adSince_ = gameSeconds_;
        }
        adShowing_ = s.fullScreenShowing;
    }
    const std::string& scene = platform::SceneManager::ActiveSceneName();
    double money = Money();
    // Measured frame by frame, so a purchase is just a negative gain that is skipped and doesn't
    // cancel earlier income.
    double gain = money - lastMoney_;
    // Training pays in small steps; a results screen counts its balance up and down, so only what it
    // leaves behind counts.
    if (gain > 0 && scene == lastScene_ && !IsResultsScene(scene)) tally_.moneyFromTraining += gain;
    lastMoney_ = money;
    if (scene != lastScene_) {
        // Settles the results screen being left before the next line stores a new entry balance.
        // Entering with 100 and leaving with 250 adds 150; leaving with less adds 0.
        if (IsResultsScene(lastScene_)) tally_.moneyFromRaces += std::max(0.0, money - resultsEntered_);
        if (IsResultsScene(scene)) resultsEntered_ = money;
        if (IsRaceScene(scene)) ++tally_.racesRun[RaceKind(scene)];
        // A win counts only on the step straight from a race to its results. The kind comes from
        // lastScene_, as `scene` is already the results screen, so lastScene_ must be updated
        // last.
        if (IsResultsScene(scene) && IsRaceScene(lastScene_)) {
            const TeamData& team = Database::Instance().GetTeamData();
            if (team.characters[team.selectedCharacterIndex].lastRaceFinishOrder == 1) ++tally_.racesWon[RaceKind(lastScene_)];
        }
        lastScene_ = scene;
    }
    NoteMilestones();
}

void Bot::NoteMilestones() {
    Database& db = Database::Instance();
    int owned = 0, skills = 0;
    for (const CharacterData& c : db.GetTeamData().characters) {
        owned += c.isUnlocked ? 1 : 0;
        skills += (c.skill.isSpeedSkillSelected ? 1 : 0) + (c.skill.isBlockSkillSelected ? 1 : 0) +
                  (c.skill.isStaminaSkillSelected ? 1 : 0);
    }
    for (std::size_t i = 0; i < kMilestoneCount; ++i) {
        // The first time reached is final, even if the value drops again later.
        if (reachedAt_[i] >= 0) continue;
        const std::string_view field = kMilestones[i].field;
        // Any field other than the three named here reads the count of finished championships.
        const int value = field == "teamLevel"      ? db.GetValuesData().teamLevel
                          : field == "runnersOwned" ? owned
                          : field == "skillsOwned"  ? skills
                                                    : db.GetOfferData().chamoionshipFinishedCount;
        if (value >= kMilestones[i].atLeast) reachedAt_[i] = gameSeconds_;
    }
}

// Returns true while an ad covers the game, which makes Play() skip the policy for that turn.
bool Bot::WatchAd() {
    auto* ads = platform::AdNetwork::Manager();
    if (!ads) return false;
    platform::AdScreenState s = ads->ScreenState();
    if (!s.fullScreenShowing) return false;
    // A person watches to the end, then presses the close button; an ad whose countdown has stopped is
    // closed once it has run its length.
    if (s.closeOffered && (s.secondsLeft <= 0 || gameSeconds_ - adSince_ > s.length + 1)) {
        ++tally_.adsClosedByHand;
        tried_.push_back(Scene() + ":ad close");
        if (tried_.size() > kTriedKept) tried_.erase(tried_.begin());
        recorder_.AdClosed();
        ads->PressClose();
        Wait(session_.step());
    } else {
        // Waits half a second at most, less near the end. The lower bound of one step keeps time
        // moving when the countdown is at 0 and no close is offered yet.
        Wait(std::max(session_.step(), std::min(0.5f, s.secondsLeft)));
    }
    return true;
}

std::string Bot::Scene() const { return platform::SceneManager::ActiveSceneName(); }

// Only asks whether a click would find a target; nothing is pressed, and the position and reason
// are dropped.
bool Bot::Clickable(const std::string& widget) const {
    platform::Vector2 c;
    std::string error;
    return driver::GameSession::ClickTarget(widget, c, error);
}

bool Bot::Active(const std::string& widget) const {
    platform::GameObject* o = driver::GameSession::FindWidget(widget);
    return o && o->activeInHierarchy();
}

// Prefers a label on the widget itself, then one among its children. Empty for a missing widget
// too, so the caller can't tell that from a blank label.
std::string Bot::TextOf(const std::string& widget) const {
    platform::GameObject* o = driver::GameSession::FindWidget(widget);
    if (!o) return {};
    auto* t = o->GetComponent<platform::Text>();
    if (!t) t = o->GetComponentInChildren<platform::Text>(true);
    return t ? t->text : std::string();
}

bool Bot::Click(const std::string& widget) {
    tried_.push_back(Scene() + ":" + widget);
    if (tried_.size() > kTriedKept) tried_.erase(tried_.begin());
    // The finger must leave the road before it can press something else.
    if (holding_) Hold(false);
    std::string error;
    return session_.Click(widget, error);
}

std::vector<std::string> Bot::ClickableWidgets() const {
    std::vector<std::string> names;
    for (const auto& object : platform::Engine::Instance().objects()) {
        platform::GameObject* o = object.get();
        if (o->destroyed() || !o->activeInHierarchy() || !o->GetComponent<platform::Selectable>()) continue;
        // Widgets are addressed by name, so a repeated name is listed once.
        if (std::find(names.begin(), names.end(), o->name) == names.end() && Clickable(o->name)) names.push_back(o->name);
    }
    return names;
}

void Bot::Hold(bool down) {
    if (down == holding_) return;
    // The pointer moves first, so that the press lands on the road. Asking for the state already
    // held does nothing and isn't logged.
    session_.PointerAt(kRoadX, kRoadY);
    tried_.push_back(Scene() + (down ? ":press" : ":release"));
    if (tried_.size() > kTriedKept) tried_.erase(tried_.begin());
    if (down) session_.Press();
    else session_.Release();
    holding_ = down;
}

void Bot::Wait(double seconds) { session_.Advance(static_cast<float>(seconds)); }

double Bot::Money() const { return Database::Instance().GetGamePlayData().money; }
float Bot::Stamina() const { return Database::Instance().GetValuesData().trainingStamina; }

// Joins what counts as progress into one string to compare. A runner with speed 3, stamina 2,
// income 1, level 4, unlocked, with the speed and stamina skills gives ":3,2,1,4,u13". Money is
// left out because Play() judges it by its own rule.
std::string Bot::Fingerprint() const {
    Database& db = Database::Instance();
    const TeamData& team = db.GetTeamData();
    std::string f = Scene();
    for (const CharacterData& c : team.characters) {
        f += ":" + std::to_string(c.speedLevel) + "," + std::to_string(c.staminaLevel) + "," +
             std::to_string(c.incomeLevel) + "," + std::to_string(c.characterLevel) + "," + (c.isUnlocked ? "u" : "-") +
             (c.skill.isSpeedSkillSelected ? "1" : "") + (c.skill.isBlockSkillSelected ? "2" : "") +
             (c.skill.isStaminaSkillSelected ? "3" : "");
    }
    f += ":" + std::to_string(db.GetGamePlayData().totalRaceCounter) + ":" + std::to_string(db.GetOfferData().treadmillLevel);
    return f;
}

// Not a pure read: it marks milestones as shown, so each appears on one line only.
void Bot::WriteLine(std::ostream& out) {
    Database& db = Database::Instance();
    const TeamData& team = db.GetTeamData();
    nlohmann::ordered_json j;
    j["t"] = static_cast<std::int64_t>(std::llround(gameSeconds_));
    // Rounds to one decimal: 12.36 becomes 124.1, floors to 124 and is written as 12.4.
    j["money"] = std::floor(Money() * 10 + 0.5) / 10;
    j["teamLevel"] = db.GetValuesData().teamLevel;
    nlohmann::json runners = nlohmann::json::array();
    int owned = 0, skills = 0;
    for (const CharacterData& c : team.characters) {
        owned += c.isUnlocked ? 1 : 0;
        int s = (c.skill.isSpeedSkillSelected ? 1 : 0) + (c.skill.isBlockSkillSelected ? 1 : 0) +
                (c.skill.isStaminaSkillSelected ? 1 : 0);
        skills += s;
        runners.push_back({{"level", c.characterLevel}, {"speed", c.speedLevel}, {"stamina", c.staminaLevel},
                           {"income", c.incomeLevel}, {"unlocked", c.isUnlocked}, {"skills", s}});
    }
    j["runners"] = runners;
    j["runnersOwned"] = owned;
    j["skillsOwned"] = skills;
    j["racesRun"] = {{"free", tally_.racesRun[0]}, {"paid", tally_.racesRun[1]}, {"rewarded", tally_.racesRun[2]}};
    j["racesWon"] = {{"free", tally_.racesWon[0]}, {"paid", tally_.racesWon[1]}, {"rewarded", tally_.racesWon[2]}};
    j["championshipStage"] = db.GetOfferData().championshipStateIndex;
    j["championshipsFinished"] = db.GetOfferData().chamoionshipFinishedCount;
    j["rewardedAds"] = tally_.rewardedAds;
    j["interstitialAds"] = tally_.interstitialAds;
    j["adsClosedByHand"] = tally_.adsClosedByHand;
    j["treadmillLevel"] = db.GetOfferData().treadmillLevel;
    j["moneyFromTraining"] = std::floor(tally_.moneyFromTraining + 0.5);
    j["moneyFromRaces"] = std::floor(tally_.moneyFromRaces + 0.5);
    // Milestones reached since the last line, to the frame: a line a minute would round them to minutes.
    nlohmann::ordered_json reached = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < kMilestoneCount; ++i) {
        if (reachedAt_[i] < 0 || reachedShown_[i]) continue;
        reached[kMilestones[i].name] = std::round(reachedAt_[i] * 10) / 10;
        reachedShown_[i] = true;
    }
    if (!reached.empty()) j["reached"] = reached;
    out << j.dump() << '\n';
}

StuckReport Bot::Play(double seconds, std::ostream& timeline, const std::function<void(double)>& progress) {
    // Primes the comparisons in Frame(), so the starting balance isn't taken for income nor the
    // first scene for a change.
    lastMoney_ = Money();
    lastScene_ = Scene();
    NoteMilestones();
    double nextLine = 0, lastChange = 0, bestMoney = Money();
    std::string print = Fingerprint();
    StuckReport report;
    while (gameSeconds_ < seconds && !session_.quit()) {
        // A loop, because one move can outlast a minute: going from 50 to 190 writes the lines due
        // at 60, 120 and 180 together, each with t 190.
        while (gameSeconds_ >= nextLine && nextLine <= seconds) {
            WriteLine(timeline);
            nextLine += kTimelineEvery;
            if (progress) progress(gameSeconds_);
        }
        if (!WatchAd()) policy_.Decide(*this);
        std::string now = Fingerprint();
        // Money saved towards a price counts as a way forward; money that only sits there does not.
        if (now != print || Money() > bestMoney + 0.5) {
            print = now;
            bestMoney = Money();
            lastChange = gameSeconds_;
        } else if (gameSeconds_ - lastChange > kStuckAfter) {
            report.stuck = true;
            report.gameSeconds = gameSeconds_;
            report.scene = Scene();
            for (platform::GameObject* o : platform::detail::AllObjects()) {
                if (o->destroyed() || !o->activeInHierarchy()) continue;
                const std::string& n = o->name;
                // Panels are recognised by name alone. The length test drops an object called just
                // "Panel", which would tell the reader nothing.
                bool panel = n.size() > 5 && n.find('.') == std::string::npos && n != "TransitionPanel" && (n.find("Panel") != std::string::npos || n.find("panel") != std::string::npos ||
                                              n.find("Popup") != std::string::npos || n.find("popUp") != std::string::npos);
                if (panel && std::find(report.openPanels.begin(), report.openPanels.end(), n) == report.openPanels.end())
                    report.openPanels.push_back(n);
            }
            report.lastTried = tried_;
            report.clickable = ClickableWidgets();
            report.timeScale = platform::Time::timeScale();
            report.adShowing = adShowing_;
            break;
        }
    }
    // Closing line with the final totals; a stuck run ends with its report instead.
    if (!report.stuck) WriteLine(timeline);
    if (progress) progress(gameSeconds_);
    return report;
}

}  // namespace balance
