// Two scenes of our own for looking at the renderer (not part of the game): "Gallery" shows every mesh,
// the runner in each pose, particles, world text and the camera shake; "SpriteGallery" shows every
// code-drawn sprite and the UI looks (fills, rotation, lips, toggles, disabled and pressed buttons);
// "AdGallery" is the sprite gallery under the ad network's test ad and banner.
#pragma once

namespace stride {

void RegisterGalleryScenes();

}  // namespace stride
