// The three ways of playing. Each reads the screen by widget names and presses what a player of that kind
// would; a screen it does not know (a tutorial step, a pop-up) gets the first button it has not tried yet.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>

#include "balance/Bot.h"

namespace balance {

namespace {


double Number(const std::string& text) {
    std::string digits;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
    double v = -1;
    if (!digits.empty()) std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return v;
}

struct Params {
    double restBelow = 15;      // stamina at which the finger lets go
    double trainAbove = 95;     // stamina at which it sprints again
    double sprintAtMost = 30;   // seconds of one sprint, for a bar that hardly drains
    double lobbyEvery = 120;    // seconds between looks at the roster
    double skillsEvery = 120;   // seconds between looks at the skill shop
    bool paidRaces = false;     // pays for the paid race when it can
};

bool ReadParams(const std::vector<std::string>& params, Params& p, std::string& error) {
    for (const std::string& kv : params) {
        auto eq = kv.find('=');
        std::string k = kv.substr(0, eq), v = eq == std::string::npos ? "" : kv.substr(eq + 1);
        char* end = nullptr;
        double d = std::strtod(v.c_str(), &end);
        bool number = !v.empty() && end && *end == 0 && d >= 0 && d < 1e6;
        if (!number) {
            error = "policy parameter '" + kv + "': say NAME=NUMBER";
            return false;
        }
        if (k == "rest-below") p.restBelow = d;
        else if (k == "train-above") p.trainAbove = d;
        else if (k == "sprint-at-most") p.sprintAtMost = d;
        else if (k == "lobby-every") p.lobbyEvery = d;
        else if (k == "skills-every") p.skillsEvery = d;
        else if (k == "paid-races") p.paidRaces = d != 0;
        else {
            error = "unknown policy parameter '" + k + "' (rest-below, train-above, sprint-at-most, lobby-every, skills-every, paid-races)";
            return false;
        }
    }
    return true;
}

// What every policy shares; the kinds differ in which rewarded buttons they press.
class BasePolicy : public Policy {
public:
    BasePolicy(std::string name, Params p, bool takesRewarded, bool takesTreadmill, bool claimsPrize)
        : name_(std::move(name)), p_(p), rewarded_(takesRewarded), treadmill_(takesTreadmill), claim_(claimsPrize) {}
    std::string name() const override { return name_; }

    void Decide(Bot& bot) override {
        const std::string scene = bot.Scene();
        if (scene != scene_) {
            scene_ = scene;
            explored_.clear();
            sceneSince_ = bot.Now();
            unlockTried_ = drank_ = false;
        }
        if (scene == "TrainingHC") return Training(bot);
        if (scene == "LobbyHyper") return Lobby(bot);
        if (scene == "SkillMenuHC") return Skills(bot);
        if (IsRaceScene(scene)) return Race(bot);
        if (IsResultsScene(scene)) return Results(bot);
        bot.Wait(0.5);
    }

private:
    // A button that plays a rewarded video; the ad hater never presses one. An upgrade card plays one
    // while it shows its play badge.
    static bool PlaysVideo(const Bot& bot, const std::string& w) {
        static const char* kVideo[] = {"autoRunButton", "doubleMoneyButton", "staminaFreezeButton", "treadmillClaimButton",
                                       "openRwButton", "claimButton", "energyDrink"};
        for (const char* v : kVideo)
            if (w == v) return true;
        for (const char* stat : {"speed", "stamina", "income"})
            if (w == std::string(stat) + "Button") return bot.Active(std::string(stat) + "RewardedObject");
        return false;
    }

    bool Allowed(const Bot& bot, const std::string& w) const {
        if (w == "settingsButton" || w == "eventsButton" || w.find("Toggle") != std::string::npos) return false;
        return rewarded_ || !PlaysVideo(bot, w);
    }

