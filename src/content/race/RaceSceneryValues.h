// Every value the race scenery chooses, in one place: the track, the finish, and the five places a race is
// run in (city stadium, beach rock, seaside, forest, desert), each as a palette, a light and sky, and rows
// of props. Units: world units (y up, the track runs along +z, lane i centred on x = i + 0.5).
//
// Props are drawn in their own space with the track towards +x and their foot on y = 0; the builder turns
// the ones on the right-hand side round to face the track.
#pragma once

#include <span>

#include "platform/Math.h"

namespace content::racescenery::values {

using platform::Color;
using platform::Vector3;

// Track: five lanes, the start at z 0, the finish line at 303, a run-out beyond it.
constexpr int kLanes = 5;
constexpr float kLaneWidth = 1;
constexpr float kLaneX[kLanes] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f};
constexpr float kTrackLeft = 0, kTrackRight = 5;  // outer lane edges
constexpr float kStartZ = 0;
constexpr float kFinishZ = 303;
constexpr float kTrackFromZ = -30, kTrackToZ = 345;
constexpr float kTrackTop = 0.02f;          // the lanes' surface height
constexpr float kLineWidth = 0.05f;
constexpr float kKerbWidth = 0.35f;         // a raised border along both outer edges
constexpr float kFinishLineDepth = 0.6f;    // the chequered strip
constexpr float kGantryHeight = 6.5f, kGantryPostX = 0.75f;  // above the race camera; posts outside the outer lanes
constexpr float kSideGroundWidth = 60;      // ground beside the track, each side (unless a look says less)

// Colour roles of the props and the ground; each look gives every role a colour (and some a texture).
enum Role {
    kGround, kTrunk, kLeaves, kLeavesDark, kRock, kStand, kCrowd, kRoof, kBuilding, kAccentA, kAccentB, kCactus,
    kDune, kWater, kPole, kLamp, kRoleCount
};
struct RoleLook {
    Color colour;
    const char* texture = "";  // procedural texture of the renderer, "" plain
    float smoothness = 0.2f;
};

struct PropPart {
    const char* mesh;
    Vector3 at, scale, euler;
    Role role;
};

