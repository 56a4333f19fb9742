/*
 * Turns UI elements into screen rectangles, and uses those same rectangles both to draw them and
 * to find the one under a pointer. Drawing enters at DrawOverlay and walks down the object tree;
 * pointer tests enter at Raycast and walk the same tree in the opposite order, so the last thing
 * painted is the first thing hit. Both get positions from ElementRect, which rests on TargetRect
 * and Scale. Live canvases register themselves in a shared list that the event system searches.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiRect.h"

namespace ZEngine {

Canvas::Canvas() { All_.push_back(this); }

Canvas::~Canvas() { std::erase(All_, this); }

Camera* Canvas::GetCamera() const { return Camera_ ? Camera_ : Camera::Main(); }

bool Canvas::IsRoot() const {
    for (const SceneObject* o = Object().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

bool Canvas::IsDrawn() const {
    if (!IsRunning() || !IsRoot()) return false;
    // Only an assigned camera can hide the canvas by not running. With none assigned the canvas
    // still draws, through the main camera or on the whole screen.
    return !Camera_ || Camera_->IsRunning();
}

ScreenRect Canvas::TargetRect() const {
    if (const Camera* camera = GetCamera()) return camera->PixelRect();
    return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

float Canvas::Scale() const {
    const ScreenRect t = TargetRect();
    // The smaller ratio keeps the whole reference area visible. A 1920 × 1200 target gives
    // min(1.5, 1.67) = 1.5.
    return std::min(t.width / ReferenceWidth, t.height / ReferenceHeight);
}

Vec2 Canvas::ToScreen(Vec2 reference) const {
    const ScreenRect t = TargetRect();
    const float s = Scale();
    // Half of the unused space goes on each side: at 1920 × 1200 and scale 1.5 the content is 1080
    // high, so it starts 60 pixels up.
    const float ox = t.x + (t.width - ReferenceWidth * s) * 0.5f;
    const float oy = t.y + (t.height - ReferenceHeight * s) * 0.5f;
    return {ox + reference.x * s, oy + reference.y * s};
}

ScreenRect Canvas::ToScreen(const ScreenRect& reference) const {
    const Vec2 at = ToScreen(Vec2{reference.x, reference.y});
    const float s = Scale();
    return {at.x, at.y, reference.width * s, reference.height * s};
}

Vec2 Canvas::ToReference(Vec2 screen) const {
    const float s = Scale();
    const Vec2 origin = ToScreen(Vec2{0.0f, 0.0f});
    // An empty target has scale 0, which must not reach the division below.
    if (s <= 0.0f) return {0.0f, 0.0f};
    return {(screen.x - origin.x) / s, (screen.y - origin.y) / s};
}

ScreenRect Canvas::ElementRect(const UiElement& element) const {
    if (!WorldSpace_) return ToScreen(element.ReferenceRect());
    const Camera* camera = GetCamera();
    const SceneObject& object = element.Object();
    const Vec2 at = camera ? camera->WorldToScreenPoint(object.Position()) : object.Position();
    const UiRect* rect = ComponentCast<UiRect>::Of(object);
    const Vec2 size = rect ? rect->Size() : Vec2{160.0f, 40.0f};
    const Vec2 pivot = rect ? rect->Pivot() : Vec2{0.5f, 0.5f};
    const float s = Scale();
    // The pivot is the fraction of the size lying left of and below the point. A 160 × 40 element
    // at scale 1.5 with pivot 0.5, placed at (400, 300), gets its corner at (280, 270) and
    // measures 240 × 60.
    return {at.x - size.x * s * pivot.x, at.y - size.y * s * pivot.y, size.x * s, size.y * s};
}

const Scene* Canvas::OverlayScene() const { return IsRunning() ? &Object().GetScene() : nullptr; }

bool Canvas::DrawnAfter(const Canvas& other) const {
    // Canvases without a camera are drawn after every camera.
    auto depth = [](const Canvas& c) {
        const Camera* cam = c.GetCamera();
        return cam ? cam->Depth() : std::numeric_limits<float>::infinity();
    };
    // Two canvases without a camera both have infinite depth, compare equal here and are ordered
    // by the next two keys.
    const float a = depth(*this), b = depth(other);
    if (a != b) return a > b;
    if (SortOrder_ != other.SortOrder_) return SortOrder_ > other.SortOrder_;
    return OverlaySequence() > other.OverlaySequence();
}

void Canvas::DrawOverlay(Painter& painter) { DrawObject(painter, Object(), 1.0f); }

// Opacity is passed by value, so a group affects its own object and descendants but not siblings:
// 0.5 inside 0.5 draws at 0.25. All groups on the object are applied before any element is drawn.
void Canvas::DrawObject(Painter& painter, const SceneObject& object, float opacity) const {
    if (!object.ActiveSelf()) return;
    for (const auto& c : object.Components())
        if (const auto* g = ComponentCast<ControlGroup>::From(c.get())) opacity *= g->Opacity();
    if (opacity <= 0.0f) return;
    for (const auto& c : object.Components()) {
        auto* element = ComponentCast<UiElement>::From(c.get());
        if (element && element->Enabled()) element->Draw(painter, ElementRect(*element), opacity);
    }
    for (const SceneObject* child : object.Children()) DrawObject(painter, *child, opacity);
}

UiElement* Canvas::Raycast(Vec2 screen) const {
    if (!IsDrawn()) return nullptr;
    return RaycastObject(Object(), screen);
}

UiElement* Canvas::RaycastObject(const SceneObject& object, Vec2 screen) const {
    if (!object.ActiveSelf()) return nullptr;
    for (const auto& c : object.Components())
        if (const auto* g = ComponentCast<ControlGroup>::From(c.get()); g && !g->BlocksPointer())
            return nullptr;
    // Children are tried before the object's own elements, and both lists run backwards, because
    // drawing paints them the other way round.
    const auto& children = object.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (UiElement* hit = RaycastObject(**it, screen)) return hit;
    const auto& components = object.Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        auto* element = ComponentCast<UiElement>::From(it->get());
        if (!element || !element->Enabled() || !element->RaycastTarget()) continue;
        if (ElementRect(*element).Contains(screen)) return element;
    }
    return nullptr;
}

}  // namespace ZEngine
