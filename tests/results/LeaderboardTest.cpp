// The leaderboard: how the player's rank and score move, the scroll, the new neighbours, what is saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "ResultsScene.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "results/LeaderboardManager.h"

using namespace results_test;

namespace {

// Seconds from the scene's load to the end of the leaderboard's run: the podium's delay, 0.5 s, the 40
// rows at a frame each, and a little more.
constexpr float kToLeaderboardEnd = 1 + 0.5f + 41.0f / 30 + 0.3f;

// The lowest and highest of `draws` results of `draw`.
template <class Draw>
std::pair<int, int> Spread(int draws, Draw draw) {
    // Starting from the opposite extremes lets the first draw set both bounds. `draws` has to be
    // at least 1, or these starting values come back as the result.
    int lowest = INT_MAX, highest = INT_MIN;
    for (int i = 0; i < draws; ++i) {
        const int v = draw();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    return {lowest, highest};
}

// Demands that the lowest and highest draws equal the bounds, so a range that is too narrow fails
// as well as one that is too wide. The widest range here has 100 values, and 2000 draws reach both
// ends with near certainty.
TEST(LeaderboardMoves, RanksMoveByTheirTiersAndEveryBoundOfEachRangeIsReached) {
    struct Case {
        int rank;
        bool isWin;
        int lowest, highest;  // of the new rank
    };
    // Ranks stand on both sides of each tier's edge. A loss takes 10 to 49 off a rank from 8000 up
    // (8012 gives 7963 to 8002) and adds 10 to 49 below that. A win takes off 50 to 149 from 6000,
    // 50 to 99 from 4000, 20 to 49 from 3000 and 2 to 9 from 20; at 19 or better the rank stays.
    const Case cases[] = {
        {8012, false, 7963, 8002}, {8000, false, 7951, 7990}, {7999, false, 8009, 8048}, {100, false, 110, 149},
        {9000, true, 8851, 8950},  {6000, true, 5851, 5950},  {5999, true, 5900, 5949},  {4000, true, 3901, 3950},
        {3999, true, 3950, 3979},  {3000, true, 2951, 2980},  {2999, true, 2990, 2997},  {20, true, 11, 18},
        {19, true, 19, 19},        {1, true, 1, 1},
    };
    // The fixed seed makes the draws repeatable, so the test gives the same result on every run.
    platform::Random::InitState(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rank) + (c.isWin ? " win" : " loss"));
        const auto [lowest, highest] = Spread(2000, [&c] { return LeaderboardManager::RankAfterRace(c.rank, c.isWin); });
        EXPECT_EQ(lowest, c.lowest);
        EXPECT_EQ(highest, c.highest);
    }
}

TEST(LeaderboardMoves, ScoresRiseAfterAWinAndFallAfterALossButNeverBelowZero) {
    struct Case {
        int score;
        bool isWin;
        int lowest, highest;
    };
    // A win adds 300 to 999 and a loss takes off 50 to 299. From 320 a loss still leaves 21 to
    // 270, but from 40 even the smallest loss would go below zero, so both bounds are 0.
    const Case cases[] = {{0, true, 300, 999}, {1000, true, 1300, 1999}, {1000, false, 701, 950}, {40, false, 0, 0},
                          {320, false, 21, 270}};
    platform::Random::InitState(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + (c.isWin ? " win" : " loss"));
        // A win has 700 possible values, far more than a rank move, hence twice as many draws to
        // hit both ends.
        const auto [lowest, highest] = Spread(4000, [&c] { return LeaderboardManager::ScoreAfterRace(c.score, c.isWin); });
        EXPECT_EQ(lowest, c.lowest);
        EXPECT_EQ(highest, c.highest);
    }
}

// `Rank()` and `Score()` read the game's data, `Shown()` the number on the screen. Comparing the
// two shows that the rows display what the data holds.
class Leaderboard : public ResultsScene {
protected:
    int Rank() { return data().tempData.leaderBoardOrder; }
    int Score() { return data().tempData.leaderBoardScore; }
    int Shown(const std::string& label) { return std::stoi(TextOf(label)); }
};

