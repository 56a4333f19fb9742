// RunView: the run as the world and its pop-ups see it, and the little they hand back to it.
// The scene's builder gives every world object the one view of its scene; the controller is
// the view, but nothing in the world knows it. Calls made while the scene is being built see a
// run that has not begun yet.
#pragma once

#include "world/WallHeights.h"

namespace ZEngine {
class Animator;
class AudioSource;
class SceneObject;
}  // namespace ZEngine
class ScrollingObject;

class RunView {
  public:
    // A run is in progress.
    virtual bool InGame() const = 0;
    virtual bool IsPaused() const = 0;
    // In progress and not paused: the condition of per-frame world logic.
    bool IsUpdating() const { return InGame() && !IsPaused(); }
    virtual int Level() const = 0;
    // World units per second of everything that moves with the world (negative is leftwards).
    virtual float WorldSpeed() const = 0;
    virtual WallHeights WallHeightBounds() const = 0;

    // Width of a ground tile, the left edge of the play area: 0 until the first tile has had
    // its first frame. Every tile publishes the same width.
    virtual float GroundWidth() const = 0;
    virtual void SetGroundWidth(float width) = 0;

    // Each scrolling object registers once, when it is created, for the run's speed changes.
    virtual void AddScrollingObject(ScrollingObject& obj) = 0;
    // The one wall explosion effect (its animator) and its sound.
    virtual ZEngine::Animator& BlastEffect() = 0;
    virtual ZEngine::AudioSource& BlastSound() = 0;
    // The layer the score pop-ups float on.
    virtual ZEngine::SceneObject& ScorePopUpLayer() = 0;

  protected:
    ~RunView() = default;
};
