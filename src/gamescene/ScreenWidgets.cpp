/*
 * Each function creates a scene object under its parent, gives it a rectangle and a component that
 * draws or takes input, and returns a reference the caller goes on to set up. MakeScreen makes the
 * root that the other widgets hang under, directly or through a part of the screen.
 */
#include "gamescene/ScreenWidgets.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

using namespace ZEngine;

namespace ScreenWidgets {

SceneObject& MakeScreen(Scene& scene, const char* name, Vec2 panelSize, const char* spokenName) {
    auto& screen = scene.CreateObject(name);
    auto& canvas = screen.AddComponent<Canvas>();
    // All screens made here share this order, so it does not rank one screen above another.
    canvas.SetSortOrder(20);
    canvas.SetSpokenName(spokenName);
    auto& backdrop = scene.CreateObject("Backdrop", &screen);
    backdrop.AddComponent<UiRect>().Stretch();
    backdrop.AddComponent<UiImage>().SetColor({0, 0, 0, 0.45f});
    auto& panel = scene.CreateObject("Panel", &screen);
    panel.AddComponent<UiRect>(Vec2{}, panelSize);
    panel.AddComponent<UiImage>().SetColor(PanelColour);
    // Switched off last, so callers add their widgets and components to an inactive screen.
    screen.SetActive(false);
    return screen;
}

Label& Title(Scene& scene, SceneObject& screen, std::string_view text, float y) {
    auto& o = scene.CreateObject("Title", &screen);
    // The width is fixed at 1000 whatever the panel's: on the 760-wide start panel a long title
    // would run past the edges.
    o.AddComponent<UiRect>(Vec2{0, y}, Vec2{1000, 90});
    auto& label = o.AddComponent<Label>(text, 64, Color{1.0f, 0.85f, 0.3f, 1});
    label.SetBold(true);
    return label;
}

Label& Text(Scene& scene, SceneObject& screen, const char* name, std::string_view text, Vec2 position,
            Vec2 size, int fontSize) {
    auto& o = scene.CreateObject(name, &screen);
    o.AddComponent<UiRect>(position, size);
    auto& label = o.AddComponent<Label>(text, fontSize);
    label.SetWrap(true);
    return label;
}

Button& CaptionButton(Scene& scene, SceneObject& parent, const char* name, std::string_view caption,
                      Vec2 position, Vec2 size, Color colour) {
    auto& o = scene.CreateObject(name, &parent);
    o.AddComponent<UiRect>(position, size);
    auto& button = o.AddComponent<Button>(colour);
    // The caption is a Label on a child object, so code that wants to change it must look below
    // the button, as WorldTableLayout does for its toggle.
    auto& text = scene.CreateObject("Caption", &o).AddComponent<Label>(caption, 36);
    text.SetBold(true);
    return button;
}

InputField& Field(Scene& scene, SceneObject& parent, const char* name, Vec2 position, Vec2 size,
                  int fontSize) {
    auto& o = scene.CreateObject(name, &parent);
    o.AddComponent<UiRect>(position, size);
    auto& field = o.AddComponent<InputField>();
    field.SetFontSize(fontSize);
    field.SetTextColor({0.1f, 0.1f, 0.12f, 1.0f});
    field.SetBackgroundColor({0.96f, 0.96f, 0.94f, 1.0f});
    return field;
}
}  // namespace ScreenWidgets
