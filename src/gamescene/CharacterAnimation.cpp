#include "gamescene/CharacterAnimation.h"

#include "engine/animation/Animator.h"
#include "game/Character.h"
#include "gamescene/SceneArt.h"

using namespace ZEngine;

namespace CharacterAnimation {
namespace {
void FromAnyState(Animator& animator, const char* trigger) {
    AnimatorTransition t;
    t.to = trigger;
    t.conditions = {AnimatorCondition::Trigger(trigger)};
    t.canTransitionToSelf = true;
    animator.AddTransition(t);
}
}  // namespace

void Build(Animator& animator, Character& character) {
    for (const char* b : {"IsJumping", "InTacoTime", "PlayedFireball"}) animator.AddBool(b);
    for (const char* t : {"Run", "Jump", "RunHappy", "JumpHappy", "Flip", "Die"}) animator.AddTrigger(t);

    // The animator plays at AnimationSpeed x SpeedFactor (5 at level 1), so these rates are a
    // fifth of what is seen at level 1: a 12-frame-a-second run, a 0.4 s somersault, a 0.3 s
    // burst into flames, a 0.3 s fall; a faster world makes the runner's legs faster too.
    animator.AddState({"Run", SceneArt::CharacterRun(), 2.4f, true});
    animator.AddState({"Jump", {SceneArt::CharacterJump()}, 1.0f, true});
    animator.AddState({"RunHappy", SceneArt::CharacterFireball(), 2.4f, true});
    animator.AddState({"JumpHappy", SceneArt::CharacterFireball(), 2.4f, true});
    animator.AddState({"Flip", SceneArt::CharacterFlip(), 4.0f, false});
    animator.AddState({"Fireball", SceneArt::CharacterFireball(), 2.4f, false});
    animator.AddState({"Die", SceneArt::CharacterDie(), 2.0f, false});
    animator.SetEvents(
        "Fireball", [&character] { character.OnFireballStart(); },
        [&character] { character.OnFireballEnd(); });

    for (const char* t : {"Run", "Jump", "RunHappy", "JumpHappy", "Flip", "Die"}) FromAnyState(animator, t);
    AnimatorTransition toFireball{
        "Flip", "Fireball", {AnimatorCondition::If("PlayedFireball", false)}, true, false};
    AnimatorTransition flipToRun{
        "Flip", "RunHappy", {AnimatorCondition::If("PlayedFireball", true)}, true, false};
    AnimatorTransition fireballToRun{"Fireball", "RunHappy", {}, true, false};
    animator.AddTransition(toFireball);
    animator.AddTransition(flipToRun);
    animator.AddTransition(fireballToRun);
}
}  // namespace CharacterAnimation
