// SpawnEventArgs: what a pool's Spawn event hands its handlers: the object just spawned (already
// re-initialised and placed) and the pool that spawned it.
#pragma once

class SpawnObject;
class SpawnPool;

struct SpawnEventArgs {
  public:
    explicit SpawnEventArgs(SpawnObject* spawn, SpawnPool* sender = nullptr)
        : Spawn_(spawn), Sender_(sender) {}

    // The spawned object.
    SpawnObject* Spawn() const { return Spawn_; }
    void SetSpawn(SpawnObject* spawn) { Spawn_ = spawn; }
    // The pool that raised the event (nullptr when made outside a pool).
    SpawnPool* Sender() const { return Sender_; }

  private:
    SpawnObject* Spawn_;
    SpawnPool* Sender_;
};