TEST_F(Leaderboard, AFirstLossDriftsAround8000ScrollsFortyRowsAndSavesTheNewRank) {
    // Place 4 counts as a loss, so the rank has to move by the loss tier for 8012.
    Open(kFree, 4);
    game.Advance(1.1f);  // the leaderboard shows after the podium's delay, with the saved rank
    ASSERT_TRUE(Active("leaderBoard"));
    EXPECT_EQ(TextOf("cell_PlayerOrder"), "8012");
    EXPECT_EQ(TextOf("cell_PlayerScore"), "0");
    EXPECT_EQ(TextOf("cell_PlayerName"), "You");
    // Now 1.6 s after the load, just past the start of the run at 1.5 s: the blurred image covers
    // the board and the neighbour rows are hidden.
    game.Advance(0.5f);
    EXPECT_TRUE(Active("blurredImage"));
    EXPECT_FALSE(Active("cell_1"));
    // Takes off the 1.6 s already played, so that the clock stops at `kToLeaderboardEnd`.
    game.Advance(kToLeaderboardEnd - 1.6f);
    EXPECT_FALSE(Active("blurredImage"));
    EXPECT_GE(Rank(), 7963);
    EXPECT_LE(Rank(), 8002);
    // The score was 0 before the loss and cannot fall further.
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(Haptics("SoftImpact"), LeaderboardManager::kScrollRows);
    EXPECT_EQ(Shown("cell_PlayerOrder"), Rank());
    // `cell_3` is the row directly above the player and `cell_1` the one three ranks above.
    EXPECT_EQ(Shown("cell_3Order"), Rank() - 1);
    EXPECT_EQ(Shown("cell_1Order"), Rank() - 3);
    // The scrolling rows are gone half a second after they ran.
    game.Advance(0.6f);
    EXPECT_EQ(game.Find("scrollCell"), nullptr);
    // Saved at the end of the run.
    const std::string saved =
        platform::Files::ReadAllText(platform::Files::Join(game.dataDir(), Database::kFileName)).value_or("");
    // Searches the raw text, so it relies on the save being written without a space after the
    // colon.
    EXPECT_NE(saved.find("\"leaderBoardOrder\":" + std::to_string(Rank())), std::string::npos);
}

TEST_F(Leaderboard, AWinAtRank19KeepsTheRankAndDrawsNeighboursJustAboveIt) {
    // Rank 19 is the first that a win no longer improves, and a score of 40 plus 300 to 999 gives
    // the 340 to 1039 expected below. Both are set before the scene opens, as the run starts from
    // them.
    data().tempData.leaderBoardOrder = 19;
    data().tempData.leaderBoardScore = 40;
    Open(kFree, 1);
    game.Advance(kToLeaderboardEnd);
    EXPECT_EQ(Rank(), 19);
    EXPECT_GE(Score(), 340);
    EXPECT_LE(Score(), 1039);
    // `low` and `high` bound the lead over the player's new score. The three ranges do not
    // overlap, so whatever is drawn, a better rank shows a higher score.
    const struct {
        const char* row;
        int rank, low, high;
    } rows[] = {{"cell_1", 16, 1000, 1199}, {"cell_2", 17, 700, 899}, {"cell_3", 18, 300, 599}};
    const auto& names = platform::FindObjectOfType<LeaderboardManager>(true)->names;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_TRUE(Active(r.row));
        EXPECT_EQ(Shown(std::string(r.row) + "Order"), r.rank);
        const int above = Shown(std::string(r.row) + "Score") - Score();
        EXPECT_GE(above, r.low);
        EXPECT_LE(above, r.high);
        const std::string name = TextOf(std::string(r.row) + "Name");
        const auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end()) << name << " is not one of the given names";
        EXPECT_GE(at - names.begin(), 5) << "neighbours never take the first five names";
    }
    EXPECT_EQ(Shown("cell_PlayerScore"), Score());

    // The neighbours stay for the rest of the run: the next results scene opens with them.
    const std::string first = TextOf("cell_1Name");
    const int firstScore = Shown("cell_1Score");
    // Looks at 1.1 s, before the second run starts, since that run may draw new neighbours.
    Open(kPaid, 2);
    game.Advance(1.1f);
    EXPECT_EQ(TextOf("cell_1Name"), first);
    EXPECT_EQ(Shown("cell_1Score"), firstScore);
    EXPECT_EQ(Shown("cell_1Order"), 16);
}

// Place 2 is a win and place 5 a loss; they must send the rows in opposite directions between the
// same two markers.
TEST_F(Leaderboard, RowsScrollDownAfterAWinAndUpAfterALossWhileThePlayerRowStandsOut) {
    const struct {
        int place;
        const char* from;
        const char* to;
    } cases[] = {{2, "cellTop", "cellDown"}, {5, "cellDown", "cellTop"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        Open(kFree, c.place);
        platform::GameObject* first = nullptr;
        // Steps one frame at a time to catch the first row as it appears, while it still stands at
        // its starting point. It gives up after 120 frames.
        for (int i = 0; i < 120 && !(first = game.Find("scrollCell")); ++i) game.Frames(1);
        ASSERT_NE(first, nullptr);
        const float fromY = game.Find(c.from)->transform.position().y;
        const float toY = game.Find(c.to)->transform.position().y;
        // Makes sure the markers are well apart; otherwise the checks of start and end could pass
        // without any movement.
        ASSERT_GT(std::abs(fromY - toY), 50.0f);
        EXPECT_NEAR(first->transform.position().y, fromY, 0.01f);

        // Every scrolling row is a random stranger: any of the 200 names, rank 5 to 999, score 500 to 4999.
        const auto& names = platform::FindObjectOfType<LeaderboardManager>(true)->names;
        std::vector<platform::Ref<platform::GameObject>> seen;  // handles: a new row may take a gone row's address
        // Watching 60 frames covers the 40 rows, which come one per frame, and leaves time for the
        // board to settle before the final checks.
        for (int frame = 0; frame < 60; ++frame) {
            for (LeaderboardCell* row : platform::FindObjectsOfType<LeaderboardCell>()) {
                platform::GameObject* o = &row->gameObject();
                // The player's and the neighbours' rows are leaderboard cells too, so they are
                // told apart by name. A row already in `seen` is skipped, which makes the final
                // size the number of distinct rows.
                if (o->name != "scrollCell" ||
                    std::any_of(seen.begin(), seen.end(), [o](const auto& r) { return r.Get() == o; }))
                    continue;
                seen.push_back(o->Handle());
                const int rank = std::stoi(row->order->text), score = std::stoi(row->score->text);
                EXPECT_TRUE(rank >= 5 && rank <= 999) << rank;
                EXPECT_TRUE(score >= 500 && score <= 4999) << score;
                EXPECT_NE(std::find(names.begin(), names.end(), row->name->text), names.end()) << row->name->text;
            }
            // Eight frames at 30 per second are about 0.27 s, enough for the 0.2 s crossing and
            // early enough that the first row still exists.
            if (frame == 8) {
                EXPECT_NEAR(first->transform.position().y, toY, 0.01f) << "a row crosses in 0.2 s";
                EXPECT_NEAR(game.Find("cell_Player")->transform.localScale.x, 1.1f, 1e-3f);
            }
            game.Frames(1);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(LeaderboardManager::kScrollRows));
        EXPECT_FALSE(Active("blurredImage"));
        // Once the run is over, the player's row is back from 1.1 to its resting size.
        EXPECT_NEAR(game.Find("cell_Player")->transform.localScale.x, 0.88586f, 1e-3f);
    }
}

}  // namespace

