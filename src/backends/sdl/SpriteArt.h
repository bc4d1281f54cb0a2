// The game's pictures, drawn in code. Each entry paints one sprite into a Painter of its cell size.
//
// Shapes (drawn by the UI as rounded rectangles of the Image colour and cornerRadius, crisp at any size):
// "", panel, button, track, card_*, stage_*, ...; fully rounded: circle, dot, knob, pill.
//
// Tinting: the renderer multiplies a sprite by its Image colour. Symbols are painted white so that the
// colour the content gives them is the colour on screen (arrows, tick, cross, lock, gear, clock,
// infinity, play, star, ring, runner, sound, skill_sprint / skill_block / skill_stamina...). Pictures are painted in their own colours
// and want a white Image colour (coin, coins, ad badge, cups, medals, flags, treadmills, heart, bolt,
// shield, steroid, drink, crown, chest, the offer pictures, the tutorial hand with its dark rim, and the
// settings switches sound_on/off and haptic_on/off, dark with a green or red mark for white buttons); the
// vignette and gradient are white so that they take the Image colour.
#pragma once

#include <string>
#include <string_view>

#include "backends/sdl/Painter.h"

namespace desktop {

struct SpriteArt {
    int cellsWide = 1;  // cell size in units of 128 px
    int cellsHigh = 1;
    void (*paint)(Painter& p, std::string_view arg) = nullptr;
    std::string arg;    // e.g. the flag's country code or the treadmill level
};

// The picture of a (normalised) sprite name; paint == nullptr when we have none.
SpriteArt FindSpriteArt(const std::string& normalisedName);
// Lower case, '-', ' ' and '.' to '_', "icon_" / "_icon" / "_sprite" and "ui_" removed.
std::string NormaliseSpriteName(std::string_view name);
// Names the UI draws as shapes (rounded rectangles of the Image colour) rather than pictures.
bool IsShapeSprite(const std::string& normalisedName);

// Flags by ISO country code (FlagArt.cpp); false when the code is unknown.
bool PaintFlag(Painter& p, std::string_view code);

}  // namespace desktop
