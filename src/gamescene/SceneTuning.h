// The game scene's tuning: sizes, positions, pools, points, masses. The numbers play together;
// the reasons are written next to them so a change can be judged.
//
// The view: a 16:9 camera of half height 5.625 units shows x from -10 to 10 and y from -5.625
// to 5.625 (64 pixels a unit at 1280 x 720). The ground line is y = -2.3.
#pragma once

#include "engine/core/Vec2.h"

namespace SceneTuning {
constexpr float CameraHalfHeight = 5.625f;
constexpr float ViewHalfWidth = CameraHalfHeight * 16.0f / 9.0f;
constexpr float GroundLine = -2.3f;

// The character stands 6 units from the left edge, so walls and items are seen coming for
// 1.4 s at level 1: a casual player's reaction (about 0.35 s) leaves time for a four-tap climb,
// and the time left shrinks with the speed, so later levels test the reaction. It starts a little above its
// resting height, so that it settles onto the ground and its starting y (the controller's ground height) is
// never below where it rests.
constexpr float CharacterX = -4.0f;
constexpr ZEngine::Vec2 CharacterSize{0.8f, 1.2f};
constexpr float CharacterStartY = GroundLine + CharacterSize.y * 0.5f + 0.08f;
// Mass 1.1: a jump force of 2 x 200 over one 0.02 s step gives 7.3 units/s upwards; under gravity
// scale 2 (19.62 units/s^2) one tap rises 1.35 units in 0.37 s, so the tallest level-1 wall
// (3.7 units above the ground) takes three taps at a steady beat, four at a thumb's quickest,
// and the lowest (0.7) one. A tap later than 0.37 s after the last falls in the drop and is lost.
constexpr float CharacterMass = 1.1f;
// The jumping shape: smaller, and its bottom higher than the runner's feet (legs tucked).
constexpr ZEngine::Vec2 CharacterJumpSize{0.7f, 1.0f};
constexpr float CharacterJumpOffsetY = 0.1f;
// The shape of the body lying dead: as wide as its picture (hat to boots), so that the wall that
// killed it is put back clear of all of it.
constexpr ZEngine::Vec2 CharacterDieSize{1.8f, 0.6f};
// How much higher the jumping shape's bottom is than the running one's. The jumping pictures are
// drawn that much higher, so that their feet touch down where the shape does.
constexpr float JumpFeetLift = CharacterJumpOffsetY - CharacterJumpSize.y * 0.5f + CharacterSize.y * 0.5f;

// Ground tiles: 20 units wide, two side by side; the static "Platform" carries the collider.
constexpr float GroundTileWidth = 20.0f;
constexpr float GroundTileHeight = 3.4f;

// Walls: 1 x 4.8 units, so that at the controller's wall heights (centres from -4 to -1) their
// tops stand from 0.7 to 3.7 units above the ground, and a bonus taco 2.75 above a wall's centre
// floats just over its top. The front trigger reaches 0.45 units ahead of the solid part, more
// than the 0.24 units a wall moves in one step at level 3, so in Taco Time the fireball meets the
// trigger (and blows the wall up) before it meets the solid. The trailing trigger stands over the
// wall's right edge, from just under its top to the sky, and scores a cleared wall.
constexpr ZEngine::Vec2 WallSize{1.0f, 4.8f};
constexpr float WallSolidWidth = 0.9f;
constexpr float WallFrontTriggerWidth = 1.6f;
constexpr float WallFrontTriggerOffset = -0.1f;
constexpr ZEngine::Vec2 WallTrailingTriggerOffset{0.8f, 6.0f};
constexpr ZEngine::Vec2 WallTrailingTriggerSize{0.3f, 8.0f};

// Items: thrown from (10, 5) with 400 to 800 units of force over one step; a mass of 1 gives
// 8 to 16 units/s, so they cross to the character in 1 to 2 s and fall to between the ceiling
// and the ground on the way: some need a jump, some a climb. Angular drag keeps the spin of a
// 100 to 199 torque lively without a blur.
constexpr float ItemMass = 1.0f;
constexpr float ItemAngularDrag = 3.0f;
constexpr float ItemSize = 0.7f;
// The band along the top of the view that the run's labels and buttons take (14 + 96 of the 720
// reference units): nothing that flies is drawn in it.
constexpr float HudBandHeight = 110.0f / 720.0f * 2.0f * CameraHalfHeight;
constexpr float HudBandBottom = CameraHalfHeight - HudBandHeight;
// Items come in under that band, whole.
constexpr float ItemThrowInY = HudBandBottom - ItemSize;
// Half the size of a score pop-up's text ("1000"), in world units: its centre keeps this far
// inside the view and under the band.
constexpr ZEngine::Vec2 PopUpHalfSize{0.8f, 0.35f};

// Pools park their objects far to the right, above the view, apart from one another.
constexpr float ParkingY = 30.0f;
}  // namespace SceneTuning
