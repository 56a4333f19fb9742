#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace ZEngine {

SceneObject::SceneObject(Scene& scene, std::string name, SceneObject* parent)
    : scene_(&scene), name_(std::move(name)), parent_(parent) {
    if (parent_) {
        parent_->children_.push_back(this);
        position_ = parent_->position_;
    }
}

SceneObject::~SceneObject() {
    // Components go first, in reverse order, while the object is still whole.
    while (!components_.empty()) components_.pop_back();
}

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    scene_->NoteActivationChanged();
    const bool parentActive = !parent_ || parent_->IsActive();
    activeSelf_ = active;
    if (parentActive) NotifyHierarchyChange(active);
}

void SceneObject::NotifyHierarchyChange(bool becameActive) {
    if (created_) {
        for (auto& c : components_) {
            if (becameActive) c->OnActivated();
            else c->OnDeactivated();
        }
    }
    for (auto* child : children_)
        if (child->activeSelf_) child->NotifyHierarchyChange(becameActive);
}

void SceneObject::SetPosition(Vec2 position) {
    MoveBy(position - position_);
    NotifyTransformSet();
}

void SceneObject::MoveBy(Vec2 delta) {
    position_ += delta;
    for (auto* child : children_) child->MoveBy(delta);
}

void SceneObject::SetRotation(float degrees) {
    rotation_ = degrees;
    NotifyTransformSet();
}

void SceneObject::NotifyTransformSet() {
    for (auto& c : components_) c->OnTransformSet();
    for (auto* child : children_) child->NotifyTransformSet();
}

void SceneObject::SetPoseFromPhysics(Vec2 position, float degrees) {
    MoveBy(position - position_);
    rotation_ = degrees;
}

Vec2 SceneObject::DrawnPosition() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->drawnByBody_) return position_ + o->drawnOffset_;
    return position_;
}

bool SceneObject::DrawnGhost(Vec2& position, float& degrees) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->drawnByBody_) continue;
        if (!o->drawnGhost_) return false;
        position = position_ + o->ghostOffset_;
        degrees = rotation_ + (o == this ? ghostTurn_ : 0.0f);
        return true;
    }
    return false;
}

void SceneObject::SetDrawnOffset(Vec2 offset, float degrees) {
    drawnOffset_ = offset;
    drawnTurn_ = degrees;
    drawnByBody_ = true;
    drawnGhost_ = false;
}

void SceneObject::SetDrawnGhost(Vec2 offset, float degrees) {
    ghostOffset_ = offset;
    ghostTurn_ = degrees;
    drawnGhost_ = true;
}

void SceneObject::ClearDrawnOffset() {
    drawnOffset_ = ghostOffset_ = {};
    drawnTurn_ = ghostTurn_ = 0.0f;
    drawnByBody_ = drawnGhost_ = false;
}

void SceneObject::SetParent(SceneObject* parent) {
    if (parent == parent_) return;
    scene_->NoteActivationChanged();  // the new parent may be hidden or shown
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (auto* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    component->Attach(*this);
    Component& added = *component;
    components_.push_back(std::move(component));
    scene_->NoteComponentsChanged();
    // A component added to a live object is created at once.
    if (created_) {
        added.created = true;
        added.OnCreate();
        if (IsActive()) added.OnActivated();
    }
}

void SceneObject::RunOnCreate() {
    if (created_) return;
    created_ = true;
    scene_->NoteActivationChanged();
    // Index loop: OnCreate may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (components_[i]->created) continue;
        components_[i]->created = true;
        components_[i]->OnCreate();
    }
    if (IsActive())
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->OnActivated();
}

}  // namespace ZEngine
