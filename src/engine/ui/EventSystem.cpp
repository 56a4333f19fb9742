/*
 * Turns the frame's pointer edges and keys into clicks, focus changes and text. Process sends each
 * press to PointerDown, which stores its target, and each release to PointerUp, which compares
 * that target with what now lies under the pointer. Both find it through CanvasAt and
 * ClickTargetFor. Click drives the same pair from code, so scripted clicks obey the same hit
 * tests. The stored targets are plain pointers, which Forget clears when an element goes away.
 */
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

EventSystem::EventSystem() { All_.push_back(this); }

EventSystem::~EventSystem() {
    // Buttons and fields can outlive this component, so the held and focused looks it gave them
    // are taken back first.
    ReleasePressed();
    if (Focused_) Focused_->SetFocused(false);
    std::erase(All_, this);
}

EventSystem* EventSystem::Current() {
    const Scene* scene = Scene::Current();
    // Searched backwards so the newest running system wins. Without a current scene, a running
    // system of any scene is accepted.
    for (auto it = All_.rbegin(); it != All_.rend(); ++it) {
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

// Compares addresses and clears pointers without calling the element. Every event system is
// checked, not just the current one, since any of them may hold it.
void EventSystem::Forget(const UiElement* element) {
    for (EventSystem* e : All_) {
        if (e->Focused_ == element) e->Focused_ = nullptr;
        if (e->FocusedButton_ == element) e->FocusedButton_ = nullptr;
        if (e->PressedElement_ == element || e->PressedButton_ == element) {
            e->Pressed_ = nullptr;
            e->PressedButton_ = nullptr;
            e->PressedElement_ = nullptr;
        }
    }
}

Canvas* EventSystem::CanvasAt(Vec2 screen, UiElement** hit) const {
    Canvas* best = nullptr;
    *hit = nullptr;
    const Scene* scene = &Object().GetScene();
    for (Canvas* canvas : Canvas::All()) {
        if (!canvas->IsRunning() || &canvas->Object().GetScene() != scene) continue;
        // A canvas that would lie below the best hit so far is skipped before its costlier
        // raycast. Since best changes only on a hit, a higher canvas with nothing under the point
        // does not block the ones beneath it.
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

// Climbs from the hit element to the nearest object with a click handler, so a press on a button's
// caption counts as a press on the button. The root canvas's own object is still checked before
// the climb stops there.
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
    if (PressedButton_) PressedButton_->SetPressed(false);
    Pressed_ = nullptr;
    PressedButton_ = nullptr;
    PressedElement_ = nullptr;
    PressedCanvas_ = nullptr;
}

void EventSystem::SetFocus(InputField* field) {
    // Setting the same field again does nothing, so it is not told that it lost and regained the
    // focus.
    if (field == Focused_) return;
    if (Focused_) Focused_->SetFocused(false);
    Focused_ = field;
    if (Focused_) Focused_->SetFocused(true);
}

void EventSystem::PointerDown(Vec2 at, int) {
    ReleasePressed();
    UiElement* hit = nullptr;
    Canvas* canvas = CanvasAt(at, &hit);
    // Recorded even when nothing there handles clicks, because a plain panel also keeps the press
    // from the game.
    if (hit) PressTaken_ = true;
    // The field under the press takes the focus; a press anywhere else clears it.
    InputField* field = nullptr;
    for (SceneObject* o = hit ? &hit->Object() : nullptr; o && !field; o = o->Parent())
        field = o->GetComponent<InputField>();
    // A field that is not interactable clears the focus just as a press on empty space does.
    SetFocus(field && field->IsInteractable() ? field : nullptr);

    Pressed_ = ClickTargetFor(hit);
    if (!Pressed_) return;
    PressedElement_ = hit;
    PressedCanvas_ = canvas;
    PressPosition_ = at;
    PressedButton_ = Pressed_->GetComponent<Button>();
    // Only the darker look depends on this. Pressed_ stays set for a disabled button, so other
    // click handlers on the same object still get the click; the button itself ignores it.
    if (PressedButton_ && PressedButton_->IsInteractable())
        PressedButton_->SetPressed(true);
    else
        PressedButton_ = nullptr;
}

void EventSystem::PointerUp(Vec2 at, int fingerId) {
    // Copied before ReleasePressed clears them. Releasing first also means that handlers run with
    // no press pending, and that a release elsewhere still ends the held look.
    SceneObject* pressed = Pressed_;
    Canvas* canvas = PressedCanvas_;
    const Vec2 pressPosition = PressPosition_;
    ReleasePressed();
    if (!pressed) return;
    UiElement* hit = RaycastAt(at);
    // The click target is compared, not the element: pressing a button's caption and releasing on
    // its background is still a click.
    if (ClickTargetFor(hit) != pressed) return;
    PointerEventData data{at, pressPosition, fingerId, canvas ? canvas->GetCamera() : nullptr};
    // Handlers may change the scene; the component list of this object stays as it is.
    for (std::size_t i = 0; i < pressed->Components().size(); ++i)
        if (auto* handler = dynamic_cast<PointerClickHandler*>(pressed->Components()[i].get()))
            handler->OnPointerClick(data);
}

void EventSystem::Process() {
    // A field hidden or disabled since the last frame loses the focus before any input can reach
    // it.
    if (Focused_ && (!Focused_->IsShown() || !Focused_->IsInteractable())) SetFocus(nullptr);
    if (PressedButton_ && !PressedButton_->IsShown()) ReleasePressed();
    PressTaken_ = false;
    // Edges run in order and before the keys, so a press and release within one frame still click,
    // and text typed in the frame a field is pressed goes to that field.
    for (const PointerEdge& edge : Input::PointerEdges()) {
        if (edge.down)
            PointerDown(edge.position, edge.fingerId);
        else
            PointerUp(edge.position, edge.fingerId);
    }
    if (!Focused_) return;
    // Typed text is delivered before Return, so a frame that carries both submits after the text
    // has arrived.
    if (!Input::TextTyped().empty()) Focused_->Type(Input::TextTyped());
    if (Input::GetKeyDown(Key::Backspace)) Focused_->Backspace();
    if (Focused_ && Input::GetKeyDown(Key::Return)) Focused_->Submit();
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
    // A hit on a child of the button passes, since its click target is the button's object.
    if (ClickTargetFor(hit) != &button.Object()) {
        const std::string what = hit ? Describe(*hit) : std::string("nothing that catches the pointer");
        throw std::runtime_error("button " + Describe(button) + " is covered by " + what);
    }
    // Finger id -1 is what the handlers receive. Like a real press, this drops any press in
    // progress and moves or clears the text focus.
    PointerDown(centre, -1);
    PointerUp(centre, -1);
}

void EventSystem::SetButtonFocus(Button* button) {
    if (button == FocusedButton_) return;
    if (FocusedButton_) FocusedButton_->SetFocused(false);
    FocusedButton_ = button;
    if (button) button->SetFocused(true);
}

// The stored button is kept while it is hidden or disabled, so the focus is usable again once the
// button is, without being set anew.
Button* EventSystem::FocusedButton() const {
    if (!FocusedButton_ || !FocusedButton_->IsShown() || !FocusedButton_->IsInteractable()) return nullptr;
    return FocusedButton_;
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
