// ScreenWidgets: the building blocks the screens share — a screen canvas with its dimmed
// backdrop and panel, a title, a text, a captioned button and a one-line text field.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Vec2.h"

class Button;
class InputField;
class Label;
class Scene;
class SceneObject;

namespace ScreenWidgets {
constexpr Color PanelColour{0.12f, 0.09f, 0.16f, 0.92f};
constexpr Color ButtonColour{0.85f, 0.32f, 0.18f, 1.0f};
constexpr Color SecondaryButtonColour{0.25f, 0.45f, 0.75f, 1.0f};
constexpr Color FacebookColour{0.23f, 0.35f, 0.6f, 1.0f};
constexpr Color TwitterColour{0.11f, 0.55f, 0.85f, 1.0f};

// A hidden screen canvas named `name` with a backdrop over the whole screen and a centred panel.
SceneObject& MakeScreen(Scene& scene, const char* name, Vec2 panelSize);
Label& Title(Scene& scene, SceneObject& screen, std::string_view text, float y);
Label& Text(Scene& scene, SceneObject& screen, const char* name, std::string_view text, Vec2 position,
            Vec2 size, int fontSize);
// A button with a caption. Buttons are at least MinButtonHeight high: 48 CSS pixels on a phone
// held sideways, whose 360 to 390 pixels of height hold the 720 reference units.
constexpr float MinButtonHeight = 96.0f;
Button& CaptionButton(Scene& scene, SceneObject& parent, const char* name, std::string_view caption,
                      Vec2 position, Vec2 size = {280, MinButtonHeight}, Color colour = ButtonColour);
// A white one-line text field with dark text.
InputField& Field(Scene& scene, SceneObject& parent, const char* name, Vec2 position, Vec2 size,
                  int fontSize);
}  // namespace ScreenWidgets
