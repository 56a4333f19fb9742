#include "game/Character.h"

#include <charconv>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Label.h"
#include "game/CharacterRun.h"
#include "game/PointerTap.h"
#include "presentation/ScoringText.h"
#include "rules/RunDef.h"
#include "rules/RunRules.h"
#include "world/SpawnPool.h"
#include "world/Target.h"
#include "world/Wall.h"
#include "world/WallTaco.h"

using namespace ZEngine;

namespace {
void Enable(PolygonCollider* on, PolygonCollider* off1, PolygonCollider* off2) {
    if (off1) off1->SetEnabled(false);
    if (off2) off2->SetEnabled(false);
    if (on) on->SetEnabled(true);
}
}  // namespace

void Character::OnCreate() {
    Anim = Object().GetComponent<Animator>();
    Body = Object().GetComponent<RigidBody>();
    SetIsDead(false);
    MinYPosition = Object().Position().y;
    HomeX_ = Object().Position().x;
    Collider_ = ColliderRun;
}

void Character::OnFrame() {
    if (PointerTap::OutsideControls()) Jump();
    // A replay's taps come from its tape, at the point a live tap is taken.
    if (Run->IsUpdating() && Run->TapedJumpNow()) TakeJump();
}

void Character::Jump() {
    if (!Run->IsUpdating()) return;
    // Every live jump that reaches the run goes on its tape; none does while a replay plays.
    if (!Run->LiveJumpReachesRun()) return;
    TakeJump();
}

void Character::TakeJump() {
    // Taps count on the ground and while still rising; a falling character ignores them.
    const bool accepting = !IsJumping_ || Body->Velocity().y > 0.0f;
    if (accepting) Clicked_ = true;
}

void Character::OnPhysicsStep() {
    const CharacterRun& run = *Run;
    const RunDef& def = run.Tuning();
    if (!run.InGame() || run.IsPaused()) {
        Clicked_ = false;
        return;
    }
    if (OutsidePlayArea()) {
        Die();
        return;
    }
    HoldPlace();
    if (Body->Velocity().y == 0.0f && Object().Position().y <= MinYPosition) {
        if (IsJumping_) StandOnRunShape();
        SetIsJumping(false);
        Body->SetVelocity({0.0f, 0.0f});
    }
    // The ceiling comes before a tap: taps on every step would otherwise climb past it for ever.
    if (Object().Position().y >= def.MaxYPosition) {
        Body->SetVelocity({0.0f, 0.0f});  // gravity brings it down from here
        Clicked_ = false;
        return;
    }
    if (Clicked_) {
        // From zero vertical speed, so a tap while rising restarts the climb.
        Body->SetVelocity({0.0f, 0.0f});
        Body->AddForce({0.0f, def.GravityFactor * def.UpForce});
        SetIsJumping(true);
        Clicked_ = false;
        return;
    }
    Body->SetVelocity({0.0f, Body->Velocity().y});  // never drift sideways
}

void Character::OnSolidContact(PolygonCollider& other) {
    if (IsDead_) return;
    if (other.Object().Name() == "Platform") return;
    if (InTacoTime_) {
        // Met before its front trigger could blow it up (Taco Time began inside that trigger).
        auto* wall = other.Object().GetComponent<Wall>();
        if (!wall || wall->IsDestroyed()) return;
        ScoreWall(*wall);
        if (!wall->IsDestroyed()) wall->BlowUp();  // scored before Taco Time began
        return;
    }
    other.SetEnabled(false);
    Die();
    MoveClear(other);
}

void Character::MoveClear(const PolygonCollider& killer) {
    // The world has stopped: what killed the character is put back just ahead of it, so that the
    // body lying there (or falling past the switched-off shape) is never drawn inside it.
    const float overlap = Collider_->Bounds().max.x - killer.Bounds().min.x;
    if (overlap <= 0.0f) return;
    SceneObject& obstacle = killer.Object();
    const Vec2 p = obstacle.Position();
    obstacle.SetPosition({p.x + overlap, p.y});
    if (auto* body = obstacle.GetComponent<RigidBody>()) body->ForgetDrawnPath();
}

void Character::HoldPlace() {
    // A fireball meets a fast wall's front trigger and its solid part in one step, and the
    // solid pushes it aside before the wall blows up: put it back, or it creeps off the screen.
    const Vec2 p = Object().Position();
    if (p.x != HomeX_) Object().SetPosition({HomeX_, p.y});
}

void Character::StandOnRunShape() {
    // The jumping shape's bottom is above the feet: it lands lower than the runner stands.
    // Up by the difference at once, before the step, or the ground pushes the running shape out
    // over several steps and the feet are seen in the ground meanwhile.
    const float lift = ColliderJump->Bounds().min.y - ColliderRun->Bounds().min.y;
    if (lift <= 0.0f) return;
    const Vec2 p = Object().Position();
    Object().SetPosition({p.x, p.y + lift});
}

bool Character::OutsidePlayArea() const {
    const Vec2 p = Object().Position();
    return p.x < PlayAreaLeft || p.x > PlayAreaRight || p.y < MinYPosition - PlayAreaDepth;
}

