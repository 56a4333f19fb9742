// Target: a collectible item (an ingredient or a taco). When its pool spawns it, it is thrown in
// from the upper right with a random push to the left and a random spin and falls under half
// gravity; when it is collected, leaves the play area on the left or falls out at the bottom it
// goes back to its pool and sleeps. Items tagged "Taco" start Taco Time when collected (the
// character decides that).
#pragma once

#include "world/SpawnObject.h"

namespace ZEngine {
class RigidBody;
}
class RunView;

class Target : public SpawnObject {
  public:
    int Points = 0;          // score value; set by the template
    RunView* Run = nullptr;  // set by the template; gives the left edge of the play area
    float ThrowInY = 5.0f;   // height at which it comes in; the scene keeps it under the run's labels

    // Runs the base creation step, then takes the own body.
    void OnCreate() override;
    // Parked items sleep without gravity from the start.
    void OnFirstFrame() override;
    // An awake item whose x is below minus the run's ground width or whose y is at most -6 is returned.
    void OnFrame() override;

    // Base Destroy (if in play), then PutToRest in every case.
    void Destroy() override;
    // Base Initialize, then wake with gravity 0.5, move to (10, ThrowInY) and add a push of 400..800 to
    // the left and a spin of 100..199 over one step, on top of any motion the body still has.
    void Initialize() override;
    // Stops all motion, clears gravity and rotation, and puts the body to sleep.
    void PutToRest();

  private:
    ZEngine::RigidBody* Body = nullptr;
};
