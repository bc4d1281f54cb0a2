// Where things stand on a race track, shared by every builder of a race scene (the course with its runners
// and volumes, the scenery, the cameras and effects). World units, y up; the track runs along +z from the
// start line at z = kStartZ.
#pragma once

#include "platform/Math.h"

namespace content::racelayout {

using platform::Vector3;

// Lanes across x, one per runner slot. The finish tape splits its three segments at x = 2 and x = 3, so
// slots 0 and 1 break the left segment, slot 2 the middle one and slots 3 and 4 the right one.
constexpr int kLaneCount = 5;
constexpr float kLaneWidth = 1.0f;
constexpr float kLaneX[kLaneCount] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f};
constexpr float kTrackCentreX = 2.5f;
constexpr float kTrackWidth = kLaneCount * kLaneWidth;  // the running surface, lines included
constexpr float kTapeLeftBound = 2.0f;                  // x below: left tape segment
constexpr float kTapeRightBound = 3.0f;                 // x from here: right tape segment

constexpr float kStartZ = 0.0f;
constexpr float kFinalStretchZ = 280.0f;  // from here every runner is in its final stretch
constexpr float kFinishZ = 303.0f;        // a runner at this z has finished, trigger or not
// The track goes on past the line so that the runners coast to a stop on it.
constexpr float kTrackBeginZ = -12.0f;
constexpr float kTrackEndZ = 350.0f;
constexpr float kTrackLength = kTrackEndZ - kTrackBeginZ;

// A box volume: centre and full size.
struct Box {
    Vector3 centre;
    Vector3 size;
};
// The end trigger spans every lane; its near face is the finish line.
constexpr Box kEndTrigger{{kTrackCentreX, 1.0f, kFinishZ + 0.5f}, {kTrackWidth + 1.0f, 2.0f, 1.0f}};
// The finish tape's trigger, at the line.
constexpr Box kTapeTrigger{{kTrackCentreX, 1.0f, kFinishZ}, {kTrackWidth + 1.0f, 2.0f, 0.6f}};
// The photo-finish volume: the last metres before the line.
constexpr Box kNearMissVolume{{kTrackCentreX, 1.0f, 297.0f}, {kTrackWidth, 2.0f, 10.0f}};
// A runner's own box (for trigger contacts), relative to its feet.
constexpr Box kRunnerBox{{0.0f, 0.9f, 0.0f}, {0.6f, 1.8f, 0.6f}};

}  // namespace content::racelayout