void Character::Die() {
    SetIsDead(true);
    Run->CharacterDied();
}

void Character::OnTriggerContact(PolygonCollider& other) {
    CharacterRun& run = *Run;
    if (!run.InGame()) return;
    SceneObject& item = other.Object();

    if (auto* taco = item.GetComponent<WallTaco>()) {
        const float feet = Object().Position().y - Collider_->Bounds().Height() + run.Tuning().WallTacoReach;
        const float tacoBottom = item.Position().y - taco->Collider->Bounds().Height();
        if (feet >= tacoBottom) {
            run.SetScore(run.Score() + taco->Points);
            ShowScore(taco->Points, item.Position());
            run.StartTacoTime();  // sets ours too, so the wall below blows up
            if (taco->Wall) ScoreWall(*taco->Wall);
            return;
        }
    }
    if (auto* target = item.GetComponent<Target>()) {
        run.SetScore(run.Score() + target->Points);
        ShowScore(*target);
        if (item.Tag() == "Taco") run.StartTacoTime();
        target->Destroy();
        return;
    }
    if (auto* wall = item.GetComponent<Wall>()) {
        // Only the trailing trigger scores outside Taco Time: the wall has then passed the character.
        if (other.Offset().x > 0.0f || InTacoTime_) ScoreWall(*wall);
    }
}

void Character::SetInTacoTime(bool inTacoTime) {
    if (inTacoTime == InTacoTime_) return;
    ResetTriggers();
    InTacoTime_ = inTacoTime;
    Anim->SetBool("InTacoTime", inTacoTime);
    if (IsDead_) return;
    if (inTacoTime) {
        Flipped_ = false;
        Anim->SetTrigger(IsJumping_ ? "JumpHappy" : "RunHappy");
    } else {
        Anim->SetTrigger(IsJumping_ ? "Jump" : "Run");
    }
}

void Character::SetGravityScale(float scale) { Body->SetGravityScale(scale); }

void Character::SetAnimationSpeed(float speed) { Anim->SetSpeed(speed); }

Vec2 Character::Position() const { return Object().Position(); }

void Character::OnFireballEnd() { Anim->SetBool("PlayedFireball", true); }

void Character::SetIsDead(bool isDead) {
    if (isDead == IsDead_) return;
    ResetTriggers();
    IsDead_ = isDead;
    SetIsJumping(false);  // its trigger is skipped: the character is already dead
    Body->SetVelocity({0.0f, 0.0f});
    Anim->SetTrigger(isDead ? "Die" : "Run");
    if (isDead) {
        Enable(ColliderDie, ColliderRun, ColliderJump);
        Collider_ = ColliderDie;
    } else {
        Enable(ColliderRun, ColliderDie, nullptr);
        Collider_ = ColliderRun;
    }
}

void Character::SetIsJumping(bool isJumping) {
    if (isJumping == IsJumping_) return;
    ResetTriggers();
    IsJumping_ = isJumping;
    Anim->SetBool("IsJumping", isJumping);
    if (!isJumping && InTacoTime_ && !Flipped_) Anim->SetBool("PlayedFireball", false);
    if (!IsDead_) {
        if (isJumping)
            Anim->SetTrigger(InTacoTime_ ? "JumpHappy" : "Jump");
        else if (!InTacoTime_)
            Anim->SetTrigger("Run");
        else
            Anim->SetTrigger(Flipped_ ? "RunHappy" : "Flip");  // first landing since Taco Time began
        Flipped_ = true;
    }

    if (isJumping) {
        Run->JumpSounded();
        Enable(ColliderJump, ColliderRun, nullptr);
        Collider_ = ColliderJump;
    } else if (!IsDead_) {
        Enable(ColliderRun, ColliderJump, nullptr);
        Collider_ = ColliderRun;
    }
}

void Character::ResetTriggers() {
    if (IsJumping_)
        Anim->ResetTrigger(InTacoTime_ ? "JumpHappy" : "Jump");
    else
        Anim->ResetTrigger(InTacoTime_ ? "RunHappy" : "Run");
}

void Character::ScoreWall(Wall& wall) {
    if (wall.Scored) return;
    wall.Scored = true;
    Run->CountWallCleared();
    const Vec2 at = wall.Object().Position();
    const int points = RunRules::WallPoints(Run->Tuning(), at.y);
    Run->SetScore(Run->Score() + points);
    // The pop-up starts at ground height, wherever the wall's top is.
    ShowScore(points, {at.x, MinYPosition});
    if (InTacoTime_) wall.BlowUp();
}

void Character::ShowScore(int points, Vec2 position) {
    SpawnObject& text = Run->ScorePopUps().OnSpawn();
    SceneObject& object = text.Object();
    object.SetPosition(position);
    if (auto* label = object.GetComponentInChildren<Label>()) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, points).ptr;
        label->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    if (auto* scoring = object.GetComponent<ScoringText>()) scoring->Show();
}

void Character::ShowScore(const Target& target) { ShowScore(target.Points, target.Object().Position()); }
