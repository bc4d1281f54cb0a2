/*
 * Registers the words a driver script can use and keeps the record counts behind "expect-log". A
 * log sink feeds each record to Remember, which first stores distinct records and, once CountOnly
 * has been given the script's expect-log lines, raises only the counts those lines ask for. The
 * words and the sink share one LogMemory, which registration resets. The other words act on the ad
 * network, the document store or the platform's network flag, and report a malformed command as
 * Error and an expectation that does not hold as Failed.
 */
#include "local/ScriptWords.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "local/FolderRemoteConfig.h"
#include "local/SimulatedAdNetwork.h"
#include "platform/Log.h"
#include "platform/ScriptCommands.h"
#include "platform/Time.h"

using platform::LogRecord;
using platform::ScriptCommandResult;
using platform::ScriptCommands;
using Args = std::vector<std::string>;

namespace local {

namespace {

// What "expect-log" counts, since the services were installed. Until the script is known, each distinct
// record once with how often it came (at most kLogMemoryLimit of them); once the runner has shown the whole
// script, only the counts that script asks for, kept as records arrive, so a session of any length (a save
// and a footstep with a random pitch every frame) keeps its memory flat.
constexpr std::size_t kLogMemoryLimit = 200000;
struct LogMemory {
    // The comparator is a function pointer, so it must be given here; a map built without it would
    // call a null pointer at the first insertion.
    std::map<LogRecord, long long, bool (*)(const LogRecord&, const LogRecord&)> counts{&Before};
    bool full = false;
    struct Asked {
        long long count = 0;
        bool sinceBoot = true;  // false: first asked by a later script, its earlier records went uncounted
    };
    bool counting = false;                                    // the script is known: counts only
    std::map<std::pair<std::string, std::string>, Asked> asked;  // (kind, text) -> count
    // The handle AddSink returned; 0 means no sink is attached, and both places that add one test
    // for that first.
    int sink = 0;

