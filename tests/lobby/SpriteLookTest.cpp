// A code-drawn button takes the face and lip colour of the picture it shows, frame by frame, whatever
// changes: the picture, the table of looks, or the image itself.
#include <gtest/gtest.h>

#include "content/lobby/SpriteLook.h"
#include "platform/Engine.h"
#include "platform/UI.h"

using namespace platform;
using content::SpriteLook;

namespace {

// Runs SpriteLook on a bare button, with the engine but without a game. Each frame the component
// looks up the image's sprite name in its table and writes the face, the lip and the grey flag, so
// a step has to pass between a change and its check. Show() does both, even when the name stays
// the same. The engine is shared, so it is reset around each test.
const Color kRed(1, 0, 0, 1), kDarkRed(0.5f, 0, 0, 1), kBlue(0, 0, 1, 1), kDarkBlue(0, 0, 0.5f, 1);
const Color kGreen(0, 1, 0, 1), kDarkGreen(0, 0.5f, 0, 1), kGrey(0.5f, 0.5f, 0.5f, 1);

class SpriteLooks : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        button = GameObject::Create("button");
        image = button->AddComponent<Image>();
        look = button->AddComponent<SpriteLook>();
        // The grey flag is left out here and defaults to true, as the first check shows.
        look->looks["normal"] = {kRed, kDarkRed};
        look->looks["offer"] = {kBlue, kDarkBlue, /*greyWhenDisabled*/ false};
        Show("normal");
    }
    void TearDown() override { Engine::Instance().Reset(); }
    void Show(const char* picture) {
        image->sprite.name = picture;
        Engine::Instance().Step(1.0f / 30);
    }
    void ExpectLook(Color face, Color lip, bool grey) const {
        EXPECT_EQ(image->color, face);
        EXPECT_EQ(image->lipColor, lip);
        EXPECT_EQ(image->greyWhenDisabled, grey);
    }
    GameObject* button = nullptr;
    Image* image = nullptr;
    SpriteLook* look = nullptr;
};

TEST_F(SpriteLooks, TheColoursFollowThePictureAndAPictureWithoutALookLeavesThemAlone) {
    ExpectLook(kRed, kDarkRed, true);
    Show("offer");
    ExpectLook(kBlue, kDarkBlue, false);
    image->color = kGrey;  // someone else's paint is overwritten on the next frame
    Show("offer");
    ExpectLook(kBlue, kDarkBlue, false);
    Show("plain");
    // "plain" has no entry, so the colours of "offer" stay instead of falling back to a default.
    ExpectLook(kBlue, kDarkBlue, false);
    Show("normal");
    ExpectLook(kRed, kDarkRed, true);
}

TEST_F(SpriteLooks, ALookAddedOrChangedLaterAppliesToThePictureShown) {
    // The picture is shown before its look exists, so a lookup made only when the name changes
    // would miss the entry added next.
    Show("boost");
    look->looks["boost"] = {kGreen, kDarkGreen};
    Show("boost");
    ExpectLook(kGreen, kDarkGreen, true);
    look->looks["boost"].face = kGrey;
    Show("boost");
    ExpectLook(kGrey, kDarkGreen, true);
}

TEST_F(SpriteLooks, AnImageThatReplacesTheDestroyedOneIsColouredToo) {
    button->DestroyComponent(image);
    // This frame runs with no image at all, which the component has to survive; the test's own
    // pointer is stale until the next line.
    Engine::Instance().Step(1.0f / 30);
    image = button->AddComponent<Image>();
    Show("offer");
    ExpectLook(kBlue, kDarkBlue, false);
}

}  // namespace
