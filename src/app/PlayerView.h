// PlayerView: what a player sees of a run, for the bots that play it: the character and the
// walls as they are drawn, how fast the world scrolls, where the picture ends, and how a jump
// feels (the lift of one tap and the pull that brings it down). Nothing here reads a rule.
#pragma once

#include "engine/core/Vec2.h"
#include "game/GameControl.h"
#include "world/SpawnPool.h"
#include "world/Wall.h"

namespace ZEngine {
class SceneObject;
}
class Character;

namespace PlayerView {
// The object's drawn outline in world units (its position alone when it draws nothing).
ZEngine::Rect SeenBounds(const ZEngine::SceneObject& object);
// How fast the wall comes at the character, in units a second (0 while it stands still).
float Approach(const Wall& wall);
// The right edge of the picture in world units: a wall is on screen once its left edge is
// inside it. Without a camera, the scene's 16:9 view.
float ViewRight();
// A wall still to be cleared: in play and not yet wholly behind the given x.
bool Ahead(const Wall& wall, float characterLeft);

// How a jump feels: the speed one tap gives and gravity's pull, in units and seconds.
struct JumpFeel {
    float lift = 0.0f;
    float gravity = 0.0f;
    // The height one tap from standing gains.
    float OneTapRise() const { return lift * lift / (2.0f * gravity); }
    // Seconds from a tap to the top of its flight.
    float SecondsToTop() const { return lift / gravity; }
};
JumpFeel Feel(const GameControl& control);

// The character the run's commands move, or nullptr in a scene without one. Taken from the
// controller's own object: no search over the scene.
const Character* PlayerOf(const GameControl& control);

// Calls fn(index, wall) on every wall of the controller's wall pool, in the pool's order. The
// bots look at the pool rather than the whole scene: a per-frame component search over every
// object would cost more than the game's own frame.
template <class Fn>
void ForEachWall(const GameControl& control, Fn fn) {
    const SpawnPool* walls = control.Pools.Find(PoolSlot::Walls);
    if (!walls) return;
    const auto& spawns = walls->Spawns();
    for (std::size_t i = 0; i < spawns.size(); ++i)
        if (const auto* wall = dynamic_cast<const Wall*>(spawns[i])) fn(i, *wall);
}
}  // namespace PlayerView
