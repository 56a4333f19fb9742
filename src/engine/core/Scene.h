// The scene: owns its objects in creation order and runs their hooks for the game loop.
// Building is deferred: objects made while a scene or a template is being built get OnCreate
// (in creation order) once the outermost build has finished, so every component finds its
// siblings and the references the builder set. LoadScene(index) rebuilds the scene at the end of
// the frame: every object is destroyed and created anew; only static fields survive.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace ZEngine {

class Scene {
  public:
    // A builder fills an empty scene; a template builds one object (and its children).
    using Builder = std::function<void(Scene&)>;
    using Template = std::function<void(SceneObject&)>;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene being run (the last one constructed and not yet destroyed).
    static Scene* Current() { return Current_; }

    // Registers the builders by build index (scene 0 is the first).
    void SetBuilders(std::vector<Builder> builders) { Builders_ = std::move(builders); }
    // Runs on every load, once the old objects are gone and before the builder (the engine
    // starts physics afresh there, so a reloaded scene plays as a first one does).
    void SetBeforeBuild(std::function<void()> hook) { BeforeBuild_ = std::move(hook); }
    // Builds scene `index` into an empty scene now (the engine's first load).
    void Load(int index);
    // Asks for scene `index` to be rebuilt at the end of this frame.
    void LoadScene(int index) { PendingLoad_ = index; }
    int BuildIndex() const { return BuildIndex_; }
    // Carries out a requested reload; returns whether one happened.
    bool ApplyPendingLoad();

    // A new empty object (under parent, if given). Inside a build its OnCreate waits for the build.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A new object made by a template; OnCreate has run when this returns (outside a build).
    SceneObject& Instantiate(const Template& make, std::string name, SceneObject* parent = nullptr);
    // The object at a path of names joined by '/', or nullptr.
    SceneObject* Find(std::string_view path) const;
    // The first component of type T in the scene, or nullptr.
    template <class T>
    T* FindComponent() const {
        for (const auto& o : Objects_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return Objects_; }

    // Game loop steps.
    void RunFirstFrames();
    void RunPhysicsStepHooks();
    void RunFrameHooks();
    void RunRoutinesAndTimers(double dt);
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationLeave();
    // A component was added or got its first routine or timer: the hook lists are remade
    // before the next game loop step.
    void NoteComponentsChanged() { ListsStale_ = true; }
    // An object was shown, hidden or re-parented, a component enabled, disabled or created:
    // a component waiting for its first frame may now run.
    void NoteActivationChanged() { ++ActivationChanges_; }
    // Destroys every object (newest first).
    void Clear();

  private:
    void BeginBuild() { ++BuildDepth_; }
    void EndBuild();
    template <class Fn>
    void ForEachRunningComponent(const std::vector<Component*>& list, Fn fn, std::size_t from = 0);
    // Those of a hook list that were running when it was last looked at, so that a step need not
    // look at every hidden one again (most of the pools' objects, most of the time).
    struct RunningHooks {
        std::vector<std::uint32_t> at;      // indices into the hook list
        unsigned long long seenAt = ~0ull;  // the scene's HookStateChanges() when made
    };
    unsigned long long HookStateChanges() const { return ActivationChanges_ + FirstFramesRun_ + ListsMade_; }
    template <class Fn>
    void ForEachRunningHook(const std::vector<Component*>& list, RunningHooks& running, Fn fn);
    bool RefreshLists();

    static inline Scene* Current_ = nullptr;
    std::vector<Builder> Builders_;
    std::function<void()> BeforeBuild_;
    std::vector<std::unique_ptr<SceneObject>> Objects_;
    std::vector<SceneObject*> AwaitingCreate_;  // built, OnCreate not yet run
    int BuildDepth_ = 0;
    int BuildIndex_ = -1;
    int PendingLoad_ = -1;
    // The components each game loop step visits, in scene order (objects in creation order,
    // components in the order they were added): remade when components change, so a step does
    // not walk every object of the scene. Components never leave a scene before it is cleared.
    std::vector<Component*> AwaitingFirstFrame_;  // first frame not yet run
    std::vector<Component*> FrameHooks_;          // override OnFrame
    std::vector<Component*> PhysicsStepHooks_;    // override OnPhysicsStep
    std::vector<Component*> Ticking_;             // have had routines or timers
    RunningHooks RunningFrameHooks_;
    RunningHooks RunningPhysicsStepHooks_;
    bool ListsStale_ = true;
    unsigned long long ListsMade_ = 0;
    unsigned long long FirstFramesRun_ = 0;  // components whose first frame has run
    unsigned long long Clears_ = 0;          // a step stops if the scene is cleared under it
    unsigned long long ActivationChanges_ = 0;
    unsigned long long FirstFramesCheckedAt_ = ~0ull;  // ActivationChanges_ at the last first-frame step
};

}  // namespace ZEngine