    // Two records that agree in kind, message and fields are one entry here, and its count goes
    // up.
    static bool Before(const LogRecord& a, const LogRecord& b) {
        return std::tie(a.kind, a.message, a.fields) < std::tie(b.kind, b.message, b.fields);
    }
};
LogMemory& Memory() {
    // Built at first use and kept for the whole process, so a second installation meets the counts
    // and the sink of the first.
    static LogMemory memory;
    return memory;
}

bool Contains(const LogRecord& record, const std::string& text) {
    if (record.message.find(text) != std::string::npos) return true;
    for (const auto& [key, value] : record.fields)
        if (value.find(text) != std::string::npos) return true;
    return false;
}

bool Matches(const LogRecord& record, const std::string& kind, const std::string& text) {
    // The kind must be equal, but the text may be any part of the message or of one field's value;
    // field names are not searched.
    return record.kind == kind && (text == "-" || Contains(record, text));
}

void Remember(const LogRecord& record) {
    LogMemory& m = Memory();
    if (m.counting) {
        // The map is sorted by kind, then text, and the empty string sorts first, so lower_bound
        // lands on the first entry of this kind and the loop stops at the next kind. One record
        // can raise several counts: an "ad" record with the action "opened" counts for both ("ad",
        // "-") and ("ad", "opened").
        for (auto it = m.asked.lower_bound({record.kind, std::string()});
             it != m.asked.end() && it->first.first == record.kind; ++it)
            if (Matches(record, record.kind, it->first.second)) ++it->second.count;
    } else if (auto it = m.counts.find(record); it != m.counts.end()) {
        // A record already stored is still counted after the limit is reached; only new distinct
        // ones are turned away.
        ++it->second;
    } else if (m.counts.size() < kLogMemoryLimit) {
        m.counts.emplace(record, 1);
    } else {
        // Set only when a record is really dropped, so exactly kLogMemoryLimit distinct records
        // still give exact counts.
        m.full = true;
    }
}

// From now on only what `lines` (every expect-log line of the script) asks is counted; what came before
// is counted from the remembered records, which are then let go.
void CountOnly(const std::vector<Args>& lines) {
    LogMemory& m = Memory();
    for (const Args& line : lines) {
        if (line.size() != 5) continue;  // the line itself will say what is wrong
        // Comparison and number are not part of the key, so "expect-log ad opened >= 1" and
        // "expect-log ad opened < 5" share one count. The second finds the entry present and is
        // skipped, or the stored records would be added twice.
        auto [it, added] = m.asked.try_emplace({line[1], line[2]});
        if (!added) continue;
        // True only for the first script, and only if no record was dropped before it. A pair
        // already asked by an earlier script keeps its entry and its running count.
        it->second.sinceBoot = !m.counting && !m.full;
        for (const auto& [record, times] : m.counts)
            if (Matches(record, line[1], line[2])) it->second.count += times;
    }
    // Only after the loop, which still reads these records to give each new pair its starting
    // count.
    m.counts.clear();
    m.counting = true;
    // Nothing to count: no sink, so that frequent emitters can skip building records nobody reads.
    if (m.asked.empty() && m.sink) {
        platform::Debug::RemoveSink(m.sink);
        m.sink = 0;
    } else if (!m.asked.empty() && !m.sink) {
        // An earlier script without expect-log lines had the sink removed; this one needs it back.
        m.sink = platform::Debug::AddSink(&Remember);
    }
}

std::string Rest(const Args& args, std::size_t from) {
    std::string text;
    // Words are joined by one space each: {"remote", "set", "k", "a", "b"} from index 3 gives "a
    // b". A start past the end gives an empty text.
    for (std::size_t i = from; i < args.size(); ++i) text += (i > from ? " " : "") + args[i];
    return text;
}

bool Compare(long long left, const std::string& op, long long right, bool& known) {
    known = true;
    if (op == "==") return left == right;
    if (op == "!=") return left != right;
    if (op == "<") return left < right;
    if (op == "<=") return left <= right;
    if (op == ">") return left > right;
    if (op == ">=") return left >= right;
    // An unknown operator also returns false, so the caller has to look at `known` before it reads
    // the result as a failed comparison.
    known = false;
    return false;
}

}  // namespace

void RegisterScriptWords(std::shared_ptr<SimulatedAdNetwork> network, std::shared_ptr<FolderRemoteConfig> remote) {
    // A new installation counts from zero and goes back to storing whole records until its script
    // is known.
    LogMemory& memory = Memory();
    memory.counts.clear();
    memory.full = false;
    memory.counting = false;
    memory.asked.clear();
    // A sink left from an earlier installation is reused; a second one would count each record
    // twice.
    if (!memory.sink) memory.sink = platform::Debug::AddSink(&Remember);
    ScriptCommands::RegisterLookahead("expect-log", &CountOnly);

    // The handlers stay registered with the platform, so they hold weak pointers and do not keep
    // the network alive. Once it is gone, the word answers with an error.
    std::weak_ptr<SimulatedAdNetwork> ads = network;
    ScriptCommands::Register(
        "ad",
        "ad finish|skip|fail|noreply | ad unavailable|available [rewarded|interstitial] | ad close | ad fill RATE | "
        "ad length S | ad expect open|closed|banner|nobanner",
        [ads](const Args& args) -> ScriptCommandResult {
            auto live = ads.lock();
            if (!live) return ScriptCommandResult::Error("no ad network is installed");
            const std::string word = args.size() > 1 ? args[1] : "";
            using Answer = SimulatedAdNetwork::Answer;
            // If a rewarded video is on screen, the answer applies to it and ends it at once;
            // otherwise it waits for the next one.
            if (word == "finish") live->SetNextAnswer(Answer::Finish);
            else if (word == "skip") live->SetNextAnswer(Answer::Skip);
            else if (word == "fail") live->SetNextAnswer(Answer::Fail);
            else if (word == "noreply") live->SetNextAnswer(Answer::NoReply);
            else if (word == "unavailable" || word == "available") {
                const bool off = word == "unavailable";
                const std::string which = args.size() > 2 ? args[2] : "";
                if (!which.empty() && which != "rewarded" && which != "interstitial")
                    return ScriptCommandResult::Error("ad " + word + ": say rewarded or interstitial, or nothing for both");
                // One kind named: only that kind changes; the other keeps its state.
                bool noRewarded = live->forcedUnavailableRewarded();
                bool noInterstitial = live->forcedUnavailableInterstitial();
                // The setter takes both flags together, hence the current ones are read first.
                // With interstitials already off, "ad unavailable rewarded" passes true, true, and
                // "ad available rewarded" then passes false, true.
                if (which.empty() || which == "rewarded") noRewarded = off;
                if (which.empty() || which == "interstitial") noInterstitial = off;
                live->SetForcedUnavailable(noRewarded, noInterstitial);
            } else if (word == "close") {
                live->PressClose();
            } else if (word == "fill" || word == "length") {
                if (args.size() < 3) return ScriptCommandResult::Error("ad " + word + ": give a number");
                std::string error;
                // Neither setting changes what is already under way: the fill rate is read at the
                // next load attempt, so an ad that is ready stays ready after "ad fill 0", and the
                // length is copied when an ad opens.
                const auto value = platform::ParseScriptNumber(
                    args[2], word == "fill" ? platform::NumberRange{0, 1} : platform::kScriptSeconds, error);
                if (!value) return ScriptCommandResult::Error("ad " + word + ": " + error);
                (word == "fill" ? live->settings().fillRate : live->settings().adLength) = static_cast<float>(*value);
            } else if (word == "expect") {
                const std::string what = args.size() > 2 ? args[2] : "";
                const platform::AdScreenState state = live->ScreenState();
                bool holds;
                if (what == "open") holds = state.fullScreenShowing;
                else if (what == "closed") holds = !state.fullScreenShowing;
                else if (what == "banner") holds = state.bannerVisible;
                else if (what == "nobanner") holds = !state.bannerVisible;
                else return ScriptCommandResult::Error("ad expect: say open, closed, banner or nobanner");
                // Failed, not Error: the command was well formed, but the screen is in another
                // state.
                if (!holds) return ScriptCommandResult::Failed("ad expect " + what + ": it is not");
            } else {
                return ScriptCommandResult::Error("ad: unknown word \"" + word + "\"");
            }
            return ScriptCommandResult::Ok();
        });

    ScriptCommands::Register("network", "network online|offline", [](const Args& args) -> ScriptCommandResult {
        const std::string word = args.size() > 1 ? args[1] : "";
        if (word != "online" && word != "offline") return ScriptCommandResult::Error("network: say online or offline");
        platform::Application::SetInternetReachable(word == "online");
        return ScriptCommandResult::Ok();
    });

    // Weak for the same reason as the ad network above.
    std::weak_ptr<FolderRemoteConfig> documents = remote;
    ScriptCommands::Register(
        "remote",
        "remote set KEY TEXT... | remote remove KEY  (before the tuning is read, 0.2 s after boot; write ' for the "
        "double quotes of the JSON text, which the script language keeps for itself)",
        [documents](const Args& args) -> ScriptCommandResult {
            auto live = documents.lock();
            if (!live) return ScriptCommandResult::Error("no remote-config service is installed");
            const std::string word = args.size() > 1 ? args[1] : "";
            // Checked before the word itself, so the lines below can read args[2]. "remote set
            // KEY" without a text passes and stores an empty document.
            if (args.size() < 3) return ScriptCommandResult::Error("remote " + word + ": name the key");
            if (word == "set") {
                std::string text = Rest(args, 3);
                // Each single quote is replaced, so {'a':1} becomes {"a":1}; a text set this way
                // cannot contain an apostrophe.
                std::replace(text.begin(), text.end(), '\'', '"');
                live->Set(args[2], std::move(text));
            }
            else if (word == "remove") live->Remove(args[2]);
            else return ScriptCommandResult::Error("remote: say set or remove");
            return ScriptCommandResult::Ok();
        });

    ScriptCommands::Register(
        "expect-log", "expect-log KIND TEXT OP N  (records of KIND containing TEXT since boot; TEXT - for any)",
        [](const Args& args) -> ScriptCommandResult {
            if (args.size() != 5) return ScriptCommandResult::Error("expect-log KIND TEXT OP N");
            std::string error;
            // The upper bound keeps the later cast to long long in range, and a double still holds
            // whole numbers of that size exactly.
            const auto wanted = platform::ParseScriptNumber(args[4], {0, 1e15, true}, error);
            if (!wanted) return ScriptCommandResult::Error("expect-log: N: " + error);
            long long count = 0;
            LogMemory& m = Memory();
            if (m.counting) {
                // The pair is looked up exactly as written in the script, not searched as text;
                // CountOnly stored it from the same two words.
                auto it = m.asked.find({args[1], args[2]});
                if (it == m.asked.end() || !it->second.sinceBoot)
                    return ScriptCommandResult::Error(
                        "expect-log " + args[1] + " " + args[2] +
                        ": not counted since the boot (not in the script when it began, or more than " +
                        std::to_string(kLogMemoryLimit) + " different records came before it)");
                count = it->second.count;
            } else {
                // Past the limit the count would be short: refuse rather than answer wrongly.
                if (m.full)
                    return ScriptCommandResult::Error("expect-log: more than " + std::to_string(kLogMemoryLimit) +
                                                      " different records since the boot; too many to count");
                // Several distinct records may match, each with its own number of arrivals: two
                // records seen 3 times and once give 4.
                for (const auto& [record, times] : m.counts)
                    if (Matches(record, args[1], args[2])) count += times;
            }
            bool known;
            const bool holds = Compare(count, args[3], static_cast<long long>(*wanted), known);
            // Tested before `holds`, which is false for an unknown operator too and would be
            // reported as a wrong count.
            if (!known) return ScriptCommandResult::Error("expect-log: unknown comparison " + args[3]);
            if (!holds)
                return ScriptCommandResult::Failed("expect-log " + args[1] + " " + args[2] + ": " + std::to_string(count) +
                                                   " records, expected " + args[3] + " " + args[4]);
            return ScriptCommandResult::Ok();
        });
}

}  // namespace local
