// A bot player: plays the booted game through the pointer and named widgets, as a person would, and
// keeps a timeline of what it sees in the records (it only reads them). A policy decides what to press.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "driver/ScriptRunner.h"
#include "driver/SessionRecorder.h"

namespace balance {

inline bool IsRaceScene(const std::string& scene) { return scene.rfind("Race_", 0) == 0; }
inline bool IsResultsScene(const std::string& scene) { return scene.rfind("WinScene", 0) == 0; }

// What the bot counted itself: races by kind, ads seen, where money came from.
struct Tally {
    int racesRun[3] = {0, 0, 0};  // free, paid, rewarded
    int racesWon[3] = {0, 0, 0};
    int rewardedAds = 0;
    int interstitialAds = 0;
    int adsClosedByHand = 0;  // ads still on screen after their length
    double moneyFromTraining = 0;
    double moneyFromRaces = 0;
};

class Bot;

// One way of playing. Decide() makes one move through the bot's verbs (each advances game frames).
class Policy {
public:
    virtual ~Policy() = default;
    virtual std::string name() const = 0;
    virtual void Decide(Bot& bot) = 0;
};

std::unique_ptr<Policy> MakePolicy(const std::string& name, const std::vector<std::string>& params, std::string& error);

struct StuckReport {
    bool stuck = false;
    double gameSeconds = 0;
    std::string scene;
    std::vector<std::string> openPanels;
    std::vector<std::string> lastTried;
    std::vector<std::string> clickable;  // what a click would reach when it stopped
    float timeScale = 1;
    bool adShowing = false;
};

class Bot {
public:
    // Every session is written down as a driver script (`launchFlags` its session line, `scriptPath` where
    // it goes; empty: memory only), so the wall clock moves the same way whether it is kept or not.
    Bot(driver::GameSession& session, Policy& policy, const std::string& launchFlags = {},
        const std::string& scriptPath = {});
    ~Bot();

    // Plays until `seconds` of game time have passed or the bot is stuck; a timeline line every game minute.
    StuckReport Play(double seconds, std::ostream& timeline, const std::function<void(double)>& progress = {});

    // ----- verbs for policies -----
    std::string Scene() const;
    bool Clickable(const std::string& widget) const;
    bool Active(const std::string& widget) const;
    std::string TextOf(const std::string& widget) const;
    // Clicks if it can; remembers the try either way.
    bool Click(const std::string& widget);
    // Every widget a click would reach now, in creation order.
    std::vector<std::string> ClickableWidgets() const;
    void Hold(bool down);  // the finger on the treadmill or the race road
    bool holding() const { return holding_; }
    void Wait(double seconds);
    double Money() const;
    float Stamina() const;
    double Now() const { return gameSeconds_; }

    // The last checks and `quit` into the script, then the game quits (and saves). False with why when the
    // script asked for could not be written whole.
    bool Quit(std::string& error);

private:
    void Frame();
    bool WatchAd();  // an ad covers the game: watch it, close it when it lets us
    std::string Fingerprint() const;
    void WriteLine(std::ostream& out);
    void NoteMilestones();  // the frame a milestone is first reached, for the next timeline line

    driver::GameSession& session_;
    Policy& policy_;
    driver::SessionRecorder recorder_;
    double gameSeconds_ = 0;
    bool holding_ = false;
    bool adShowing_ = false;
    double adSince_ = 0;
    double lastMoney_ = 0, resultsEntered_ = 0;
    std::string lastScene_;
    std::string scriptError_;  // the script file could not be opened
    Tally tally_;
    std::vector<std::string> tried_;
    std::vector<double> reachedAt_;    // game seconds by milestone, < 0 while not reached
    std::vector<bool> reachedShown_;   // already written on a line
};

}  // namespace balance
