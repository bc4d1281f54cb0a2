// The benchmarks weigh our save writer against the general JSON library writing the same bytes; if the
// texts differed, the comparison would weigh different work.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/NlohmannSaveTree.h"
#include "core/SaveJson.h"

namespace {

std::string Compact(const Data& data) {
    std::string text;
    WriteJson(data, text, false);
    return text;
}

std::string PlayedSaveText() {
    std::ifstream file("tests/core/played-save.json", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(SavePeer, TheLibraryWritesTheBytesOfOurWriterOnTheGamesSaves) {
    // A save the game wrote after a race and an hour of training: fractions, whole floats, time stamps.
    const std::string played = PlayedSaveText();
    ASSERT_FALSE(played.empty());
    Data fromPlay;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ReadJson(played, fromPlay, warnings));
    ASSERT_TRUE(warnings.empty()) << warnings.front();
    ASSERT_EQ(Compact(fromPlay), played) << "the fixture is our writer's own text";
    EXPECT_EQ(save_peer::Dump(fromPlay), played);

    // The first launch's tree, and values a long game reaches: large and negative money, fractions on both
    // sides of the point, the signed zero, a float that went bad, a runner's name in UTF-8 with escapes.
    Data edited;
    edited.gameplayData.money = 1234567.0f;
    edited.gameplayData.baseMoneyAmount = -4096.5f;
    edited.gameplayData.lastFinalAmountMoney = 98765.4f;
    edited.valuesData.speedFactor = 0.0123f;
    edited.valuesData.incomeFactor = 7.038531e-26f;
    edited.offerData.treadmillStamina = -0.0f;
    edited.valuesData.trainingTimer = std::nanf("");
    edited.teamData.characters[1].stats.speed.statName = "Vitesse \"\xC3\xA9lan\" \\ \t\x01 \xF0\x9F\x8F\x83";
    EXPECT_EQ(save_peer::Dump(edited), Compact(edited));
    const Data first;  // one tree: a new runner's time stamp is the clock's
    EXPECT_EQ(save_peer::Dump(first), Compact(first));
}

}  // namespace
