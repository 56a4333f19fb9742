/*
 * Builds a ring of parked objects once and then hands them out in turn, so spawning creates
 * nothing new. The frame timer and outside callers share OnSpawn, which initialises an object,
 * tells the handlers and then advances the ring. Only the timer path draws a fresh interval
 * afterwards; a direct OnSpawn leaves the running one as it is.
 */
#include "world/SpawnPool.h"

#include <stdexcept>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "world/RunView.h"
#include "world/SpawnObject.h"

using namespace ZEngine;

void SpawnPool::OnCreate() {
    if (PoolSize < 0)
        throw std::runtime_error("spawn pool '" + Object().Name() + "': negative PoolSize " +
                                 std::to_string(PoolSize));
    if (PoolSize > 0 && !Prefab)
        throw std::runtime_error("spawn pool '" + Object().Name() + "' has no Prefab");
    Spawns_.clear();
    Spawns_.reserve(static_cast<std::size_t>(PoolSize));
    Scene& scene = Object().GetScene();
    for (int i = 0; i < PoolSize; ++i) {
        SceneObject& made = scene.Instantiate(Prefab, Object().Name() + "#" + std::to_string(i));
        made.SetPosition(Offscreen);
        auto* spawn = made.GetComponent<SpawnObject>();
        if (!spawn)
            throw std::runtime_error("spawn pool '" + Object().Name() + "': Prefab gives no SpawnObject");
        Spawns_.push_back(spawn);
    }
    GenerateNextSpawnTime();
    // Starting half an interval early spreads the pools' first spawns apart.
    const float second = Random::Range(SpawnTimeLow * SpawnTimeFactor, SpawnTimeHigh * SpawnTimeFactor);
    // With bounds 2 and 4 at factor 1, the first interval lies between 2 - 4/2 = 0 and 4 - 2/2 = 3
    // seconds.
    NextSpawnTime_ -= second / 2.0f;
}

void SpawnPool::OnFrame() {
    if (SpawnTimeFactor == 0.0f) return;
    if (!Run->InGame() || Run->IsPaused()) return;
    TimeSinceLastSpawn_ += Time::DeltaTime();
    if (TimeSinceLastSpawn_ >= NextSpawnTime_ && !Spawns_.empty()) {
        OnSpawn();
        GenerateNextSpawnTime();
    }
}

SpawnObject& SpawnPool::OnSpawn() {
    if (Spawns_.empty()) throw std::runtime_error("spawn pool '" + Object().Name() + "' is empty");
    SpawnObject& spawn = *Spawns_[static_cast<std::size_t>(CurrentTarget_)];
    // Initialising first lets handlers override the position and state the object gives itself.
    spawn.Initialize();
    if (!Spawn.Empty()) {
        SpawnEventArgs args(&spawn, this);
        Spawn.Raise(args);
    }
    // The index moves only after the handlers have run, so inside them CurrentTarget() still names
    // this object. A ring of three goes 0, 1, 2, 0.
    const int next = CurrentTarget_ + 1;
    CurrentTarget_ = next == static_cast<int>(Spawns_.size()) ? 0 : next;
    return spawn;
}

void SpawnPool::DestroyAll() {
    for (SpawnObject* spawn : Spawns_) spawn->Destroy();
    CurrentTarget_ = 0;
}

void SpawnPool::GenerateNextSpawnTime() {
    if (SpawnTimeFactor == 0.0f) return;
    TimeSinceLastSpawn_ = 0.0f;
    NextSpawnTime_ = Random::Range(SpawnTimeLow * SpawnTimeFactor, SpawnTimeHigh * SpawnTimeFactor);
}
