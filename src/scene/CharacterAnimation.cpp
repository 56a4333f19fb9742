/*
 * Fills the animator with parameters, states and the transitions between them. Each trigger shares
 * its name with the state it leads to, so one string serves as both. Only the flip and the
 * fireball also have transitions without a trigger, which end in RunHappy.
 */
#include "scene/CharacterAnimation.h"

#include "engine/animation/Animator.h"
#include "game/Character.h"
#include "scene/SceneArt.h"

namespace CharacterAnimation {
namespace {
void FromAnyState(Animator& animator, const char* trigger) {
    AnimatorTransition t;
    t.to = trigger;
    t.conditions = {AnimatorCondition::Trigger(trigger)};
    // Lets a trigger enter its state again while that state is already playing.
    t.canTransitionToSelf = true;
    animator.AddTransition(t);
}
}  // namespace

void Build(Animator& animator, Character& character) {
    for (const char* b : {"IsJumping", "InTacoTime", "PlayedFireball"}) animator.AddBool(b);
    for (const char* t : {"Run", "Jump", "RunHappy", "JumpHappy", "Flip", "Die"}) animator.AddTrigger(t);

    animator.AddState({"Run", SceneArt::CharacterRun(), 10.0f, true});
    animator.AddState({"Jump", {SceneArt::CharacterJump()}, 1.0f, true});
    // RunHappy, JumpHappy and Fireball use the same cached frames: changing CharacterFireball
    // changes all three.
    animator.AddState({"RunHappy", SceneArt::CharacterFireball(), 12.0f, true});
    animator.AddState({"JumpHappy", SceneArt::CharacterFireball(), 12.0f, true});
    animator.AddState({"Flip", SceneArt::CharacterFlip(), 20.0f, false});
    animator.AddState({"Fireball", SceneArt::CharacterFireball(), 12.0f, false});
    animator.AddState({"Die", {SceneArt::CharacterDead()}, 1.0f, true});
    // The callbacks hold a reference, so the character must live as long as they can be called.
    animator.SetEvents("Fireball", [&character] { character.OnFireballStart(); },
                       [&character] { character.OnFireballEnd(); });

    for (const char* t : {"Run", "Jump", "RunHappy", "JumpHappy", "Flip", "Die"}) FromAnyState(animator, t);
    // The two conditions on PlayedFireball are opposites, so a flip has exactly one way on.
    AnimatorTransition toFireball{"Flip", "Fireball", {AnimatorCondition::If("PlayedFireball", false)}, true, false};
    AnimatorTransition flipToRun{"Flip", "RunHappy", {AnimatorCondition::If("PlayedFireball", true)}, true, false};
    AnimatorTransition fireballToRun{"Fireball", "RunHappy", {}, true, false};
    animator.AddTransition(toFireball);
    animator.AddTransition(flipToRun);
    animator.AddTransition(fireballToRun);
}
}  // namespace CharacterAnimation