// Shapes. Stands are 20 long (z), the rest are single pieces.
constexpr PropPart kGrandstand[] = {
    {"box", {-0.9f, 0.35f, 0}, {1.4f, 0.7f, 20}, {}, kStand},
    {"box", {-2.3f, 0.7f, 0}, {1.4f, 1.4f, 20}, {}, kStand},
    {"box", {-3.7f, 1.05f, 0}, {1.4f, 2.1f, 20}, {}, kStand},
    {"box", {-0.95f, 1.0f, 0}, {1.1f, 0.6f, 19.6f}, {}, kCrowd},
    {"box", {-2.35f, 1.7f, 0}, {1.1f, 0.6f, 19.6f}, {}, kCrowd},
    {"box", {-3.75f, 2.4f, 0}, {1.1f, 0.6f, 19.6f}, {}, kCrowd},
    {"box", {-4.6f, 2.6f, 0}, {0.3f, 5.2f, 20}, {}, kStand},
    {"box", {-2.6f, 5.2f, 0}, {4.6f, 0.18f, 20}, {0, 0, -7}, kRoof},
};
constexpr PropPart kCrowdBank[] = {
    {"box", {-1.0f, 0.3f, 0}, {1.8f, 0.6f, 7}, {}, kStand},
    {"box", {-1.0f, 0.9f, 0}, {1.4f, 0.6f, 6.6f}, {}, kCrowd},
    {"box", {-1.0f, 2.0f, 0}, {2.2f, 0.1f, 7.2f}, {0, 0, -4}, kAccentA},
    {"cylinder", {-0.1f, 1.0f, -3.4f}, {0.08f, 2.0f, 0.08f}, {}, kPole},
    {"cylinder", {-0.1f, 1.0f, 3.4f}, {0.08f, 2.0f, 0.08f}, {}, kPole},
};
constexpr PropPart kFloodlight[] = {
    {"cylinder", {0, 6, 0}, {0.3f, 12, 0.3f}, {}, kPole},
    {"box", {0.3f, 12.2f, 0}, {0.5f, 1.2f, 2.4f}, {0, 0, -15}, kLamp},
};
constexpr PropPart kTower[] = {
    {"box", {-4, 11, 0}, {7, 22, 9}, {}, kBuilding},
    {"box", {-4, 22.3f, 0}, {7.3f, 0.6f, 9.3f}, {}, kRoof},
};
constexpr PropPart kBlock[] = {
    {"box", {-3, 6, 0}, {6, 12, 12}, {}, kBuilding},
    {"box", {-3, 12.2f, 0}, {6.2f, 0.4f, 12.2f}, {}, kAccentB},
};
constexpr PropPart kAdBoard[] = {
    {"box", {0, 0.45f, 0}, {0.12f, 0.9f, 4.6f}, {}, kAccentA},
    {"box", {0.07f, 0.45f, 0}, {0.02f, 0.28f, 4.6f}, {}, kAccentB},
};
constexpr PropPart kTree[] = {
    {"cylinder", {0, 1.0f, 0}, {0.32f, 2.0f, 0.32f}, {}, kTrunk},
    {"sphere", {0, 2.8f, 0}, {2.4f, 2.2f, 2.4f}, {}, kLeaves},
    {"sphere", {0.35f, 3.7f, -0.25f}, {1.5f, 1.4f, 1.5f}, {}, kLeavesDark},
};
constexpr PropPart kPine[] = {
    {"cylinder", {0, 0.7f, 0}, {0.34f, 1.4f, 0.34f}, {}, kTrunk},
    {"cone", {0, 2.5f, 0}, {2.6f, 2.8f, 2.6f}, {}, kLeavesDark},
    {"cone", {0, 4.1f, 0}, {1.9f, 2.4f, 1.9f}, {}, kLeaves},
};
constexpr PropPart kPalm[] = {
    {"cylinder", {0.1f, 1.1f, 0}, {0.26f, 2.3f, 0.26f}, {0, 0, -5}, kTrunk},
    {"cylinder", {0.4f, 3.2f, 0}, {0.22f, 2.1f, 0.22f}, {0, 0, -12}, kTrunk},
    {"sphere", {0.6f, 4.25f, 0}, {0.6f, 0.45f, 0.6f}, {}, kTrunk},
    {"sphere", {0.6f, 4.45f, 0}, {1.5f, 0.55f, 1.5f}, {}, kLeavesDark},
    {"sphere", {0.6f, 4.3f, 0}, {0.8f, 0.22f, 3.8f}, {12, 0, 0}, kLeaves},
    {"sphere", {0.6f, 4.3f, 0}, {0.8f, 0.22f, 3.8f}, {-12, 60, 0}, kLeaves},
    {"sphere", {0.6f, 4.3f, 0}, {0.8f, 0.22f, 3.8f}, {12, 120, 0}, kLeaves},
};
constexpr PropPart kRocks[] = {
    {"sphere", {0, 0.35f, 0}, {1.8f, 1.1f, 1.5f}, {0, 20, 0}, kRock},
    {"sphere", {0.8f, 0.25f, 0.7f}, {1.0f, 0.7f, 0.9f}, {}, kRock},
    {"sphere", {-0.5f, 0.2f, -0.9f}, {0.8f, 0.5f, 0.7f}, {}, kRock},
};
constexpr PropPart kCliff[] = {
    {"sphere", {-4, 1.5f, 0}, {7, 7, 9}, {0, 25, 0}, kRock},
    {"sphere", {-2.2f, 0.6f, 3.5f}, {3.5f, 3, 3.6f}, {}, kRock},
    {"sphere", {-6, 3.5f, -2}, {6, 6, 6}, {}, kRock},
};
constexpr PropPart kCactusPlant[] = {
    {"capsule", {0, 1.2f, 0}, {0.5f, 2.4f, 0.5f}, {}, kCactus},
    {"capsule", {0.5f, 1.5f, 0}, {0.32f, 0.9f, 0.32f}, {}, kCactus},
    {"capsule", {0.3f, 1.1f, 0}, {0.3f, 0.5f, 0.3f}, {0, 0, 90}, kCactus},
    {"capsule", {-0.45f, 1.8f, 0}, {0.3f, 0.7f, 0.3f}, {}, kCactus},
    {"capsule", {-0.28f, 1.5f, 0}, {0.28f, 0.4f, 0.28f}, {0, 0, 90}, kCactus},
};
constexpr PropPart kDuneHill[] = {
    {"sphere", {-6, 0, 0}, {14, 3.2f, 20}, {}, kDune},
};
constexpr PropPart kMesa[] = {
    {"box", {-8, 4, 0}, {8, 8, 12}, {0, 10, 0}, kRock},
    {"box", {-8, 8.3f, 0}, {9, 0.6f, 13}, {0, 10, 0}, kAccentB},
};
constexpr PropPart kUmbrella[] = {
    {"cylinder", {0, 1.0f, 0}, {0.06f, 2.0f, 0.06f}, {}, kPole},
    {"cone", {0, 2.15f, 0}, {2.0f, 0.55f, 2.0f}, {}, kAccentA},
    {"box", {0.5f, 0.015f, 0.6f}, {0.8f, 0.03f, 1.7f}, {0, 15, 0}, kAccentB},
};
constexpr PropPart kBeachHut[] = {
    {"box", {-1, 1.0f, 0}, {1.9f, 2.0f, 2.1f}, {}, kBuilding},
    {"box", {-1, 2.2f, 0}, {2.2f, 0.35f, 2.4f}, {}, kAccentA},
    {"box", {-0.04f, 0.8f, 0}, {0.02f, 1.4f, 0.75f}, {}, kAccentB},
};
constexpr PropPart kLighthouse[] = {
    {"cylinder", {-6, 6, 0}, {2.4f, 12, 2.4f}, {}, kBuilding},
    {"cylinder", {-6, 3.5f, 0}, {2.45f, 1.4f, 2.45f}, {}, kAccentA},
    {"cylinder", {-6, 8.2f, 0}, {2.45f, 1.4f, 2.45f}, {}, kAccentA},
    {"cylinder", {-6, 12.6f, 0}, {1.6f, 1.2f, 1.6f}, {}, kLamp},
    {"cone", {-6, 13.7f, 0}, {2.1f, 1.0f, 2.1f}, {}, kAccentA},
};
constexpr PropPart kHill[] = {
    {"sphere", {-14, 0, 0}, {26, 12, 34}, {}, kLeavesDark},
};
constexpr PropPart kFence[] = {
    {"box", {0, 0.65f, 0}, {0.08f, 0.1f, 4}, {}, kTrunk},
    {"box", {0, 0.35f, 0}, {0.08f, 0.1f, 4}, {}, kTrunk},
    {"box", {0, 0.4f, -1.95f}, {0.14f, 0.8f, 0.14f}, {}, kTrunk},
};
constexpr PropPart kSea[] = {
    {"plane", {-45, 0.03f, 0}, {90, 1, 40}, {}, kWater},
};

