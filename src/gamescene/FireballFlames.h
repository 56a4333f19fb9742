// FireballFlames: the fire around the runner in Taco Time, drawn by a child of the character so
// that it can be larger than the runner without changing the runner's own picture (the autoplay
// bot, like a player, judges jumps by the runner's outline, not by the flames). The flames show
// while the character is in Taco Time and alive, and flicker through their frames with game time,
// so they stand still in a pause.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

class Character;
namespace ZEngine {
class SpriteRenderer;
}

class FireballFlames : public ZEngine::Component {
  public:
    const Character* Owner = nullptr;                            // set by the scene; nothing shows without it
    std::vector<std::shared_ptr<const ZEngine::Sprite>> Frames;  // the flicker, in order
    float FrameRate = 12.0f;                                     // frames per second of game time

    // Takes the own object's sprite renderer; throws std::runtime_error without one.
    void OnCreate() override;
    // Shows the renderer only in the owner's Taco Time while it lives, and steps the flicker.
    void OnFrame() override;

  private:
    ZEngine::SpriteRenderer* Renderer_ = nullptr;
    float Time_ = 0.0f;  // game seconds since the flames last appeared
    int Shown_ = -1;     // index of the frame on the renderer
};
