#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace ZEngine {

Scene::Scene() { Current_ = this; }

Scene::~Scene() {
    Clear();
    if (Current_ == this) Current_ = nullptr;
}

void Scene::Clear() {
    ++Clears_;
    ++ActivationChanges_;
    AwaitingCreate_.clear();
    AwaitingFirstFrame_.clear();
    FrameHooks_.clear();
    PhysicsStepHooks_.clear();
    Ticking_.clear();
    while (!Objects_.empty()) Objects_.pop_back();
    ListsStale_ = true;
}

void Scene::Load(int index) {
    if (index < 0 || index >= static_cast<int>(Builders_.size()))
        throw std::out_of_range("no scene with build index " + std::to_string(index));
    Clear();
    if (BeforeBuild_) BeforeBuild_();
    BuildIndex_ = index;
    BeginBuild();
    Builders_[static_cast<std::size_t>(index)](*this);
    EndBuild();
}

bool Scene::ApplyPendingLoad() {
    if (PendingLoad_ < 0) return false;
    const int index = PendingLoad_;
    PendingLoad_ = -1;
    Load(index);
    return true;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    Objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), parent));
    SceneObject& object = *Objects_.back();
    AwaitingCreate_.push_back(&object);
    if (BuildDepth_ == 0) {
        BeginBuild();
        EndBuild();
    }
    return object;
}

SceneObject& Scene::Instantiate(const Template& make, std::string name, SceneObject* parent) {
    BeginBuild();
    SceneObject& object = CreateObject(std::move(name), parent);
    make(object);
    EndBuild();
    return object;
}

void Scene::EndBuild() {
    if (--BuildDepth_ > 0) return;
    // Take the list: objects instantiated from an OnCreate are created by their own build.
    std::vector<SceneObject*> batch;
    batch.swap(AwaitingCreate_);
    for (auto* object : batch) object->RunOnCreate();
}

SceneObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& o : Objects_) {
        if (o->Parent() || o->Name() != first) continue;
        SceneObject* found = o.get();
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        while (found && !rest.empty()) {
            const auto next = rest.find('/');
            found = found->FindChild(rest.substr(0, next));
            rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        }
        if (found) return found;
    }
    return nullptr;
}

bool Scene::RefreshLists() {
    if (!ListsStale_) return false;
    ListsStale_ = false;
    ++ListsMade_;
    AwaitingFirstFrame_.clear();
    FrameHooks_.clear();
    PhysicsStepHooks_.clear();
    Ticking_.clear();
    // Room for every component in every list: the lists then grow only with the scene.
    std::size_t total = 0;
    for (const auto& object : Objects_) total += object->Components().size();
    for (auto* list : {&AwaitingFirstFrame_, &FrameHooks_, &PhysicsStepHooks_, &Ticking_})
        list->reserve(total);
    for (const auto& object : Objects_) {
        for (const auto& component : object->Components()) {
            Component* c = component.get();
            if (!c->firstFrameDone) AwaitingFirstFrame_.push_back(c);
            if (c->hasFrameHook) FrameHooks_.push_back(c);
            if (c->hasPhysicsStepHook) PhysicsStepHooks_.push_back(c);
            if (c->mayTick) Ticking_.push_back(c);
        }
    }
    return true;
}

template <class Fn>
void Scene::ForEachRunningComponent(const std::vector<Component*>& list, Fn fn, std::size_t from) {
    // Hooks may create objects and components: the lists take them in at the next step. A list
    // is never changed during its own walk; a scene cleared under it ends the walk.
    const unsigned long long clears = Clears_;
    const std::size_t count = list.size();
    for (std::size_t i = from; i < count && clears == Clears_; ++i) {
        Component& c = *list[i];
        if (c.created && c.Enabled() && c.Object().IsActive()) fn(c);
    }
}

namespace {
bool RunsHooks(const Component& c) {
    return c.created && c.firstFrameDone && c.Enabled() && c.Object().IsActive();
}
}  // namespace

template <class Fn>
void Scene::ForEachRunningHook(const std::vector<Component*>& list, RunningHooks& running, Fn fn) {
    if (running.seenAt != HookStateChanges()) {
        running.at.clear();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (RunsHooks(*list[i])) running.at.push_back(static_cast<std::uint32_t>(i));
        running.seenAt = HookStateChanges();
    }
    // While no hook shows, hides, enables or creates anything, the components that run are the
    // ones noted; after such a change the rest of the list is looked at one by one, as it stands.
    const unsigned long long clears = Clears_;
    for (const std::uint32_t i : running.at) {
        if (clears != Clears_) return;
        if (running.seenAt != HookStateChanges()) {
            ForEachRunningComponent(
                list,
                [&](Component& c) {
                    if (c.firstFrameDone) fn(c);
                },
                i);
            return;
        }
        fn(*list[i]);
    }
}

void Scene::RunFirstFrames() {
    const bool refreshed = RefreshLists();
    if (AwaitingFirstFrame_.empty()) return;
    // The components still waiting are hidden or disabled; until something is shown, enabled
    // or created, none of them can run.
    if (!refreshed && ActivationChanges_ == FirstFramesCheckedAt_) return;
    FirstFramesCheckedAt_ = ActivationChanges_;
    const unsigned long long clears = Clears_;
    ForEachRunningComponent(AwaitingFirstFrame_, [this](Component& c) {
        if (c.firstFrameDone) return;
        c.firstFrameDone = true;
        ++FirstFramesRun_;
        c.OnFirstFrame();
    });
    if (clears == Clears_)
        std::erase_if(AwaitingFirstFrame_, [](const Component* c) { return c->firstFrameDone; });
}

void Scene::RunPhysicsStepHooks() {
    RefreshLists();
    ForEachRunningHook(PhysicsStepHooks_, RunningPhysicsStepHooks_, [](Component& c) { c.OnPhysicsStep(); });
}

void Scene::RunFrameHooks() {
    RefreshLists();
    ForEachRunningHook(FrameHooks_, RunningFrameHooks_, [](Component& c) { c.OnFrame(); });
}

void Scene::RunRoutinesAndTimers(double dt) {
    RefreshLists();
    // Timers and routines run whether or not their object is shown.
    const unsigned long long clears = Clears_;
    const std::size_t count = Ticking_.size();
    for (std::size_t i = 0; i < count && clears == Clears_; ++i)
        if (!Ticking_[i]->Idle()) Ticking_[i]->TickRoutinesAndTimers(dt);
}

void Scene::BroadcastApplicationPause(bool paused) {
    for (std::size_t i = 0; i < Objects_.size(); ++i) {
        const auto& components = Objects_[i]->Components();
        for (std::size_t j = 0; j < components.size(); ++j) components[j]->OnApplicationPause(paused);
    }
}

void Scene::BroadcastApplicationLeave() {
    for (std::size_t i = 0; i < Objects_.size(); ++i) {
        const auto& components = Objects_[i]->Components();
        for (std::size_t j = 0; j < components.size(); ++j) components[j]->OnApplicationLeave();
    }
}

}  // namespace ZEngine