// A row of one prop along a side of the track: `offset` is the distance from the outer lane edge, z from
// `fromZ` to `toZ` every `stepZ`; `jitter` > 0 varies position, size and heading a little per piece.
struct PropRow {
    std::span<const PropPart> prop;
    int side;  // -1 left of the track (x < 0), +1 right (x > 5)
    float offset, fromZ, stepZ, toZ, jitter;
};

struct LookValues {
    Color skyTop, skyBottom, ambient, floor;
    Color lightColour;
    float lightIntensity;
    Vector3 lightEuler;  // the sun's rotation (it shines along its forward)
    Color lanes[kLanes];
    Color line, kerb;
    float leftGround, rightGround;  // widths of the ground beside the track
    RoleLook roles[kRoleCount];
    std::span<const PropRow> rows;
};

// --- City stadium: grandstands full of people under floodlights, towers behind, ad boards on the rail.
constexpr PropRow kCityRows[] = {
    {kAdBoard, -1, 0.9f, -25, 5, 340, 0}, {kAdBoard, +1, 0.9f, -25, 5, 340, 0},
    {kGrandstand, -1, 1.6f, -20, 20, 340, 0},  {kGrandstand, +1, 1.6f, -20, 20, 340, 0},
    {kFloodlight, -1, 7.2f, 0, 60, 340, 0}, {kFloodlight, +1, 7.2f, 30, 60, 340, 0},
    {kTower, -1, 14, -10, 26, 340, 0.6f}, {kBlock, +1, 13, 3, 22, 340, 0.6f},
    {kTower, +1, 26, 15, 34, 340, 0.8f},  {kBlock, -1, 27, 0, 30, 340, 0.8f},
};
constexpr LookValues kCity{
    Color::Hex(0x6FB8F0), Color::Hex(0xD6EEFF), Color(0.55f, 0.58f, 0.65f), Color::Hex(0x58A64A),
    Color(1, 0.97f, 0.92f), 1.0f, {48, 25, 0},
    {Color::Hex(0xE8594A), Color::Hex(0xF28C38), Color::Hex(0xF2C53D), Color::Hex(0x3DB89B), Color::Hex(0x3D86D8)},
    Color::White(), Color::Hex(0xF4F6F8), kSideGroundWidth, kSideGroundWidth,
    {
        {Color::Hex(0x5CB04C), "grass"}, {Color::Hex(0x8A5A3C)}, {Color::Hex(0x4FAE4A)}, {Color::Hex(0x2F8A3E)},
        {Color::Hex(0x9AA4B2)}, {Color::Hex(0xC9CFD8), "concrete"}, {Color::White(), "crowd"},
        {Color::Hex(0xE8EDF3), "metal", 0.6f}, {Color::Hex(0x8FA6C4), "stripes", 0.5f},
        {Color::Hex(0xFFB020)}, {Color::Hex(0x3D86D8)}, {Color::Hex(0x4E9A45)}, {Color::Hex(0xE9D3A0)},
        {Color::Hex(0x3E9FD8), "", 0.8f}, {Color::Hex(0xB8C0CC), "metal", 0.5f}, {Color::Hex(0xFFF6D8)},
    },
    kCityRows,
};

