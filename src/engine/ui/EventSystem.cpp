#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/UiElement.h"

namespace ZEngine {

EventSystem::EventSystem() { all_.push_back(this); }

EventSystem::~EventSystem() {
    ReleasePressed();
    if (focused_) focused_->SetFocused(false);
    std::erase(all_, this);
}

EventSystem* EventSystem::Current() {
    const Scene* scene = Scene::Current();
    for (auto it = all_.rbegin(); it != all_.rend(); ++it) {
        EventSystem* e = *it;
        if (!e->IsRunning()) continue;
        if (scene && &e->Object().GetScene() != scene) continue;
        return e;
    }
    return nullptr;
}

void EventSystem::ProcessCurrent() {
    if (EventSystem* e = Current()) e->Process();
}

void EventSystem::Forget(const UiElement* element) {
    for (EventSystem* e : all_) {
        if (e->focused_ == element) e->focused_ = nullptr;
        if (e->focusedButton_ == element) e->focusedButton_ = nullptr;
        if (e->pressedElement_ == element || e->pressedButton_ == element) {
            e->pressed_ = nullptr;
            e->pressedButton_ = nullptr;
            e->pressedElement_ = nullptr;
        }
    }
}

Canvas* EventSystem::CanvasAt(Vec2 screen, UiElement** hit) const {
    Canvas* best = nullptr;
    *hit = nullptr;
    const Scene* scene = &Object().GetScene();
    for (Canvas* canvas : Canvas::All()) {
        if (!canvas->IsRunning() || &canvas->Object().GetScene() != scene) continue;
        if (best && !canvas->DrawnAfter(*best)) continue;
        if (UiElement* h = canvas->Raycast(screen)) {
            best = canvas;
            *hit = h;
        }
    }
    return best;
}

UiElement* EventSystem::RaycastAt(Vec2 screen) const {
    UiElement* hit = nullptr;
    CanvasAt(screen, &hit);
    return hit;
}

bool EventSystem::IsPointerOverUI() const { return RaycastAt(Input::PointerPosition()) != nullptr; }

bool EventSystem::IsPointerOverUI(int fingerId) const {
    const Touch* touch = Input::FindTouch(fingerId);
    return touch && RaycastAt(touch->position) != nullptr;
}

SceneObject* EventSystem::ClickTargetFor(UiElement* hit) const {
    if (!hit) return nullptr;
    for (SceneObject* o = &hit->Object(); o; o = o->Parent()) {
        for (const auto& c : o->Components())
            if (dynamic_cast<PointerClickHandler*>(c.get())) return o;
        if (o->GetComponent<Canvas>() && o->GetComponent<Canvas>()->IsRoot()) break;
    }
    return nullptr;
}

void EventSystem::ReleasePressed() {
    if (pressedButton_) pressedButton_->SetPressed(false);
    pressed_ = nullptr;
    pressedButton_ = nullptr;
    pressedElement_ = nullptr;
    pressedCanvas_ = nullptr;
}

void EventSystem::SetFocus(InputField* field) {
    if (field == focused_) return;
    if (focused_) focused_->SetFocused(false);
    focused_ = field;
    if (focused_) focused_->SetFocused(true);
}

void EventSystem::PointerDown(Vec2 at, int) {
    ReleasePressed();
    UiElement* hit = nullptr;
    Canvas* canvas = CanvasAt(at, &hit);
    if (hit) pressTaken_ = true;
    // The field under the press takes the focus; a press anywhere else clears it.
    InputField* field = nullptr;
    for (SceneObject* o = hit ? &hit->Object() : nullptr; o && !field; o = o->Parent())
        field = o->GetComponent<InputField>();
    SetFocus(field && field->IsInteractable() ? field : nullptr);

    pressed_ = ClickTargetFor(hit);
    if (!pressed_) return;
    pressedElement_ = hit;
    pressedCanvas_ = canvas;
    pressPosition_ = at;
    pressedButton_ = pressed_->GetComponent<Button>();
    if (pressedButton_ && pressedButton_->IsInteractable())
        pressedButton_->SetPressed(true);
    else
        pressedButton_ = nullptr;
}

void EventSystem::PointerUp(Vec2 at, int fingerId) {
    SceneObject* pressed = pressed_;
    Canvas* canvas = pressedCanvas_;
    const Vec2 pressPosition = pressPosition_;
    ReleasePressed();
    if (!pressed) return;
    UiElement* hit = RaycastAt(at);
    if (ClickTargetFor(hit) != pressed) return;
    PointerEventData data{at, pressPosition, fingerId, canvas ? canvas->GetCamera() : nullptr};
    // Handlers may change the scene; the component list of this object stays as it is.
    for (std::size_t i = 0; i < pressed->Components().size(); ++i)
        if (auto* handler = dynamic_cast<PointerClickHandler*>(pressed->Components()[i].get()))
            handler->OnPointerClick(data);
}

void EventSystem::Process() {
    if (focused_ && (!focused_->IsShown() || !focused_->IsInteractable())) SetFocus(nullptr);
    if (pressedButton_ && !pressedButton_->IsShown()) ReleasePressed();
    pressTaken_ = false;
    for (const PointerEdge& edge : Input::PointerEdges()) {
        if (edge.down)
            PointerDown(edge.position, edge.fingerId);
        else
            PointerUp(edge.position, edge.fingerId);
    }
    if (!focused_) return;
    if (!Input::TextTyped().empty()) focused_->Type(Input::TextTyped());
    if (Input::GetKeyDown(Key::Backspace)) focused_->Backspace();
    if (focused_ && Input::GetKeyDown(Key::Return)) focused_->Submit();
}

namespace {

std::string Describe(const UiElement& element) { return element.Object().Path(); }

}  // namespace

void EventSystem::Click(Button& button) {
    if (!button.IsShown()) throw std::runtime_error("button " + Describe(button) + " is hidden");
    if (!button.IsInteractable())
        throw std::runtime_error("button " + Describe(button) + " is not interactable");
    const Vec2 centre = button.ScreenRectangle().Center();
    UiElement* hit = RaycastAt(centre);
    if (ClickTargetFor(hit) != &button.Object()) {
        const std::string what = hit ? Describe(*hit) : std::string("nothing that catches the pointer");
        throw std::runtime_error("button " + Describe(button) + " is covered by " + what);
    }
    PointerDown(centre, -1);
    PointerUp(centre, -1);
}

void EventSystem::SetButtonFocus(Button* button) {
    if (button == focusedButton_) return;
    if (focusedButton_) focusedButton_->SetFocused(false);
    focusedButton_ = button;
    if (button) button->SetFocused(true);
}

Button* EventSystem::FocusedButton() const {
    if (!focusedButton_ || !focusedButton_->IsShown() || !focusedButton_->IsInteractable()) return nullptr;
    return focusedButton_;
}

bool EventSystem::PressFocusedButton() {
    Button* button = FocusedButton();
    if (!button) return false;
    try {
        Click(*button);
    } catch (const std::runtime_error&) {
        return false;  // covered by another element: a press there would not reach it either
    }
    return true;
}

void EventSystem::Type(InputField& field, std::string_view text) {
    if (!field.IsShown()) throw std::runtime_error("input field " + Describe(field) + " is hidden");
    if (!field.IsInteractable())
        throw std::runtime_error("input field " + Describe(field) + " is not interactable");
    SetFocus(&field);
    field.SetText(text);
}

}  // namespace ZEngine
