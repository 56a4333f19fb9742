#include "engine/core/Scene.h"

#include <stdexcept>

Scene::Scene() { current_ = this; }

Scene::~Scene() {
    Clear();
    if (current_ == this) current_ = nullptr;
}

void Scene::Clear() {
    awaitingCreate_.clear();
    while (!objects_.empty()) objects_.pop_back();
}

void Scene::Load(int index) {
    if (index < 0 || index >= static_cast<int>(builders_.size()))
        throw std::out_of_range("no scene with build index " + std::to_string(index));
    Clear();
    buildIndex_ = index;
    BeginBuild();
    builders_[static_cast<std::size_t>(index)](*this);
    EndBuild();
}

bool Scene::ApplyPendingLoad() {
    if (pendingLoad_ < 0) return false;
    const int index = pendingLoad_;
    pendingLoad_ = -1;
    Load(index);
    return true;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), parent));
    SceneObject& object = *objects_.back();
    awaitingCreate_.push_back(&object);
    if (buildDepth_ == 0) {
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
    if (--buildDepth_ > 0) return;
    // Take the list: objects instantiated from an OnCreate are created by their own build.
    std::vector<SceneObject*> batch;
    batch.swap(awaitingCreate_);
    for (auto* object : batch) object->RunOnCreate();
}

SceneObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& o : objects_) {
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

template <class Fn>
void Scene::ForEachRunningComponent(Fn fn) {
    // Index loops: hooks may create objects and components (they join next frame).
    const std::size_t objectCount = objects_.size();
    for (std::size_t i = 0; i < objectCount && i < objects_.size(); ++i) {
        SceneObject& object = *objects_[i];
        if (!object.IsActive()) continue;
        const auto& components = object.Components();
        const std::size_t componentCount = components.size();
        for (std::size_t j = 0; j < componentCount; ++j) {
            Component& c = *components[j];
            if (c.created && c.Enabled() && object.IsActive()) fn(c);
        }
    }
}

void Scene::RunFirstFrames() {
    // The same walk as ForEachRunningComponent, testing the cheap done flag first: once a
    // scene has started, nearly every component is done and this runs every frame.
    const std::size_t objectCount = objects_.size();
    for (std::size_t i = 0; i < objectCount && i < objects_.size(); ++i) {
        SceneObject& object = *objects_[i];
        const auto& components = object.Components();
        const std::size_t componentCount = components.size();
        for (std::size_t j = 0; j < componentCount; ++j) {
            Component& c = *components[j];
            if (c.firstFrameDone || !c.created || !c.Enabled() || !object.IsActive()) continue;
            c.firstFrameDone = true;
            c.OnFirstFrame();
        }
    }
}

void Scene::RunPhysicsStepHooks() {
    ForEachRunningComponent([](Component& c) {
        if (c.firstFrameDone) c.OnPhysicsStep();
    });
}

void Scene::RunFrameHooks() {
    ForEachRunningComponent([](Component& c) {
        if (c.firstFrameDone) c.OnFrame();
    });
}

void Scene::RunRoutinesAndTimers(double dt) {
    // Timers and routines run whether or not their object is shown.
    const std::size_t objectCount = objects_.size();
    for (std::size_t i = 0; i < objectCount && i < objects_.size(); ++i) {
        const auto& components = objects_[i]->Components();
        for (std::size_t j = 0; j < components.size(); ++j)
            if (!components[j]->Idle()) components[j]->TickRoutinesAndTimers(dt);
    }
}

void Scene::BroadcastApplicationPause(bool paused) {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const auto& components = objects_[i]->Components();
        for (std::size_t j = 0; j < components.size(); ++j) components[j]->OnApplicationPause(paused);
    }
}
