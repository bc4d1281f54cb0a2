// The championship stage moves once per results scene, in the handler that pays: a claim whose video is
// skipped or fails leaves it alone, whichever choice follows. After the fifth stage comes the first again.
#include <gtest/gtest.h>

#include "ResultsScene.h"
#include "platform/SceneData.h"

using namespace results_test;

namespace {

class Championship : public ResultsScene {
protected:
    void AtStage(int stage) { data().offerData.championshipStateIndex = stage; }
    int Stage() { return data().offerData.championshipStateIndex; }
    int Finished() { return data().offerData.chamoionshipFinishedCount; }
    void TakePlainPrize() {
        game.Advance(3.6f);
        game.Click("getMoneyButton");
    }
};

TEST_F(Championship, EachChoiceMovesTheStageOnceAndOnlyAWonFreeFinalClaimedCountsAFinish) {
    struct Case {
        const char* scene;
        int place;
        int stage;
        bool claim;  // else the plain prize (or the lose button after places 4 and 5)
        int stageAfter;
        int finishedAdded;
    };
    const Case cases[] = {
        {kFree, 1, 5, true, 1, 1},   // the final won and claimed
        {kFree, 2, 5, false, 1, 0},  // won, plain prize: a new championship, not counted
        {kFree, 3, 2, true, 3, 0},
        {kFree, 1, 4, false, 5, 0},
        {kFree, 4, 5, false, 1, 0},  // a lost final wraps to the first stage
        {kFree, 5, 3, false, 4, 0},  // a lost free race still moves the stage on
        {kPaid, 1, 5, true, 1, 0},   // paid and rewarded races never finish the championship
        {kRewarded, 2, 5, false, 1, 0},
        {kRewarded, 3, 1, true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " place " + std::to_string(c.place) + " stage " + std::to_string(c.stage) +
                     (c.claim ? " claim" : " plain"));
        game.LoadScene("TrainingHC");
        game.Frames(2);
        AtStage(c.stage);
        const int finished = Finished();
        Open(c.scene, c.place);
        game.Advance(kToPanel);
        EXPECT_EQ(Stage(), c.stage) << "nothing moves before a choice";
        if (c.place > 3) {
            game.Click("loseButton");
        } else if (c.claim) {
            game.Click("claimButton");
            EXPECT_EQ(Stage(), c.stage) << "nothing moves before the video has been watched";
            AdAnswers("finish");
        } else {
            TakePlainPrize();
        }
        EXPECT_EQ(Stage(), c.stageAfter);
        EXPECT_EQ(Finished() - finished, c.finishedAdded);
    }
}

TEST_F(Championship, ASkippedOrFailedClaimMovesNothingWhateverFollows) {
    for (const char* answer : {"skip", "fail"}) {
        for (bool thenClaim : {true, false}) {
            SCOPED_TRACE(std::string(answer) + (thenClaim ? ", then a watched claim" : ", then the plain prize"));
            game.LoadScene("TrainingHC");
            game.Frames(2);
            AtStage(5);
            const int finished = Finished();
            OpenToPanel(kFree, 1);
            game.Click("claimButton");
            AdAnswers(answer);
            EXPECT_EQ(Stage(), 5);
            EXPECT_EQ(Finished(), finished);
            // The bar moves on and the choice is open again; the claim texts' pulse stays off.
            const std::string stopped = TextOf("claimValueText");
            game.Advance(0.6f);
            EXPECT_NE(TextOf("claimValueText"), stopped);
            EXPECT_FALSE(game.Widget<platform::Animator>("claimTexts")->enabled());
            if (thenClaim) {
                game.Click("claimButton");
                AdAnswers("finish");
                EXPECT_EQ(Finished(), finished + 1);
            } else {
                TakePlainPrize();
                EXPECT_EQ(Finished(), finished);
            }
            EXPECT_EQ(Stage(), 1);
            EXPECT_EQ(Analytics("rw_claim_pressed"), thenClaim ? 2 : 1);
            game.events().Clear();
        }
    }
}

}  // namespace
