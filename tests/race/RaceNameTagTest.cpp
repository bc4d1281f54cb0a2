// The opponents' name tags stay legible and never fill the view: whatever a runner's distance from the
// camera, its tag draws between 17 and 30 pixels of cap height on the 1280-tall screen.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/CameraBrain.h"
#include "platform/SceneData.h"
#include "race/RaceFixture.h"

namespace {

using namespace race_test;

class RaceNameTags : public RaceScene {
protected:
    // The tag's cap height in design pixels as seen from `pose`; NAN when it is behind the camera.
    static float CapPixels(const RaceCharacterMovement& runner, const platform::CameraPose& pose) {
        const platform::Transform& tag = runner.nameText->transform();
        const float depth = platform::Dot(tag.position() - pose.position, pose.forward);
        if (depth <= 0.1f) return NAN;
        const float perPixel = 2 * depth * std::tan(pose.fieldOfView * 0.5f * 3.14159265f / 180) / 1280;
        return runner.nameText->fontSize / perPixel;
    }
};

TEST_F(RaceNameTags, DrawBetweenALegibleAndAModestSizeAtEveryDistance) {
    Open();
    UntilStart();
    int seen = 0;
    // Through the race, while the field spreads out: leaders far ahead, the last ones close to the camera.
    for (float at : {0.5f, 8.0f, 16.0f, 24.0f}) {
        AdvanceTo(kJoining + kCountdown + at);
        // The camera moves after the frame's updates: the tags are sized from the pose the frame began with.
        const platform::CameraPose pose = platform::CameraBrain::Instance().pose();
        game.Frames(1);
        for (RaceCharacterMovement* runner : opponents()) {
            SCOPED_TRACE(testing::Message() << "slot " << runner->indexChar << " at " << at << " s");
            const float px = CapPixels(*runner, pose);
            if (std::isnan(px)) continue;
            ++seen;
            EXPECT_GE(px, 17 - 0.01f);
            EXPECT_LE(px, 30 + 0.01f);
        }
    }
    EXPECT_GT(seen, 8) << "hardly any tag was in front of the camera";
}

}  // namespace
