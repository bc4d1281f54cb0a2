// How the team's runners look on every screen, and the one way scenes dress a humanoid body: the mesh,
// its HumanoidLook and one material per colour slot. A runner looks the same wherever it stands and
// whatever its object is called.
#pragma once

#include <string>

#include "platform/Math.h"
#include "platform/SceneData.h"

namespace content::runners {

using platform::Color;
using platform::HumanoidLook;

struct Outfit {
    Color shirt;
    Color shorts = Color::Hex(0x2B2F36);
    Color skin = Color::Hex(0xF2C29B);
    Color headwear = Color::White();
    Color shoes = Color::White();
    HumanoidLook::Headwear headwearKind = HumanoidLook::Headwear::Cap;
    float build = 1;
};

// By runner index: coral with a white cap, teal with a yellow hairband, violet with a white cap.
inline constexpr Outfit kTeam[3] = {
    {Color::Hex(0xFF6F61)},
    {Color::Hex(0x1FB5A8), Color::Hex(0x2B2F36), Color::Hex(0xF2C29B), Color::Hex(0xFFD23F), Color::White(),
     HumanoidLook::Headwear::Hairband},
    {Color::Hex(0x8A5CF6)},
};

// Makes `renderer` a humanoid in `outfit`; every slot's material is its own and named `materialName`.
void Dress(platform::MeshRenderer& renderer, const Outfit& outfit, const std::string& materialName);

}  // namespace content::runners
