// The four tutorials: the first training tutorial, the upgrade tutorial's steps, the skill-shop chain and
// the new-runner chain, with the buttons each step leaves pressable.
#include <gtest/gtest.h>

#include "RosterMenuScenes.h"
#include "content/Widgets.h"
#include "platform/UI.h"

using namespace platform;
using menu_test::MenuPartsTest;
using menu_test::ScreenSetup;

namespace {

// Each test puts values into the save data, starts a screen, then presses buttons or raises events
// and reads back widgets, step counters and the saved file. Open builds a small screen from a
// ScreenSetup, while Reload loads a real scene, and both act as a new start on the same save. The
// data has to be set first, because which tutorial runs is expected to be settled as the screen
// starts. Pressable then shows what a step leaves unlocked, and SavedFile shows that progress was
// written and not just kept in memory.
class Tutorials : public MenuPartsTest {
protected:
    // A name without a button reads as false, so only a true answer also proves that the button
    // exists.
    bool Interactable(const std::string& name) {
        auto* b = game.Widget<Button>(name);
        return b && b->interactable;
    }
    // Names of the screen's tutorial buttons that can be pressed now.
    std::vector<std::string> Pressable() {
        std::vector<std::string> names;
        // The names come in the order of tutorialButtons, which matters when a result is compared
        // with a list. The list belongs to the current ui, so ui must point at the loaded screen.
        for (Button* b : ui->tutorialButtons)
            if (b->interactable) names.push_back(b->name());
        return names;
    }
    // Searches again on each call, so the answer is still right after a Reload. A pointer kept in
    // a test is good only until the next load.
    TutorialManager* Manager() { return FindObjectOfType<TutorialManager>(); }
    void Reload(const std::string& scene) {
        game.LoadScene(scene);
        game.Frames(3);
        // Pressable and the direct ui calls go through this pointer, which would otherwise still
        // mean the screen that was just replaced.
        ui = FindObjectOfType<UIManager>();
    }
};

// The upgrade tutorial's three buttons and another one, on a screen without the first tutorial.
ScreenSetup UpgradeTutorialScreen() {
    ScreenSetup s;
    s.type = sceneTypes::Lobby;
    s.tutorials = true;
    // Captures nothing, so the setup can be returned by value and the function run later, when
    // Open builds the screen.
    s.extra = [](Transform* canvas, UIManager& ui) {
        // Only the speed button sits in this group. Hiding the group therefore leaves the other
        // three buttons, which hang directly on the canvas, as they are.
        GameObject* group = GameObject::CreateUI("incrementalsParent", canvas);
        content::Stretch(group);
        ui.incrementals.speedButton = content::MakeButton(&group->transform, "speedButton", {-200, -400}, {200, 200}, "");
        ui.raceButtonObj = &content::MakeButton(canvas, "raceButtonObj", {0, -560}, {300, 120}, "RACE")->gameObject();
        ui.raceRequierments.openFreeButton = content::MakeButton(canvas, "openFreeButton", {0, 0}, {300, 120}, "FREE");
        // No step asks for this button. It is here so that a step which forgot to lock the rest
        // would show up in Pressable.
        ui.lobbyButton = &content::MakeButton(canvas, "lobbyButton", {250, -560}, {150, 120}, "LOBBY")->gameObject();
    };
    return s;
}

}  // namespace

TEST_F(Tutorials, TheFirstTrainingTutorialShowsTheHoldOrTheTapPanelUntilTheFirstRun) {
    const struct {
        int mechanic;
        const char* panel;
        const char* other;
        const char* text;
    } cases[] = {{0, "tutorialPanel", "tapTaptutorialPanel", "Hold To Run"},
                 {1, "tapTaptutorialPanel", "tutorialPanel", "Tap Tap"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mechanic);
        data().offerData.trainingMechanicType = c.mechanic;
        // The pass before this one ended with both flags true, so they are cleared again or the
        // second mechanic would show no panel.
        data().trainData.isFirstTrain = false;
        data().tutorialData.trainingTutorialFirst = false;
        ScreenSetup s;
        s.type = sceneTypes::Training;
        s.tutorials = true;
        Open(s);
        EXPECT_TRUE(Active(c.panel));
        EXPECT_FALSE(Active(c.other));
        EXPECT_TRUE(Active("tutorialText"));
        game.Run(std::string("expect-ui tutorialText text == \"") + c.text + "\"");
        // This flag is in the file while the panel is still up. The other one, isFirstTrain, is
        // looked for only after the closing event.
        EXPECT_NE(SavedFile().find("\"trainingTutorialFirst\":true"), std::string::npos);

        EventManager::firstTutorialClosed.Raise();
        EXPECT_FALSE(Active(c.panel));
        EXPECT_FALSE(Active("tutorialText"));
        EXPECT_NE(SavedFile().find("\"isFirstTrain\":true"), std::string::npos);

        // Never again on this save.
        Open(s);
        EXPECT_FALSE(Active(c.panel));
        EXPECT_FALSE(Active("tutorialText"));
    }
}

