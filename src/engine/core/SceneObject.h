// A scene object: name, tag, active flag, 2D position and rotation, a parent and components.
// Positions are world positions; a child keeps its offset from its parent when the parent moves
// (parent rotation does not turn children). An object is active in the hierarchy when it and all
// its parents are active. Components are found by type (the first one of that type or a subclass).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

namespace ZEngine {

class Scene;

class SceneObject {
  public:
    SceneObject(Scene& scene, std::string name, SceneObject* parent);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return Name_; }
    void SetName(std::string name) { Name_ = std::move(name); }
    const std::string& Tag() const { return Tag_; }
    void SetTag(std::string tag) { Tag_ = std::move(tag); }
    // Path from the root: names joined by '/'.
    std::string Path() const;
    Scene& GetScene() const { return *Scene_; }

    // Own flag; the object runs only when IsActive() (this and every parent active).
    bool ActiveSelf() const { return ActiveSelf_; }
    bool IsActive() const { return ActiveInHierarchy_; }
    // Shows or hides the object; an unchanged value does nothing. Components of objects whose
    // hierarchy state changes get OnActivated / OnDeactivated.
    void SetActive(bool active);

    Vec2 Position() const { return Position_; }
    // Moves the object and its children; bodies follow (OnTransformSet).
    void SetPosition(Vec2 position);
    Vec2 LocalPosition() const { return Parent_ ? Position_ - Parent_->Position_ : Position_; }
    void SetLocalPosition(Vec2 local) { SetPosition(Parent_ ? Parent_->Position_ + local : local); }
    // Rotation in degrees, counter-clockwise.
    float Rotation() const { return Rotation_; }
    void SetRotation(float degrees);
    Vec2 Scale() const { return Scale_; }
    void SetScale(Vec2 scale) { Scale_ = scale; }
    // Engine internals: a body writes its simulated pose without notifying itself.
    void SetPoseFromPhysics(Vec2 position, float degrees);

    // Where drawing puts the object, which may lie between two physics steps: its position moved
    // as far as its own body, or else the nearest parent's body, is drawn from its simulated
    // pose; its rotation turned as far as its own body is. Rules read Position and Rotation.
    Vec2 DrawnPosition() const;
    float DrawnRotation() const { return Rotation_ + DrawnTurn_; }
    // A second place the object is drawn for now: where a body moved by code since the last
    // physics step would be on its old way (drawing is a step behind, so its old place may still
    // be in view). False when there is none.
    bool DrawnGhost(Vec2& position, float& degrees) const;
    // Engine internals: how far the object's own body is drawn from its simulated pose (and its
    // ghost, if any), and back to none (the object is then drawn where its nearest parent's body
    // puts it).
    void SetDrawnOffset(Vec2 offset, float degrees);
    void SetDrawnGhost(Vec2 offset, float degrees);
    void ClearDrawnOffset();

    SceneObject* Parent() const { return Parent_; }
    // Re-parents the object (nullptr: to the root), keeping its world position.
    void SetParent(SceneObject* parent);
    const std::vector<SceneObject*>& Children() const { return Children_; }
    // The direct child of this name, or nullptr.
    SceneObject* FindChild(std::string_view name) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // &T::OnFrame names Component's own hook unless T (or a base between) overrides it.
        component->hasFrameHook = !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
        component->hasPhysicsStepHook = !std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>;
        component->hasTransformHook = !std::is_same_v<decltype(&T::OnTransformSet), void (Component::*)()>;
        using ContactHook = void (Component::*)(PolygonCollider&);
        component->hasContactHook = !std::is_same_v<decltype(&T::OnSolidContact), ContactHook> ||
                                    !std::is_same_v<decltype(&T::OnTriggerContact), ContactHook>;
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }
    // The first component of type T (or a subclass), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : Components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The first T on this object or any descendant, depth first.
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : Children_)
            if (auto* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return Components_; }
    // Whether a component of this object hears contacts (components are never taken away, so
    // once true it stays true).
    bool HearsContacts() const { return HearsContacts_; }
    // Counts the objects of the process that have begun to hear contacts: the physics world
    // looks at its shapes again only when it has moved.
    static std::uint64_t HearingChanges() { return HearingChanges_; }

    // Engine internals.
    void RunOnCreate();

  private:
    void AttachComponent(std::unique_ptr<Component> component);
    void MoveBy(Vec2 delta);
    void NotifyHierarchyChange(bool becameActive);
    // Works out ActiveInHierarchy_ again for this object and everything under it.
    void RefreshActiveInHierarchy();
    void NotifyTransformSet();

    Scene* Scene_;
    std::string Name_;
    std::string Tag_;
    SceneObject* Parent_;
    std::vector<SceneObject*> Children_;  // owned by the scene
    std::vector<std::unique_ptr<Component>> Components_;
    Vec2 Position_;
    Vec2 Scale_{1.0f, 1.0f};
    float Rotation_ = 0.0f;
    Vec2 DrawnOffset_;        // set by this object's own body while it is simulated
    float DrawnTurn_ = 0.0f;  // degrees, likewise
    Vec2 GhostOffset_;        // likewise, for the ghost
    float GhostTurn_ = 0.0f;
    bool DrawnByBody_ = false;  // DrawnOffset_ applies (to the children too)
    bool DrawnGhost_ = false;   // and so does GhostOffset_
    bool ActiveSelf_ = true;
    bool ActiveInHierarchy_ = true;  // ActiveSelf_ here and on every parent: asked every frame
    bool Created_ = false;           // OnCreate has run; later components are created on arrival
    bool HearsContacts_ = false;
    static inline std::uint64_t HearingChanges_ = 0;
};

}  // namespace ZEngine
