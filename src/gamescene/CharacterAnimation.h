// CharacterAnimation: the character's animation state machine. It follows the character's
// parameters and triggers: "Run", "Jump", "RunHappy", "JumpHappy", "Flip" and "Die" switch to
// their states from any state; after a "Flip" the fireball plays once (unless it already
// played: "PlayedFireball"), calling the character's OnFireballStart and OnFireballEnd, and the
// happy run follows. In Taco Time the happy states wear the flames.
#pragma once

namespace ZEngine {
class Animator;
}
class Character;

namespace CharacterAnimation {
void Build(ZEngine::Animator& animator, Character& character);
}