TEST_F(Tutorials, TheReleaseHintFollowsTheTreadmill) {
    ScreenSetup s;
    s.type = sceneTypes::Training;
    s.tutorials = true;
    Open(s);
    // The event carries the wanted state, so true shows the hint and false hides it.
    EventManager::releaseTextActivity.Raise(true);
    EXPECT_TRUE(Active("releaseText"));
    EventManager::releaseTextActivity.Raise(false);
    EXPECT_FALSE(Active("releaseText"));
}

TEST_F(Tutorials, TheUpgradeTutorialIsOffByDefaultAndTouchesNothing) {
    data().tutorialData.trainingTutorialFirst = false;  // would hide the upgrade group if the tutorial were on
    Open(UpgradeTutorialScreen());
    EXPECT_TRUE(Active("incrementalsParent"));
    EXPECT_FALSE(Active("step1"));
    // Equal sizes mean that no tutorial button was locked.
    EXPECT_EQ(Pressable().size(), ui->tutorialButtons.size());
    EXPECT_FALSE(EventManager::tutorial1Activity.Ask());
}

TEST_F(Tutorials, WithTheUpgradeTutorialOnThePanelWaitsForTheFirstTutorial) {
    // This 0 turns the tutorial on and is the one difference from the setup of the test above,
    // where the same trainingTutorialFirst left the group visible.
    data().offerData.hardTutorialType = 0;
    data().tutorialData.trainingTutorialFirst = false;
    Open(UpgradeTutorialScreen());
    EXPECT_FALSE(game.Find("incrementalsParent")->activeSelf());
}

TEST_F(Tutorials, TheUpgradeTutorialStepsLeaveOnlyTheirButtonPressable) {
    data().offerData.hardTutorialType = 0;
    data().tutorialData.trainingTutorialFirst = true;
    Open(UpgradeTutorialScreen());
    EXPECT_TRUE(Active("step1"));
    EXPECT_FALSE(Active("step2"));
    // tutorialCounter has not been touched here, so this is the starting step: step1 with
    // speedButton. Counter 1 then gives step2 with raceButtonObj, and counter 2 gives step3 with
    // openFreeButton.
    EXPECT_EQ(Pressable(), (std::vector<std::string>{"speedButton"}));
    EXPECT_TRUE(ui->isTutorialActive);
    EXPECT_TRUE(EventManager::tutorial1Activity.Ask());

    const struct {
        int counter;
        const char* step;
        const char* button;
    } steps[] = {{1, "step2", "raceButtonObj"}, {2, "step3", "openFreeButton"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.counter);
        // Setting the counter and calling TutorialController stands in for the press that would
        // advance it. APaidSpeedUpgradeAdvancesTheUpgradeTutorial covers a real press.
        data().tutorialData.tutorialCounter = s.counter;
        ui->TutorialController();
        // Checks all three hints each time, so a step must also hide the one before it. The
        // std::string makes this a comparison of text and not of pointers.
        for (const char* name : {"step1", "step2", "step3"}) EXPECT_EQ(Active(name), std::string(name) == s.step) << name;
        EXPECT_EQ(Pressable(), (std::vector<std::string>{s.button}));
    }
    // The third step ends the tutorial for this save.
    EXPECT_TRUE(data().tutorialData.trainingTutorialSecond);
    EXPECT_NE(SavedFile().find("\"trainingTutorialSecond\":true"), std::string::npos);
    data().tutorialData.tutorialCounter = 3;
    ui->TutorialController();
    EXPECT_TRUE(Active("step3"));  // a finished tutorial is left as it was

    // On the next start: nothing, and every button works.
    Open(UpgradeTutorialScreen());
    EXPECT_FALSE(Active("step1"));
    EXPECT_FALSE(Active("step3"));
    EXPECT_EQ(Pressable().size(), ui->tutorialButtons.size());
}

TEST_F(Tutorials, PastTheThirdStepTheHintsAreHidden) {
    data().offerData.hardTutorialType = 0;
    data().tutorialData.trainingTutorialFirst = true;
    // Here the counter is past the steps without the test having set trainingTutorialSecond, so
    // the hints are hidden, whereas the finished tutorial above keeps its last hint.
    data().tutorialData.tutorialCounter = 5;
    Open(UpgradeTutorialScreen());
    for (const char* name : {"step1", "step2", "step3"}) EXPECT_FALSE(Active(name)) << name;
    EXPECT_FALSE(ui->isTutorialActive);
}