namespace {

// Holds the texts as displayed, so two games can be compared exactly. Index 0 is `cell_1`, and
// index 2 is `cell_3`, directly above the player.
struct Neighbours {
    std::string names[3];
    std::string orders[3];
    std::string scores[3];
};

Neighbours ShownNeighbours(testing_support::GameHarness& game) {
    Neighbours n;
    for (int i = 0; i < 3; ++i) {
        const std::string row = "cell_" + std::to_string(i + 1);
        n.names[i] = game.Widget<platform::Text>(row + "Name")->text;
        n.orders[i] = game.Widget<platform::Text>(row + "Order")->text;
        n.scores[i] = game.Widget<platform::Text>(row + "Score")->text;
    }
    return n;
}

// Opens a results scene after the boot and lets the leaderboard show (its start-up fills the rows).
void OpenBoard(testing_support::GameHarness& game, int place, float seconds) {
    // The order matters: the place is put into the booted game's data, and the results scene has
    // to find it there when it loads.
    game.Boot();
    game.Run("ad unavailable interstitial");
    game.data().teamData.characters[0].lastRaceFinishOrder = place;
    game.LoadScene(kFree);
    game.Advance(seconds);
}

TEST(LeaderboardRestart, TheNeighboursDrawnAfterARaceAreStillAboveThePlayerAfterARestart) {
    testing_support::TempFolder folder;
    driver::BootOptions options;
    options.dataDir = folder.path();
    Neighbours drawn;
    std::string rank;
    {
        // The inner scope ends the first game before the second boots from the same folder, so
        // whatever carries over has gone through the files.
        testing_support::GameHarness game(options);
        // 4.5 s is well past the end of the run at about 3.2 s, so the new neighbours are drawn
        // and shown.
        OpenBoard(game, 1, 4.5f);
        drawn = ShownNeighbours(game);
        rank = game.Widget<platform::Text>("cell_PlayerOrder")->text;
        // Confirms that the rows belong to the new rank; without this the comparison could pass on
        // rows that were not redrawn.
        ASSERT_EQ(drawn.orders[2], std::to_string(std::stoi(rank) - 1));
    }
    testing_support::GameHarness game(options);
    OpenBoard(game, 4, 1.1f);  // the initial view, before this run moves anything
    const Neighbours shown = ShownNeighbours(game);
    EXPECT_EQ(game.Widget<platform::Text>("cell_PlayerOrder")->text, rank);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown.names[i], drawn.names[i]);
        EXPECT_EQ(shown.orders[i], drawn.orders[i]);
        EXPECT_EQ(shown.scores[i], drawn.scores[i]);
    }
}

TEST(LeaderboardRestart, UnreadableKeptNeighboursGiveTheShippedRowsAndAWarning) {
    testing_support::TempFolder folder;
    driver::BootOptions options;
    options.dataDir = folder.path();
    // Written before the game is created, so the boot already meets the unreadable line.
    ASSERT_TRUE(platform::Files::WriteAllText(folder.File(LeaderboardData::kFileName), "8001 x 12 Ana\n"));
    testing_support::GameHarness game(options);
    OpenBoard(game, 4, 1.1f);
    // A default-constructed `LeaderboardData` holds the shipped rows, which spares the test its
    // own copy of them.
    const LeaderboardData shipped;
    EXPECT_EQ(ShownNeighbours(game).names[0], shipped.cell1_name);
    EXPECT_EQ(ShownNeighbours(game).orders[2], std::to_string(shipped.cell3_order));
    EXPECT_EQ(game.events().CountContaining("warning", "kept neighbours are unreadable"), 1);
}

}  // namespace
