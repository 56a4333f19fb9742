// Animation data that the game scene gives the character and the explosion. GameTestScene leaves
// those animators bare, so the world and character tests add it right after the scene is built,
// before its first frame. The character's animator only needs the parameters (triggers stay set
// until read, which lets a test see which one fired); the explosion gets its one-shot state,
// whose end calls Explosion::OnEnd as the scene's animation does.
#pragma once

#include <stdexcept>

#include "GameTestScene.h"

namespace worldtest {

inline constexpr const char* CharacterBools[] = {"IsJumping", "InTacoTime", "PlayedFireball"};
inline constexpr const char* CharacterTriggers[] = {"Run", "Jump", "RunHappy", "JumpHappy", "Flip", "Die"};
inline constexpr float ExplosionSeconds = 0.5f;

inline bool HasBool(const Animator& a, const char* name) {
    try {
        a.GetBool(name);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

inline void PrepareAnimators(gametest::GameTestScene& s) {
    Animator& character = *s.GetCharacter().Anim;
    if (!HasBool(character, "IsJumping")) {
        for (const char* name : CharacterBools) character.AddBool(name);
        for (const char* name : CharacterTriggers) character.AddTrigger(name);
    }
    Animator& explosion = *s.Control().Explosion;
    if (explosion.CurrentState().empty()) {
        AnimationState state;
        state.name = "Explosion";
        for (int i = 0; i < 5; ++i) state.frames.push_back(gametest::BoxSprite(1.0f, 1.0f, Color::Red()));
        state.frameRate = 5.0f / ExplosionSeconds;
        state.loop = false;
        Explosion* effect = explosion.Object().GetComponent<Explosion>();
        state.onEnd = [effect] { effect->OnEnd(); };
        explosion.AddState(std::move(state));
    }
}

// Clears every trigger of the character's animator, so a test sees only what fires next.
inline void ClearTriggers(Animator& a) {
    for (const char* name : CharacterTriggers) a.ResetTrigger(name);
}

}  // namespace worldtest