// On the real training screen a paid speed upgrade moves the tutorial from its first to its second step.
TEST_F(Tutorials, APaidSpeedUpgradeAdvancesTheUpgradeTutorial) {
    data().offerData.hardTutorialType = 0;
    // Enough for the first speed upgrade, so the click is paid with money and needs no
    // advertisement.
    data().gameplayData.money = 500;
    Reload("TrainingHC");
    EXPECT_TRUE(Active("step1"));
    EXPECT_TRUE(Interactable("speedButton"));
    EXPECT_FALSE(Interactable("staminaButton"));
    game.Click("speedButton");
    EXPECT_EQ(data().tutorialData.tutorialCounter, 1);
    EXPECT_FALSE(Active("step1"));
    EXPECT_TRUE(game.Find("step2")->activeSelf());  // on the race button, which shows once unlocked
    EXPECT_FALSE(Interactable("speedButton"));
    // Interactable reads only the button's own flag, so it can be true while the button is not on
    // screen yet.
    EXPECT_TRUE(Interactable("raceButtonObj"));
}

// --- The skill-shop chain, on the real training screen ------------------------------------------------

class SkillTutorial : public Tutorials {
protected:
    void SetUp() override {
        // The base goes first so that nothing it prepares can overwrite the values below.
        Tutorials::SetUp();
        data().trainData.isFirstTrain = true;  // the first tutorial is behind the player
        data().gameplayData.totalRaceCounter = 2;  // the skills button is earned
        data().tempData.isFirstRaceButton = true;
    }
};

// skillState is 0 while the chain has not started. Here it goes to 1 at the start, 2 when the shop
// is opened, 3 when the first skill is selected and 4 when it is learned.
TEST_F(SkillTutorial, StartsWhenTheSkillsButtonIsOnScreenAndTheFirstSkillCanBePaid) {
    data().gameplayData.money = 2000;
    Reload("TrainingHC");
    EXPECT_EQ(Manager()->skillState, 1);
    EXPECT_TRUE(Active("skillMenuButton"));
    EXPECT_EQ(Pressable(), (std::vector<std::string>{"skillButtonObj"}));
    // Written as the chain starts, not when it ends, so a later start on this save does not begin
    // it again.
    EXPECT_NE(SavedFile().find("\"canBuySkillTutorial\":true"), std::string::npos);

    // Selecting a skill before the shop is open is no tutorial step.
    EventManager::firstSkillClicked.Raise();
    EXPECT_EQ(Manager()->skillState, 1);

    game.Click("skillButtonObj");
    EXPECT_EQ(Manager()->skillState, 2);
    EXPECT_FALSE(Active("skillMenuButton"));
    EXPECT_TRUE(game.Find("skillFirstClick")->activeSelf());
    game.Advance(1);
    EXPECT_TRUE(Interactable("skill1Toggle"));
    EXPECT_FALSE(Interactable("skill2Toggle"));
    EXPECT_FALSE(Interactable("learnButton"));

    game.Click("skill1Toggle");
    EXPECT_EQ(Manager()->skillState, 3);
    EXPECT_TRUE(Active("skillLearn"));
    EXPECT_TRUE(Interactable("learnButton"));
    EXPECT_FALSE(Interactable("skill1Toggle"));

    game.Click("learnButton");
    EXPECT_EQ(Manager()->skillState, 4);
    EXPECT_FALSE(Active("skillLearn"));
    EXPECT_TRUE(data().teamData.characters[0].skill.isSpeedSkillSelected);
    // The end of the chain gives back buttons that its steps had locked.
    EXPECT_TRUE(Interactable("speedButton"));
    EXPECT_TRUE(Interactable("lobbyButton"));

    // Once per save.
    data().gameplayData.money = 9000;
    Reload("TrainingHC");
    EXPECT_EQ(Manager()->skillState, 0);
    for (const char* name : {"skillButtonObj", "speedButton", "lobbyButton", "settingsButton"})
        EXPECT_TRUE(Interactable(name)) << name;
}

TEST_F(SkillTutorial, AnOfferThatClosesTheShopMidwayLeadsBackToTheSkillsButton) {
    data().gameplayData.money = 2000;
    Reload("TrainingHC");
    game.Click("skillButtonObj");
    game.Advance(1);
    game.Click("skill1Toggle");
    // The rest says something only if the shop closes in the middle of the chain, so the test
    // stops here otherwise.
    ASSERT_EQ(Manager()->skillState, 3);
    EventManager::closeSkillShop.Raise();  // what every offer does before it shows
    // Back to 1 and not to 0: the chain stays alive although its flag is already saved, and the
    // next press on the skills button leads to 2 again.
    EXPECT_EQ(Manager()->skillState, 1);
    EXPECT_TRUE(Active("skillMenuButton"));
    EXPECT_FALSE(Active("skillLearn"));
    EXPECT_EQ(Pressable(), (std::vector<std::string>{"skillButtonObj"}));
    game.Advance(1);
    game.Click("skillButtonObj");
    EXPECT_EQ(Manager()->skillState, 2);
}