    // A tutorial or pop-up we did not plan for: the first allowed button not tried on this screen yet.
    bool Explore(Bot& bot) {
        for (const std::string& w : bot.ClickableWidgets()) {
            if (!Allowed(bot, w) || explored_.count(w)) continue;
            explored_[w] = true;
            bot.Click(w);
            return true;
        }
        explored_.clear();
        return false;
    }

    void Training(Bot& bot) {
        // Offers first: they cover the screen.
        for (const char* offer : {"treadmillClaimButton", "staminaFreezeButton"}) {
            if (!bot.Clickable(offer)) continue;
            bool take = std::string(offer) == "treadmillClaimButton" ? (treadmill_ || rewarded_) : rewarded_;
            std::string decline = std::string(offer) == "treadmillClaimButton" ? "loseItTreadmillPopup" : "loseItStaminaPopup";
            if (take) bot.Click(offer);
            else if (bot.Clickable(decline)) bot.Click(decline);
            else bot.Wait(0.5);
            return;
        }
        if (rewarded_) {
            for (const char* boost : {"autoRunButton", "doubleMoneyButton"})
                if (bot.Clickable(boost)) {
                    bot.Click(boost);
                    return;
                }
        }
        // Resting: spend, and look around now and then.
        if (!bot.holding()) {
            if (bot.Active("racePanel") && PickRace(bot)) return;
            if (BuyCheapestUpgrade(bot)) return;
            // A race after each sprint: the bar drained, the money spent.
            if (sprinted_ && bot.Clickable("raceButtonObj")) {
                sprinted_ = false;
                bot.Click("raceButtonObj");
                return;
            }
            if (bot.Now() - lastLobby_ > p_.lobbyEvery && bot.Clickable("lobbyButton")) {
                lastLobby_ = bot.Now();
                bot.Click("lobbyButton");
                return;
            }
            if (bot.Now() - lastSkills_ > p_.skillsEvery && bot.Clickable("skillButtonObj")) {
                lastSkills_ = bot.Now();
                bot.Click("skillButtonObj");
                return;
            }
            if (bot.Active("skillPanel")) return Skills(bot);
        }
        float stamina = bot.Stamina();
        // A bar that has stopped filling is pressed again, as a player would.
        if (stamina > restPeak_ + 0.01f) restPeak_ = stamina, restRise_ = bot.Now();
        bool stalled = !bot.holding() && bot.Now() - restRise_ > 2;
        if (!bot.holding()) holdSince_ = bot.Now();
        if (bot.holding() && (stamina <= p_.restBelow || bot.Now() - holdSince_ > p_.sprintAtMost)) {
            bot.Hold(false);
            sprinted_ = true;
            restPeak_ = stamina, restRise_ = bot.Now();
        } else if (!bot.holding() && (stamina >= p_.trainAbove || stalled)) {
            bot.Hold(true);
        }
        else if (!bot.holding() && bot.Now() - sceneSince_ > 20 && stuckRest_ > 40) {
            // Stamina that never refills: something covers the treadmill.
            stuckRest_ = 0;
            if (Explore(bot)) return;
        }
        stuckRest_ = bot.holding() ? 0 : stuckRest_ + 1;
        bot.Wait(0.5);
    }

    bool BuyCheapestUpgrade(Bot& bot) {
        // The cards show their prices a moment after the screen opens.
        if (bot.Now() - sceneSince_ < 1.5) return false;
        std::vector<std::pair<double, std::string>> affordable;
        for (const char* stat : {"speed", "stamina", "income"}) {
            std::string button = std::string(stat) + "Button";
            if (!bot.Active(std::string(stat) + "CostObject")) continue;
            if (!rewarded_ && PlaysVideo(bot, button)) continue;
            std::string Stat(stat);
            Stat[0] = static_cast<char>(Stat[0] - 'a' + 'A');
            double price = Number(bot.TextOf("base" + Stat + "CostText"));
            // The card shows a rounded price; short of the real one by a fraction, a press offers a video.
            if (price < 0 || price + 1 > bot.Money()) continue;
            affordable.emplace_back(price, button);
        }
        // Cheapest first (the first card on a tie); only then the hit test, which costs the most and
        // a late game asks for it many times a second. A click that cannot land presses nothing.
        std::stable_sort(affordable.begin(), affordable.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [price, button] : affordable)
            if (bot.Click(button)) return true;
        return false;
    }

