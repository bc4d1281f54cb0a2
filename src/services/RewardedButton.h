// The one pattern of every button that pays out after a rewarded video: check that a video can be shown
// and that the button has no video pending, mark it pending, show the video, clear the mark when the
// video is skipped or fails, grant when it is watched to the end. The flows differ only in what they do
// around those steps, so each step is a slot that runs at its fixed place:
//
//   pressed    before the check, on every press (the offers, the upgrades and the rewarded race report
//              the press here, so even a refused press is counted)
//   accepted   after the check passed and the mark is set, before the video (click sound, haptic, and
//              reports that count only accepted presses)
//   finished   the video was watched to the end; the mark stays set: the grant clears it when the button
//              may be pressed again (some flows clear it at once, some after a routine, some never)
//   declined   the video was skipped or failed, after the mark was cleared
//
// The mark is a member of `owner` (it may be shared with the screen's other choices); the result
// callbacks end with the owner, so a screen left before the video ends gets nothing.
//
// The race's energy drink (no report, no click, only the haptic):
//   RewardedButton::Press(this, buttonClicked, {
//       .accepted = [] { EventManager::invokeHaptic.Raise(vibrationTypes::Selection); },
//       .finished = [this] { StartCoroutine(DrinkEnergy()); }});   // clears buttonClicked when done
// The results' claim (checks before it reports; the flag is shared with the plain-prize and next buttons):
//   RewardedButton::Press(this, buttonClicked, {
//       .accepted = [this] { StopBar(); VestrelManager::instance->RwClaimPressed(); Click(); },
//       .finished = [this] { VestrelManager::instance->RwClaimSuccess(); Click(); PayOut(multiplier * prize); },
//       .declined = [this] { MoveBarAgain(); }});
#pragma once

#include <functional>

#include "platform/Object.h"

class RewardedButton {
public:
    struct Steps {
        std::function<void()> pressed = nullptr;
        std::function<void()> accepted = nullptr;
        std::function<void()> finished = nullptr;
        std::function<void()> declined = nullptr;
    };

    // Returns whether the video was asked for (false: refused, nothing but `pressed` ran).
    static bool Press(platform::Component* owner, bool& pending, Steps steps);
};
