/*
 * Answers dotted text paths with the current state of the race, or with nothing when a path does
 * not resolve. ReadRaceValue cuts off the prefix and splits the rest into a head and a field; the
 * head selects the manager, a runner or a skill, and RunnerValue or SkillValue reads the field.
 * The scene objects are looked up afresh on each read, so one registration serves later races too.
 */
#include "race/RaceProbes.h"

#include <charconv>
#include <functional>
#include <map>

#include "platform/ScriptProbes.h"
#include "race/RaceCharacterMovement.h"
#include "race/RaceManager.h"
#include "race/Race_UIManager.h"

using namespace platform;

namespace race {

namespace {

constexpr auto Number = &ScriptProbes::Number;
constexpr auto Flag = &ScriptProbes::Flag;

// Forward speed in units per second as the runner moves this frame.
double SpeedOf(const RaceCharacterMovement& r) {
    // Speed can hold a value before the runner sets off, so a runner that has not started reports
    // 0.
    if (!r.isFirstStart) return 0;
    // While playerUseSkill is set, an opponent still racing moves at its bare Speed. With Speed 10
    // and multiplier 1.5 it reports 10, where otherwise it would report 15.
    return (!r.isPlayer && r.playerUseSkill && !r.isEndRace) ? r.Speed : r.Speed * r.speedMultiplier;
}

std::optional<std::string> RunnerValue(const RaceCharacterMovement& r, const std::string& field) {
    // Built on the first call and kept; a new field needs only an entry here.
    static const std::map<std::string, std::function<std::string(const RaceCharacterMovement&)>> fields = {
        {"z", [](const auto& x) { return Number(x.transform().position().z); }},
        {"x", [](const auto& x) { return Number(x.transform().position().x); }},
        {"place", [](const auto& x) { return Number(x.currentPos); }},
        {"speed", [](const auto& x) { return Number(SpeedOf(x)); }},
        {"baseSpeed", [](const auto& x) { return Number(x.Speed); }},
        {"multiplier", [](const auto& x) { return Number(x.speedMultiplier); }},
        {"stamina", [](const auto& x) { return Number(x.staminaValue); }},
        {"sprinting", [](const auto& x) { return Flag(x.isBoost); }},
        {"tired", [](const auto& x) { return Flag(x.isTired); }},
        {"finalStretch", [](const auto& x) { return Flag(x.isLast100); }},
        {"finished", [](const auto& x) { return Flag(x.isEndRace); }},
        {"isPlayer", [](const auto& x) { return Flag(x.isPlayer); }},
        {"slot", [](const auto& x) { return Number(x.indexChar); }},
        {"body", [](const auto& x) { return Number(x.bodyID); }},
        {"name", [](const auto& x) { return x.nameText ? x.nameText->text : std::string(); }},
    };
    auto it = fields.find(field);
    // Nothing means an unknown field, unlike the empty string that "name" gives for a runner
    // without nameText.
    if (it == fields.end()) return std::nullopt;
    return it->second(r);
}

// Compares indexChar because the standings sort reorders characters, so the position in the vector
// does not tell the slot.
RaceCharacterMovement* RunnerInSlot(const RaceManager& manager, int slot) {
    for (RaceCharacterMovement* r : manager.characters)
        if (r && r->indexChar == slot) return r;
    return nullptr;
}

// `skill` counts from 0 and must be 0 to 2, as it indexes the arrays unchecked; ReadRaceValue
// checks the range and turns "skill[1]" into 0.
std::optional<std::string> SkillValue(const Race_UIManager& ui, int skill, const std::string& field) {
    const bool on[3] = {ui.isSkilUsedOne, ui.isSkilUsedTwo, ui.isSkilUsedThree};
    const bool owned[3] = {ui.isHaveFirstSkill, ui.isHaveSecondSkill, ui.isHaveThirdSkill};
    const float countdown[3] = {ui.skillCountdown, ui.skillCountdownTwo, ui.skillCountdownThree};
    const int uses[3] = {ui.index, ui.indexTwo, ui.indexThree};
    if (field == "on") return Flag(on[skill]);
    if (field == "owned") return Flag(owned[skill]);
    if (field == "countdown") return Number(countdown[skill]);
    if (field == "uses") return Number(uses[skill]);
    return std::nullopt;
}

// "runner[3]" -> 3; -1 when `segment` is not `word[n]`.
int IndexIn(const std::string& segment, const std::string& word) {
    // The shortest match is the word, two brackets and one digit. "runner[]" has 8 characters
    // where 9 are needed, so it gives -1.
    if (segment.size() < word.size() + 3 || segment.compare(0, word.size() + 1, word + "[") != 0 || segment.back() != ']')
        return -1;
    int n = -1;
    const char* first = segment.data() + word.size() + 1;
    const char* last = segment.data() + segment.size() - 1;
    auto [end, ec] = std::from_chars(first, last, n);
    // The number must fill the brackets: "2x" stops early and an overflowing number sets ec, and
    // both give -1. A negative index does parse, and the callers' lower bounds turn it away.
    return ec == std::errc() && end == last ? n : -1;
}

}  // namespace

std::optional<std::string> ReadRaceValue(const std::string& path) {
    RaceManager* manager = FindObjectOfType<RaceManager>();
    if (!manager || path.rfind("race.", 0) != 0) return std::nullopt;
    // Skips the five characters of "race.". From "race.runner[2].speed" the head becomes
    // "runner[2]" and the field "speed".
    const std::string rest = path.substr(5);
    const auto dot = rest.find('.');
    const std::string head = rest.substr(0, dot);
    // Without a dot the head is the whole rest and the field is empty, so "race.player" alone
    // gives nothing.
    const std::string field = dot == std::string::npos ? std::string() : rest.substr(dot + 1);

    if (head == "plannedPlace") return Number(manager->playerEndPos);
    if (head == "started") return Flag(manager->isStartRace);
    if (head == "finalStretch") return Flag(manager->isSetupLastPos);
    if (head == "player") {
        if (!manager->myPlayer) return std::nullopt;
        return RunnerValue(*manager->myPlayer, field);
    }
    // Slots count from 0, places and skills from 1, hence the different lower bounds. The -1 of a
    // head that does not match falls through to the next test.
    if (int slot = IndexIn(head, "runner"); slot >= 0) {
        RaceCharacterMovement* r = RunnerInSlot(*manager, slot);
        return r ? RunnerValue(*r, field) : std::nullopt;
    }
    if (int place = IndexIn(head, "place"); place >= 1) {
        // The runner holding this place in the last standings update.
        for (RaceCharacterMovement* r : manager->characters)
            if (r && r->currentPos == place) return RunnerValue(*r, field);
        return std::nullopt;
    }
    if (int skill = IndexIn(head, "skill"); skill >= 1 && skill <= 3) {
        Race_UIManager* ui = FindObjectOfType<Race_UIManager>();
        return ui ? SkillValue(*ui, skill - 1, field) : std::nullopt;
    }
    return std::nullopt;
}

void RegisterRaceProbes() { ScriptProbes::Register("race", ReadRaceValue); }

}  // namespace race
