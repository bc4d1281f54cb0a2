/*
 * Checks access by path to the fields of a Data tree. FindField turns a path into a FieldRef that
 * points at the live member, FormatField prints what is there and SetField parses a text into it.
 * Failures come back as an empty result or false, with the reason in the caller's error string.
 * ForEachField visits the same fields, and its paths are fed back to FindField to prove that both
 * agree.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "core/RecordFields.h"

TEST(RecordFields, PathsReachTheLiveFields) {
    struct Case {
        const char* path;
        FieldRef::Kind kind;
        const char* value;
    };
    // The values are the defaults of a fresh tree, so a changed default has to be changed here
    // too. Enum members such as trainedStat are reached as Int and print as their number.
    const Case kCases[] = {
        {"GameplayData.money", FieldRef::Kind::Float, "0"},
        {"GameplayData.isFirstPlay", FieldRef::Kind::Bool, "true"},
        {"TeamData.characters[1].isUnlocked", FieldRef::Kind::Bool, "false"},
        {"TeamData.characters[0].skill.skillStartDelay", FieldRef::Kind::Float, "3"},
        {"TeamData.characterOrder[2]", FieldRef::Kind::Int, "2"},
        {"TeamData.characters[0].stats.speed.baseCost", FieldRef::Kind::Float, "150"},
        {"TeamData.characters[2].stats.spirit.statName", FieldRef::Kind::String, "Spirit"},
        {"TeamData.characters[2].history[4].trainedStat", FieldRef::Kind::Int, "0"},
        {"ValuesData.raceSprintSpeedFactor", FieldRef::Kind::Float, "1.1"},
        {"TempData.leaderBoardOrder", FieldRef::Kind::Int, "8012"},
        {"OfferData.chamoionshipFinishedCount", FieldRef::Kind::Int, "0"},
        {"GameSettingsData.creative", FieldRef::Kind::Bool, "false"},
    };
    Data data;
    for (const Case& c : kCases) {
        std::string error;
        const auto field = FindField(data, c.path, error);
        // Fatal on purpose: the lines below dereference the result, which is empty when the path
        // was refused.
        ASSERT_TRUE(field) << c.path << ": " << error;
        EXPECT_EQ(field->kind, c.kind) << c.path;
        EXPECT_EQ(FormatField(*field), c.value) << c.path;
    }

    std::string error;
    // Written through a path and read from the plain struct member, which would fail if the
    // FieldRef pointed at a copy.
    ASSERT_TRUE(SetField(*FindField(data, "TeamData.characters[1].isUnlocked", error), "true", error));
    EXPECT_TRUE(data.teamData.characters[1].isUnlocked);
    ASSERT_TRUE(SetField(*FindField(data, "TeamData.characters[0].skill.skillStartDelay", error), "2.5", error));
    EXPECT_EQ(data.teamData.characters[0].skill.skillStartDelay, 2.5f);
    // An enum takes its number as text: 2 is stored and reads back as EffortTypes::Race.
    ASSERT_TRUE(SetField(*FindField(data, "TeamData.characters[0].history[1].effortType", error), "2", error));
    EXPECT_EQ(data.teamData.characters[0].history[1].effortType, EffortTypes::Race);
    ASSERT_TRUE(SetField(*FindField(data, "TeamData.characters[0].stats.speed.statName", error), "Quick feet", error));
    EXPECT_EQ(data.teamData.characters[0].stats.speed.statName, "Quick feet");
}

TEST(RecordFields, BadPathsSayWhatIsWrong) {
    struct Case {
        const char* path;
        const char* error;
    };
    // Record names are case-sensitive. An index has to be plain digits, so [-1] is malformed and
    // not out of range, while [3] is well formed but one past the last of three runners.
    const Case kCases[] = {
        {"Nope.money", "unknown record 'Nope'"},
        {"gameplayData.money", "unknown record 'gameplayData'"},
        {"GameplayData.nope", "unknown field 'nope' in GameplayData"},
        {"TeamData.characters[1].stats.speed.nope", "unknown field 'nope' in TeamData.characters[1].stats.speed"},
        {"TeamData.characters[3].isUnlocked", "index 3 out of range: TeamData.characters has 3 entries"},
        {"TeamData.characterOrder[9]", "index 9 out of range"},
        {"TeamData.characters", "TeamData.characters is a list"},
        {"TeamData.characters.isUnlocked", "give an index"},
        {"TeamData.characters[0].stats", "TeamData.characters[0].stats is a record"},
        {"GameplayData", "GameplayData is a record"},
        {"GameplayData.money.cents", "is a single value"},
        {"GameplayData.money[0]", "is a single value"},
        {"GameplayData[0].money", "malformed"},
        {"TeamData.characterOrder[x]", "malformed"},
        {"TeamData.characterOrder[-1]", "malformed"},
        {"TeamData.characterOrder[1", "malformed"},
        {"TeamData.characterOrder[1]x", "malformed"},
        {"GameplayData..money", "malformed"},
        {"GameplayData.", "malformed"},
        {"", "malformed"},
    };
    Data data;
    for (const Case& c : kCases) {
        std::string error;
        EXPECT_FALSE(FindField(data, c.path, error)) << c.path;
        // The table may hold only a part of the message, so the match is a substring.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.path << " gave: " << error;
    }
}

TEST(RecordFields, SetParsesStrictlyAndLeavesTheFieldAloneOnRefusal) {
    struct Case {
        const char* path;
        const char* text;
        bool accepted;
        const char* after;
    };
    // On a refused row the last column is the field's default: 0 for the numbers, true for
    // isFirstPlay. The 32-bit edge is tried on both sides: -2147483648 fits and 2147483648 does
    // not. 1e39 is a valid number but larger than any finite float.
    const Case kCases[] = {
        {"GameplayData.raceCounter", "12", true, "12"},
        {"GameplayData.raceCounter", "-3", true, "-3"},
        {"GameplayData.raceCounter", "-2147483648", true, "-2147483648"},
        {"GameplayData.raceCounter", "1.5", false, "0"},
        {"GameplayData.raceCounter", "abc", false, "0"},
        {"GameplayData.raceCounter", "", false, "0"},
        {"GameplayData.raceCounter", "+3", false, "0"},
        {"GameplayData.raceCounter", " 3", false, "0"},
        {"GameplayData.raceCounter", "3 ", false, "0"},
        {"GameplayData.raceCounter", "2147483648", false, "0"},
        {"GameplayData.money", "1.5", true, "1.5"},
        {"GameplayData.money", "7.038531e-26", true, "7.038531e-26"},
        {"GameplayData.money", "-0", true, "-0.0"},
        {"GameplayData.money", "abc", false, "0"},
        {"GameplayData.money", "nan", false, "0"},
        {"GameplayData.money", "inf", false, "0"},
        {"GameplayData.money", "1e39", false, "0"},
        {"GameplayData.money", "1.5.2", false, "0"},
        {"GameplayData.isFirstPlay", "false", true, "false"},
        {"GameplayData.isFirstPlay", "1", false, "true"},
        {"GameplayData.isFirstPlay", "True", false, "true"},
        {"TeamData.characters[0].lastStaminaUpgradeTime", "any text 1.5", true, "any text 1.5"},
    };
    for (const Case& c : kCases) {
        // A fresh tree for each row, so a value accepted earlier cannot be mistaken for one that a
        // refusal changed.
        Data data;
        std::string error;
        const auto field = FindField(data, c.path, error);
        ASSERT_TRUE(field) << error;
        EXPECT_EQ(SetField(*field, c.text, error), c.accepted) << c.path << " = '" << c.text << "'";
        EXPECT_EQ(FormatField(*field), c.after) << c.path << " = '" << c.text << "'";
        if (!c.accepted) {
            // A refusal has to quote the rejected text in single quotes, blanks included, so that
            // ' 3' can be told from '3'.
            EXPECT_NE(error.find(std::string("'") + c.text + "'"), std::string::npos) << error;
        }
    }
}

TEST(RecordFields, EveryListedPathFindsTheSameField) {
    Data data;
    std::set<void*> targets;
    int count = 0;
    // A fatal assertion inside the lambda leaves that one call only; the visit goes on with the
    // next field.
    ForEachField(data, [&](const std::string& path, const FieldRef& field) {
        ++count;
        std::string error;
        const auto found = FindField(data, path, error);
        ASSERT_TRUE(found) << path << ": " << error;
        EXPECT_EQ(found->target, field.target) << path;
        EXPECT_EQ(found->kind, field.kind) << path;
        // The set holds addresses, so a second path to the same member fails to insert even if the
        // two paths differ.
        EXPECT_TRUE(targets.insert(field.target).second) << path << " listed twice";
    });
    EXPECT_EQ(static_cast<std::size_t>(count), targets.size());
    std::string error;
    // Spot checks at both ends of the nesting, a flat record and a member inside a list entry,
    // show that the visit goes down into lists.
    EXPECT_TRUE(targets.count(FindField(data, "TempData.levelEventAvaible", error)->target));
    EXPECT_TRUE(targets.count(FindField(data, "TeamData.characters[2].skill.isStaminaSkillSelected", error)->target));
}

TEST(RecordFields, FormatGivesShortestFloatsAndNamesNonFiniteOnes) {
    Data data;
    std::string error;
    // Found once and reused: SetFloat changes the member it points at, not the reference, so a
    // const FieldRef is enough.
    const FieldRef money = *FindField(data, "GameplayData.money", error);
    const std::pair<float, const char*> kCases[] = {
        {0.1f, "0.1"}, {300.0f, "300"}, {1e10f, "1e+10"}, {-0.0f, "-0.0"},
        {std::numeric_limits<float>::infinity(), "inf"}, {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const auto& [value, text] : kCases) {
        // SetField refuses nan and inf as texts, so the non-finite values are put in directly.
        money.SetFloat(value);
        EXPECT_EQ(FormatField(money), text);
    }
}