// --- Beach rock: warm light over sand, dark rocks and palms, the sea on the left.
constexpr PropRow kBeachRows[] = {
    {kPalm, -1, 2.5f, -20, 11, 340, 1.2f},  {kRocks, -1, 5.5f, -14, 17, 340, 1.5f},
    {kSea, -1, 14, -10, 40, 340, 0},        {kCliff, +1, 4.5f, -20, 16, 340, 1.5f},
    {kPalm, +1, 2.2f, -12, 14, 340, 1.0f},  {kCrowdBank, +1, 1.4f, 250, 9, 330, 0},
    {kRocks, +1, 1.6f, -8, 23, 340, 0.6f},  {kCliff, +1, 13, -4, 19, 340, 2.5f},
};
constexpr LookValues kBeachRock{
    Color::Hex(0xFFB983), Color::Hex(0xFFE6C4), Color(0.62f, 0.56f, 0.52f), Color::Hex(0xE9C98F),
    Color(1, 0.88f, 0.72f), 1.05f, {30, 35, 0},
    {Color::Hex(0xD9603B), Color::Hex(0xE98A46), Color::Hex(0xE9B64E), Color::Hex(0x4FAFA0), Color::Hex(0x4C7FC2)},
    Color::White(), Color::Hex(0xF2E6D0), 14, kSideGroundWidth,
    {
        {Color::Hex(0xF0D39A), "sand"}, {Color::Hex(0x9B6B45), "wood"}, {Color::Hex(0x4FA64A)}, {Color::Hex(0x2E7F3A)},
        {Color::Hex(0x6E6259), "noise"}, {Color::Hex(0xD8C7A8)}, {Color::White(), "crowd"}, {Color::Hex(0xF4F1EA)},
        {Color::Hex(0xE8E0D0)}, {Color::Hex(0xFF6F61)}, {Color::Hex(0x1FB5A8)}, {Color::Hex(0x4E9A45)},
        {Color::Hex(0xE9C98F), "sand"}, {Color::Hex(0x2C8FC9), "", 0.85f}, {Color::Hex(0xC9CFD8)}, {Color::Hex(0xFFF6D8)},
    },
    kBeachRows,
};