TEST_F(SkillTutorial, WaitsWhileTheFirstSkillCannotBePaidOrTheFirstTutorialShows) {
    // One short of the 1500 that the first skill costs.
    data().gameplayData.money = 1499;
    Reload("TrainingHC");
    EXPECT_EQ(Manager()->skillState, 0);

    data().gameplayData.money = 1600;
    // Undoes the value from SetUp, so now the money is there and only the first tutorial holds the
    // chain back.
    data().trainData.isFirstTrain = false;
    Reload("TrainingHC");
    EXPECT_TRUE(Active("tutorialPanel"));
    EXPECT_EQ(Manager()->skillState, 0);
    EventManager::firstTutorialClosed.Raise();
    // No reload is needed: the chain starts within a frame of the closing event, so its conditions
    // are looked at again while the screen runs.
    game.Frames(1);
    EXPECT_EQ(Manager()->skillState, 1);
}

// --- The new-runner chain, on the real lobby screen --------------------------------------------------

TEST_F(Tutorials, TheNewRunnerTutorialLeadsThroughTheArrowToTheFirstPurchase) {
    // Exactly enough, as 4999 in the next test does not start the chain. charState then runs from
    // 1 through 2, after the arrow, to 3, after the purchase.
    data().gameplayData.money = 5000;
    Reload("LobbyHyper");
    TutorialManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->charState, 1);
    EXPECT_TRUE(Active("newCharChange"));
    EXPECT_EQ(Pressable(), (std::vector<std::string>{"arrowRightButton"}));
    // Saved when the chain starts, before any runner is bought.
    EXPECT_NE(SavedFile().find("\"boughtCharacterTutorial\":true"), std::string::npos);
    auto* roster = FindObjectOfType<CharacterChooseController>();
    EXPECT_TRUE(roster->swipeLock);  // the chain follows the arrow, not a swipe

    game.Click("arrowRightButton");
    EXPECT_EQ(manager->charState, 2);
    EXPECT_FALSE(Active("newCharChange"));
    EXPECT_TRUE(Active("newCharOpen"));
    EXPECT_EQ(Pressable(), (std::vector<std::string>{"unlockButton"}));

    game.Click("unlockButton");
    EXPECT_EQ(manager->charState, 3);
    EXPECT_FALSE(Active("newCharOpen"));
    EXPECT_TRUE(data().teamData.characters[1].isUnlocked);
    // The purchase also selects the new runner, with no further press.
    EXPECT_EQ(data().teamData.selectedCharacterIndex, 1);
    for (const char* name : {"arrowLeftButton", "arrowRightButton", "trainingButton", "raceButtonObj"})
        EXPECT_TRUE(Interactable(name)) << name;
    // The buttons are free at once, but the swipe lock is checked only after this wait.
    game.Advance(0.6f);
    EXPECT_FALSE(roster->swipeLock);
}

TEST_F(Tutorials, TheNewRunnerTutorialWaitsForTheMoneyAndRunsOncePerSave) {
    data().gameplayData.money = 4999;
    Reload("LobbyHyper");
    EXPECT_EQ(Manager()->charState, 0);
    // A start without the money must not use up the one chance this save has.
    EXPECT_FALSE(data().tutorialData.boughtCharacterTutorial);

    // Now the money is there and the flag alone has to stop the chain.
    data().tutorialData.boughtCharacterTutorial = true;
    data().gameplayData.money = 6000;
    Reload("LobbyHyper");
    EXPECT_EQ(Manager()->charState, 0);
    for (const char* name : {"arrowLeftButton", "arrowRightButton", "trainingButton", "raceButtonObj"})
        EXPECT_TRUE(Interactable(name)) << name;
}

TEST_F(Tutorials, ChainEventsOutsideTheirStepChangeNothing) {
    // Too little to start the chain, so charState is 0 when the events arrive and none of them may
    // move it or lock a button.
    data().gameplayData.money = 100;
    Reload("LobbyHyper");
    TutorialManager* manager = Manager();
    EventManager::leftCharOpen.Raise();
    EventManager::leftCharChangeClicked.Raise();
    EventManager::skillLearnClicked.Raise();
    EXPECT_EQ(manager->charState, 0);
    for (const char* name : {"arrowLeftButton", "arrowRightButton", "trainingButton", "raceButtonObj"})
        EXPECT_TRUE(Interactable(name)) << name;
    EXPECT_FALSE(EventManager::tutorial2Activity.Ask());
    EXPECT_FALSE(EventManager::tutorial3Activity.Ask());
}
