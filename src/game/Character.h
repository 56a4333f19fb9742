// Character: the player. It stays at a fixed x while the world scrolls past; taps make it jump (a
// force over one physics step), gravity brings it down, and an animation state machine shows
// running, jumping, dying and the Taco Time fireball (State pattern: IsJumping, InTacoTime and
// IsDead drive triggers, collider shapes and the jump sound). It also owns every contact rule:
// a solid contact kills outside Taco Time (the ground "Platform" never does), targets and bonus
// tacos score and may start Taco Time, a wall's trailing trigger scores the wall by its height,
// and in Taco Time walls are blown up. It never comes back to life within a scene.
//
// Three rules keep every run finite. A fireball that meets a wall's solid part blows the wall up
// too: when Taco Time begins while the character already touches a wall's front trigger, that
// trigger never fires again, and the wall, left standing, would shove the character off the
// screen. A push that does happen (a fast wall's solid is met in the same step as its trigger)
// is undone: each step puts the character back at its starting x. And a character that leaves
// the play area (off either side of the screen, or sunk through the ground) dies as at a wall,
// whatever put it there.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "game/Runner.h"

namespace ZEngine {
class Animator;
class PolygonCollider;
class RigidBody;
}  // namespace ZEngine
class CharacterRun;
class Target;
class Wall;

class Character : public ZEngine::Component, public Runner {
  public:
    // The ceiling, the jump force and the bonus-taco reach are the run's tuning (RunDef).
    CharacterRun* Run = nullptr;                       // the run it plays in; set by the scene
    ZEngine::Animator* Anim = nullptr;                 // own animation; the controller sets its speed
    ZEngine::RigidBody* Body = nullptr;                // own body; the controller sets its gravity scale
    ZEngine::PolygonCollider* ColliderDie = nullptr;   // shape while dead
    ZEngine::PolygonCollider* ColliderJump = nullptr;  // shape while jumping
    ZEngine::PolygonCollider* ColliderRun = nullptr;   // shape while running
    float MinYPosition = -1.335f;                      // ground height: the starting y, taken at creation
    // The play area, set by the scene: the screen's edges, and how far below its ground height the
    // character's centre may be. Outside it the character dies.
    float PlayAreaLeft = -10.0f;
    float PlayAreaRight = 10.0f;
    float PlayAreaDepth = 1.2f;

    // Takes animator and body, records the starting y as MinYPosition and starts with ColliderRun.
    void OnCreate() override;
    // The pointer's jump: a press outside every on-screen control (PointerTap) is a Jump, taken
    // here so that it reaches the run (and its tape) in the character's own frame.
    void OnFrame() override;
    // The one jump command of every control (a tap, space or up, the pad's A). Accepted while
    // the run updates, on the ground or still rising; taps while falling are ignored. The next
    // physics step jumps; several accepted before it make one jump. Recorded on the run's tape;
    // ignored while a replay plays.
    void Jump();
    // Motion: the play-area test, the fixed x, landing test, the ceiling (it drops a tap taken
    // there, whatever the tap rate), the jump force for an accepted tap and the x lock.
    void OnPhysicsStep() override;
    // Kills the character outside Taco Time, except on the ground or when already dead. In Taco
    // Time a wall's solid part is blown up (and scored, unless it was).
    void OnSolidContact(ZEngine::PolygonCollider& other) override;
    // Wall tacos, targets and walls, in that order; only while a run is in progress.
    void OnTriggerContact(ZEngine::PolygonCollider& other) override;

    // --- What the run's controller sets and reads (Runner) ---
    void SetGravityScale(float scale) override;
    void SetAnimationSpeed(float speed) override;
    // Set only by the controller; unchanged value: nothing. Switches the fireball look on or off.
    void SetInTacoTime(bool inTacoTime) override;
    ZEngine::Vec2 Position() const override;
    float GroundHeight() const override { return MinYPosition; }

    bool InTacoTime() const { return InTacoTime_; }
    bool IsDead() const { return IsDead_; }
    bool IsJumping() const { return IsJumping_; }
    // The currently enabled one of the three shapes.
    ZEngine::PolygonCollider* Collider() const { return Collider_; }

    // Animation events of the fireball clip.
    void OnFireballStart() {}
    void OnFireballEnd();

    // The centre is off either side of the play area or more than PlayAreaDepth below the ground.
    bool OutsidePlayArea() const;

  private:
    // Accepts a jump that reached the run (live or from the tape), if the character can take it.
    void TakeJump();
    // Death shape and animation, then the controller's end of the run.
    void Die();
    // Moves the obstacle that killed it to the right until the death shape no longer reaches
    // into it; nothing when it does not.
    void MoveClear(const ZEngine::PolygonCollider& killer);
    // Back to the starting x after anything pushed it sideways.
    void HoldPlace();
    // On landing: up by as much as the running shape's bottom is below the jumping one's, so
    // the running shape stands on the ground where the jumping one touched it.
    void StandOnRunShape();
    void SetIsDead(bool isDead);
    void SetIsJumping(bool isJumping);
    // Clears the trigger of the current (IsJumping, InTacoTime) combination.
    void ResetTriggers();
    void ScoreWall(Wall& wall);
    void ShowScore(int points, ZEngine::Vec2 position);
    void ShowScore(const Target& target);

    bool Clicked_ = false;  // an accepted tap not yet consumed by a physics step
    ZEngine::PolygonCollider* Collider_ = nullptr;
    float HomeX_ = 0.0f;    // the fixed x: the starting x, taken at creation
    bool Flipped_ = false;  // false from Taco Time's start until the next IsJumping change while alive
    bool InTacoTime_ = false;
    bool IsDead_ = false;
    bool IsJumping_ = false;
};
