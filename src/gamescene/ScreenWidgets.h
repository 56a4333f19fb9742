// ScreenWidgets: the building blocks the screens share — a screen canvas with its dimmed
// backdrop and panel, a title, a text, a captioned button and a one-line text field.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Vec2.h"

namespace ZEngine {
class Button;
class InputField;
class Label;
class Scene;
class SceneObject;
}  // namespace ZEngine

namespace ScreenWidgets {
constexpr ZEngine::Color PanelColour{0.12f, 0.09f, 0.16f, 0.92f};
constexpr ZEngine::Color ButtonColour{0.85f, 0.32f, 0.18f, 1.0f};
constexpr ZEngine::Color SecondaryButtonColour{0.25f, 0.45f, 0.75f, 1.0f};
constexpr ZEngine::Color FacebookColour{0.23f, 0.35f, 0.6f, 1.0f};
constexpr ZEngine::Color TwitterColour{0.11f, 0.55f, 0.85f, 1.0f};

// A hidden screen canvas named `name` with a backdrop over the whole screen and a centred panel;
// a screen reader hears spokenName when it opens.
ZEngine::SceneObject& MakeScreen(ZEngine::Scene& scene, const char* name, ZEngine::Vec2 panelSize,
                                 const char* spokenName);
ZEngine::Label& Title(ZEngine::Scene& scene, ZEngine::SceneObject& screen, std::string_view text, float y);
ZEngine::Label& Text(ZEngine::Scene& scene, ZEngine::SceneObject& screen, const char* name,
                     std::string_view text, ZEngine::Vec2 position, ZEngine::Vec2 size, int fontSize);
// A button with a caption. Buttons are at least MinButtonHeight high and ButtonGap apart: 48 and
// 8 CSS pixels on a phone held sideways in a browser tab, whose bars leave 310 pixels of height
// for the 720 reference units.
constexpr float MinButtonHeight = 112.0f;
constexpr float ButtonGap = 20.0f;
ZEngine::Button& CaptionButton(ZEngine::Scene& scene, ZEngine::SceneObject& parent, const char* name,
                               std::string_view caption, ZEngine::Vec2 position,
                               ZEngine::Vec2 size = {280, MinButtonHeight},
                               ZEngine::Color colour = ButtonColour);
// A white one-line text field with dark text.
ZEngine::InputField& Field(ZEngine::Scene& scene, ZEngine::SceneObject& parent, const char* name,
                           ZEngine::Vec2 position, ZEngine::Vec2 size, int fontSize);
}  // namespace ScreenWidgets
