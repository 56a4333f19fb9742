// Helpers shared by the world and character tests on top of GameTestScene.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameTestScene.h"

namespace worldtest {

// A run in which no pool spawns by itself: the test places every item and wall it needs.
inline gametest::Tuning QuietTuning() {
    gametest::Tuning t;
    t.items.factor = 0.0f;
    t.walls.factor = 0.0f;
    return t;
}

inline constexpr const char* CharacterTriggers[] = {"Run", "Jump", "RunHappy", "JumpHappy", "Flip", "Die"};

// Gives the character an animator with its parameters and no transitions, so that the triggers
// it sets stay set for a test to read (the game's own animator uses them up in the same frame).
inline ZEngine::Animator& KeepTriggers(ZEngine::Scene& scene, Character& character) {
    auto& animator = scene.CreateObject("TriggerKeeper").AddComponent<ZEngine::Animator>();
    for (const char* b : {"IsJumping", "InTacoTime", "PlayedFireball"})
        animator.AddBool(b, character.Anim->GetBool(b));
    for (const char* t : CharacterTriggers) animator.AddTrigger(t);
    animator.AddState({"Run", {gametest::BoxSprite(0.8f, 1.0f, ZEngine::Color::White())}});
    character.Anim = &animator;
    return animator;
}

// Lets every score pop-up of the pool float its whole path: the game keeps them inside the
// view, which a test of the path itself does not want.
inline void UnboundPopUps(SpawnPool& texts) {
    for (SpawnObject* spawn : texts.Spawns()) {
        auto& text = dynamic_cast<ScoringText&>(*spawn);
        text.AreaMin = {-1e30f, -1e30f};
        text.AreaMax = {1e30f, 1e30f};
    }
}

// Clears every trigger of the character's animator, so a test sees only what fires next (with KeepTriggers,
// no transitions use them up).
inline void ClearTriggers(ZEngine::Animator& a) {
    for (const char* name : CharacterTriggers) a.ResetTrigger(name);
}

// The triggers that are set now, in the order above, joined by spaces.
inline std::string SetTriggers(const ZEngine::Animator& a) {
    std::string set;
    for (const char* name : CharacterTriggers) {
        if (!a.IsTriggerSet(name)) continue;
        if (!set.empty()) set += ' ';
        set += name;
    }
    return set;
}

// Positions of objects under a parent pass through parent-relative arithmetic: equal to a few
// float steps.
inline ::testing::AssertionResult Near(ZEngine::Vec2 a, ZEngine::Vec2 b, float tolerance = 1e-4f) {
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

}  // namespace worldtest