    bool PickRace(Bot& bot) {
        if (rewarded_ && bot.Clickable("openRwButton")) return bot.Click("openRwButton");
        if (p_.paidRaces && bot.Clickable("openPaidButton")) return bot.Click("openPaidButton");
        if (bot.Clickable("openFreeButton")) return bot.Click("openFreeButton");
        if (bot.Clickable("closeButton")) return bot.Click("closeButton");
        return false;
    }

    void Lobby(Bot& bot) {
        double price = Number(bot.TextOf("unlockCostText"));
        if (!unlockTried_ && bot.Clickable("unlockButton") && price >= 0 && price <= bot.Money()) {
            unlockTried_ = true;
            bot.Click("unlockButton");
            return;
        }
        if (looks_ < 2 && bot.Clickable("arrowRightButton")) {
            ++looks_;
            bot.Click("arrowRightButton");
            bot.Wait(0.5);
            return;
        }
        looks_ = 0;
        if (bot.Clickable("trainingButton")) {
            bot.Click("trainingButton");
            bot.Wait(0.5);
            return;
        }
        if (!Explore(bot)) bot.Wait(0.5);
    }

    void Skills(Bot& bot) {
        for (const char* skill : {"skill1Toggle", "skill2Toggle", "skill3Toggle"}) {
            if (bought_[skill] || !bot.Clickable(skill)) continue;
            bought_[skill] = true;
            bot.Click(skill);
            if (bot.Clickable("learnButton")) bot.Click("learnButton");
            return;
        }
        bought_.clear();
        for (const char* back : {"trainingButton", "trainingPanel.trainingButton"})
            if (bot.Clickable(back)) {
                bot.Click(back);
                bot.Wait(0.5);
                return;
            }
        if (!Explore(bot)) bot.Wait(0.5);
    }

    void Race(Bot& bot) {
        if (rewarded_ && !drank_ && bot.Clickable("energyDrink")) {
            drank_ = true;
            bot.Click("energyDrink");
            return;
        }
        // Sprint in bursts, as a player watching the stamina bar does.
        bot.Hold(true);
        bot.Wait(2);
        bot.Hold(false);
        bot.Wait(1.5);
    }

    void Results(Bot& bot) {
        if (claim_ && bot.Clickable("claimButton")) bot.Click("claimButton");
        else if (bot.Clickable("getMoneyButton")) bot.Click("getMoneyButton");
        else if (bot.Clickable("loseButton")) bot.Click("loseButton");
        bot.Wait(0.5);
    }

    std::string name_;
    Params p_;
    bool rewarded_, treadmill_, claim_;
    std::string scene_;
    double sceneSince_ = 0, lastLobby_ = 0, lastSkills_ = 0;
    int stuckRest_ = 0, looks_ = 0;
    float restPeak_ = 0;
    bool sprinted_ = false, unlockTried_ = false, drank_ = false;
    double restRise_ = 0, holdSince_ = 0;
    std::map<std::string, bool> explored_, bought_;
};

}  // namespace

std::unique_ptr<Policy> MakePolicy(const std::string& name, const std::vector<std::string>& params, std::string& error) {
    Params p;
    if (!ReadParams(params, p, error)) return nullptr;
    // The grinder takes the new treadmill (it wears out) and the multiplied prize, and no boosts.
    if (name == "grinder") return std::make_unique<BasePolicy>(name, p, false, true, true);
    if (name == "adlover") return std::make_unique<BasePolicy>(name, p, true, true, true);
    if (name == "adhater") return std::make_unique<BasePolicy>(name, p, false, false, false);
    error = "unknown policy '" + name + "' (grinder, adlover, adhater)";
    return nullptr;
}

}  // namespace balance
