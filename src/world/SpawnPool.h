// SpawnPool: a fixed ring of pooled objects (Object Pool), made once from a template when the pool
// is created, parked at Offscreen and reused in turn. A pool spawns by itself on a random timer
// while a run is in progress and not paused, or when game code asks (OnSpawn). Every spawn
// re-initialises the next object of the ring, whether or not it is still in play, and raises
// Spawn (Observer). SpawnTimeFactor scales both interval bounds; 0 switches the timer off
// entirely: no time accumulates and GenerateNextSpawnTime leaves the timer as it is, but OnSpawn
// still works.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Vec2.h"
#include "world/SpawnEventArgs.h"

class RunView;
class SpawnObject;

class SpawnPool : public ZEngine::Component {
  public:
    RunView* Run = nullptr;                // set by the scene; its run gates the timer
    ZEngine::Vec2 Offscreen;               // parking point of every object the pool makes
    ZEngine::Event<SpawnEventArgs> Spawn;  // raised after each spawn, handlers in subscription order
    int PoolSize = 0;                      // objects in the ring
    ZEngine::Scene::Template Prefab;       // must give each object a SpawnObject (or subclass)
    float SpawnTimeFactor = 1.0f;          // multiplies both bounds; 0: the timer is off
    float SpawnTimeHigh = 0.0f;            // seconds, before the factor
    float SpawnTimeLow = 0.0f;             // seconds, before the factor

    // Makes the ring (each object's creation step runs at once) and sets the first interval to
    // r1 - r2/2 with two independent draws, so the first spawn may be due at once.
    // Throws std::runtime_error when PoolSize is negative or Prefab gives no SpawnObject.
    void OnCreate() override;
    // The timer: while the factor is not 0 and the run updates, accumulates frame time and spawns
    // at most once per frame when the interval has passed (the excess is dropped).
    void OnFrame() override;

    // Re-initialises the next object of the ring, raises Spawn and returns the object.
    // Throws std::runtime_error on an empty ring.
    SpawnObject& OnSpawn();
    // Returns every object of the ring (index order) and restarts the ring at 0; the timer is
    // left alone.
    void DestroyAll();
    // Restarts the timer with a fresh interval in [low x factor, high x factor]; does nothing at
    // factor 0.
    void GenerateNextSpawnTime();

    int CurrentTarget() const { return CurrentTarget_; }
    float NextSpawnTime() const { return NextSpawnTime_; }
    float TimeSinceLastSpawn() const { return TimeSinceLastSpawn_; }
    const std::vector<SpawnObject*>& Spawns() const { return Spawns_; }

  private:
    int CurrentTarget_ = 0;             // ring index of the next spawn
    float NextSpawnTime_ = 0.0f;        // seconds after the last spawn at which the timer spawns
    std::vector<SpawnObject*> Spawns_;  // the ring; objects owned by the scene
    float TimeSinceLastSpawn_ = 0.0f;
};