// --- Seaside: a bright promenade with beach huts, umbrellas and a lighthouse, the sea on the left.
constexpr PropRow kSeasideRows[] = {
    {kUmbrella, -1, 3.5f, -18, 8, 340, 1.2f}, {kSea, -1, 12, -10, 40, 340, 0},
    {kLighthouse, -1, 4, 120, 400, 340, 0},    {kBeachHut, +1, 2.2f, -20, 6, 340, 0.3f},
    {kPalm, +1, 6.5f, -14, 18, 340, 1.0f},     {kCrowdBank, +1, 0.8f, 220, 9, 330, 0},
    {kCrowdBank, -1, 0.8f, 240, 9, 330, 0},    {kBlock, +1, 14, -5, 20, 340, 1.0f},
};
constexpr LookValues kSeaside{
    Color::Hex(0x55B6F2), Color::Hex(0xCDEFFF), Color(0.55f, 0.6f, 0.68f), Color::Hex(0xF3E2B8),
    Color(1, 0.98f, 0.94f), 1.05f, {52, -20, 0},
    {Color::Hex(0xEF6A5B), Color::Hex(0xF5A04A), Color::Hex(0xF4D35E), Color::Hex(0x45C1B0), Color::Hex(0x4B8FE6)},
    Color::White(), Color::Hex(0xF4F6F8), 12, kSideGroundWidth,
    {
        {Color::Hex(0xF5E3B5), "sand"}, {Color::Hex(0x9B6B45), "wood"}, {Color::Hex(0x52B04C)}, {Color::Hex(0x2E8A3C)},
        {Color::Hex(0x8D8A86)}, {Color::Hex(0xE5E9EE)}, {Color::White(), "crowd"}, {Color::Hex(0xF4F6F8)},
        {Color::Hex(0xFFFFFF), "stripes"}, {Color::Hex(0x3D86D8)}, {Color::Hex(0xFF6F61)}, {Color::Hex(0x4E9A45)},
        {Color::Hex(0xF3E2B8)}, {Color::Hex(0x2FA3DC), "", 0.85f}, {Color::Hex(0xE8EDF3)}, {Color::Hex(0xFFE9A0)},
    },
    kSeasideRows,
};

