/*
 * Keeps a tree of objects and carries moves, visibility and transform notices down from parent to
 * children. Positions are absolute, so moving an object adds the same delta to its whole subtree,
 * while a rotation stays with the object it was set on. ActiveInHierarchy_ is a stored result,
 * refreshed whenever an object's own flag or its parent changes. Components get OnCreate from
 * RunOnCreate, or straight from AttachComponent once that has begun.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace ZEngine {

SceneObject::SceneObject(Scene& scene, std::string name, SceneObject* parent)
    : Scene_(&scene), Name_(std::move(name)), Parent_(parent) {
    if (Parent_) {
        Parent_->Children_.push_back(this);
        Position_ = Parent_->Position_;
        ActiveInHierarchy_ = Parent_->ActiveInHierarchy_;
    }
}

SceneObject::~SceneObject() {
    // Components go first, in reverse order, while the object is still whole.
    while (!Components_.empty()) Components_.pop_back();
}

std::string SceneObject::Path() const { return Parent_ ? Parent_->Path() + "/" + Name_ : Name_; }

// Under a hidden parent only the flag changes and no hook runs, as nothing appears or disappears.
// The whole subtree is refreshed before the first hook, so hooks see the final state.
void SceneObject::SetActive(bool active) {
    if (ActiveSelf_ == active) return;
    Scene_->NoteActivationChanged();
    const bool parentActive = !Parent_ || Parent_->IsActive();
    ActiveSelf_ = active;
    RefreshActiveInHierarchy();
    if (parentActive) NotifyHierarchyChange(active);
}

void SceneObject::RefreshActiveInHierarchy() {
    ActiveInHierarchy_ = ActiveSelf_ && (!Parent_ || Parent_->ActiveInHierarchy_);
    for (auto* child : Children_) child->RefreshActiveInHierarchy();
}

void SceneObject::NotifyHierarchyChange(bool becameActive) {
    if (Created_) {
        for (auto& c : Components_) {
            if (becameActive)
                c->OnActivated();
            else
                c->OnDeactivated();
        }
    }
    // A child switched off by its own flag stays hidden either way, so its subtree is not told.
    for (auto* child : Children_)
        if (child->ActiveSelf_) child->NotifyHierarchyChange(becameActive);
}

// The whole subtree has moved before any hook runs.
void SceneObject::SetPosition(Vec2 position) {
    MoveBy(position - Position_);
    NotifyTransformSet();
}

void SceneObject::MoveBy(Vec2 delta) {
    Position_ += delta;
    for (auto* child : Children_) child->MoveBy(delta);
}

void SceneObject::SetRotation(float degrees) {
    Rotation_ = degrees;
    NotifyTransformSet();
}

void SceneObject::NotifyTransformSet() {
    for (auto& c : Components_)
        if (c->hasTransformHook) c->OnTransformSet();
    for (auto* child : Children_) child->NotifyTransformSet();
}

// Unlike SetPosition and SetRotation, this runs no OnTransformSet hooks.
void SceneObject::SetPoseFromPhysics(Vec2 position, float degrees) {
    MoveBy(position - Position_);
    Rotation_ = degrees;
}

// The nearest object drawn by a body, this one included, lends its offset: a child at x 5 under a
// parent with offset -0.25 is drawn at 4.75.
Vec2 SceneObject::DrawnPosition() const {
    for (const SceneObject* o = this; o; o = o->Parent_)
        if (o->DrawnByBody_) return Position_ + o->DrawnOffset_;
    return Position_;
}

// The nearest object drawn by a body decides alone, even when one further up has a ghost. On false
// the outputs are left untouched.
bool SceneObject::DrawnGhost(Vec2& position, float& degrees) const {
    for (const SceneObject* o = this; o; o = o->Parent_) {
        if (!o->DrawnByBody_) continue;
        if (!o->DrawnGhost_) return false;
        position = Position_ + o->GhostOffset_;
        degrees = Rotation_ + (o == this ? GhostTurn_ : 0.0f);
        return true;
    }
    return false;
}

// Drops any ghost, so SetDrawnGhost has to come after this call.
void SceneObject::SetDrawnOffset(Vec2 offset, float degrees) {
    DrawnOffset_ = offset;
    DrawnTurn_ = degrees;
    DrawnByBody_ = true;
    DrawnGhost_ = false;
}

void SceneObject::SetDrawnGhost(Vec2 offset, float degrees) {
    GhostOffset_ = offset;
    GhostTurn_ = degrees;
    DrawnGhost_ = true;
}

void SceneObject::ClearDrawnOffset() {
    DrawnOffset_ = GhostOffset_ = {};
    DrawnTurn_ = GhostTurn_ = 0.0f;
    DrawnByBody_ = DrawnGhost_ = false;
}

void SceneObject::SetParent(SceneObject* parent) {
    if (parent == Parent_) return;
    Scene_->NoteActivationChanged();  // the new parent may be hidden or shown
    if (Parent_) std::erase(Parent_->Children_, this);
    Parent_ = parent;
    if (Parent_) Parent_->Children_.push_back(this);
    RefreshActiveInHierarchy();
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (auto* child : Children_)
        if (child->Name_ == name) return child;
    return nullptr;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    component->Attach(*this);
    Component& added = *component;
    // Only the first component with a contact hook counts as a change.
    if (added.hasContactHook && !HearsContacts_) {
        HearsContacts_ = true;
        ++HearingChanges_;
    }
    Components_.push_back(std::move(component));
    Scene_->NoteComponentsChanged();
    // A component added to a live object is created at once.
    if (Created_) {
        added.created = true;
        added.OnCreate();
        if (IsActive()) added.OnActivated();
    }
}

void SceneObject::RunOnCreate() {
    if (Created_) return;
    Created_ = true;
    Scene_->NoteActivationChanged();
    // Index loop: OnCreate may add components.
    for (std::size_t i = 0; i < Components_.size(); ++i) {
        // Created_ is already true, so a component added by an OnCreate was created at once in
        // AttachComponent and is skipped here.
        if (Components_[i]->created) continue;
        Components_[i]->created = true;
        Components_[i]->OnCreate();
    }
    if (IsActive())
        for (std::size_t i = 0; i < Components_.size(); ++i) Components_[i]->OnActivated();
}

}  // namespace ZEngine