// --- Forest: a green clearing, pines and round trees both sides, hills behind, a rail fence.
constexpr PropRow kForestRows[] = {
    {kFence, -1, 0.9f, -26, 4, 340, 0},    {kFence, +1, 0.9f, -26, 4, 340, 0},
    {kPine, -1, 3.0f, -20, 6, 340, 1.2f},  {kTree, -1, 7.0f, -17, 7, 340, 1.5f},
    {kPine, +1, 3.2f, -16, 6.5f, 340, 1.2f}, {kTree, +1, 6.5f, -20, 8, 340, 1.5f},
    {kPine, -1, 11, -12, 5, 340, 2.0f},    {kPine, +1, 11, -10, 5.5f, 340, 2.0f},
    {kRocks, -1, 1.8f, 5, 29, 340, 0.4f},  {kCrowdBank, +1, 1.4f, 250, 9, 330, 0},
    {kHill, -1, 20, 0, 40, 340, 3},        {kHill, +1, 20, 20, 40, 340, 3},
};
constexpr LookValues kForest{
    Color::Hex(0x86C7E8), Color::Hex(0xDDF2E4), Color(0.5f, 0.6f, 0.52f), Color::Hex(0x3F8A3A),
    Color(1, 0.96f, 0.86f), 0.95f, {42, 30, 0},
    {Color::Hex(0xC8573F), Color::Hex(0xD98A3F), Color::Hex(0xD9B84A), Color::Hex(0x3FA38B), Color::Hex(0x3F79B8)},
    Color::White(), Color::Hex(0xE8E2D4), kSideGroundWidth, kSideGroundWidth,
    {
        {Color::Hex(0x4C9A42), "grass"}, {Color::Hex(0x7A4F33), "wood"}, {Color::Hex(0x4DA548)}, {Color::Hex(0x1F6B35)},
        {Color::Hex(0x8A8E93), "noise"}, {Color::Hex(0xB7A27E), "wood"}, {Color::White(), "crowd"},
        {Color::Hex(0x2F6B3A)}, {Color::Hex(0xA07850)}, {Color::Hex(0x2F6B3A)}, {Color::Hex(0xFFB020)},
        {Color::Hex(0x4E9A45)}, {Color::Hex(0x6AAE50)}, {Color::Hex(0x3E9FD8)}, {Color::Hex(0x6B5038)},
        {Color::Hex(0xFFF6D8)},
    },
    kForestRows,
};

// --- Desert: low warm sun, dunes, red rock mesas and cacti, a small crowd under awnings at the finish.
constexpr PropRow kDesertRows[] = {
    {kCactusPlant, -1, 2.4f, -20, 9, 340, 1.5f},  {kCactusPlant, +1, 2.6f, -15, 11, 340, 1.5f},
    {kRocks, -1, 5, -10, 15, 340, 1.5f},      {kRocks, +1, 4.5f, -4, 19, 340, 1.5f},
    {kDuneHill, -1, 9, -20, 24, 340, 3},      {kDuneHill, +1, 9, -8, 26, 340, 3},
    {kMesa, -1, 22, 10, 45, 340, 4},          {kMesa, +1, 24, 30, 50, 340, 4},
    {kCrowdBank, -1, 1.2f, 250, 9, 330, 0},   {kCrowdBank, +1, 1.2f, 255, 9, 330, 0},
};
constexpr LookValues kDesert{
    Color::Hex(0xF2A25C), Color::Hex(0xFCE1B4), Color(0.66f, 0.56f, 0.46f), Color::Hex(0xE2B56E),
    Color(1, 0.84f, 0.64f), 1.1f, {24, -35, 0},
    {Color::Hex(0xC9553A), Color::Hex(0xDB7E3C), Color::Hex(0xE3AE45), Color::Hex(0x4BA596), Color::Hex(0x4A78B5)},
    Color::Hex(0xFFF8EC), Color::Hex(0xF2E6D0), kSideGroundWidth, kSideGroundWidth,
    {
        {Color::Hex(0xE8C07A), "sand"}, {Color::Hex(0x8B5E3C)}, {Color::Hex(0x6BA34A)}, {Color::Hex(0x3F7D3A)},
        {Color::Hex(0xB8613E), "noise"}, {Color::Hex(0xD8B88A)}, {Color::White(), "crowd"}, {Color::Hex(0xF4E3C3)},
        {Color::Hex(0xE3C9A0)}, {Color::Hex(0xFF6F61), "fabric"}, {Color::Hex(0x9E4A30)}, {Color::Hex(0x5E9B4A)},
        {Color::Hex(0xEFC887), "sand"}, {Color::Hex(0x3E9FD8)}, {Color::Hex(0x8B5E3C)}, {Color::Hex(0xFFF6D8)},
    },
    kDesertRows,
};

}  // namespace content::racescenery::values
