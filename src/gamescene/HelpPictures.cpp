/*
 * Lays out a row of cards from a fixed table, each card a faint plate, a scaled sprite and a
 * two-line caption. Entries gives the words and Picture the sprites; only the index joins them, so
 * both must keep the same order. The row's width follows the table's size.
 */
#include "gamescene/HelpPictures.h"

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "gamescene/SceneArt.h"

using namespace ZEngine;

namespace HelpPictures {
namespace {
// Reference units: the help panel is 1000 wide; the row sits below its text, above its buttons.
constexpr float RowY = -88.0f;
// Eight cards of 116 make a row 928 wide, inside the panel's 1000; a ninth would need 1044 and
// stick out.
constexpr float CardWidth = 116.0f;
constexpr float PictureSize = 68.0f;
constexpr int FontSize = 20;

// The index is the position in Entries. The default serves the last entry, 7, and would also give
// a wall to an entry added without a case of its own.
SceneArt::SpritePtr Picture(std::size_t index) {
    switch (index) {
        case 0:
            return SceneArt::Lettuce();
        case 1:
            return SceneArt::Tomato();
        case 2:
            return SceneArt::Pepper();
        case 3:
            return SceneArt::Cheese();
        case 4:
            return SceneArt::HotSauce();
        case 5:
            return SceneArt::Taco();
        case 6:
            return SceneArt::WallTacoPicture();
        default:
            return SceneArt::WallPicture();
    }
}
}  // namespace

const std::vector<Entry>& Entries() {
    // Made once, on the first call, so the returned reference stays valid for later callers; the
    // views point at string literals, which last as long as the program.
    static const std::vector<Entry> entries = {
        {"Lettuce", "50"},    {"Tomato", "100"},    {"Pepper", "150"},     {"Cheese", "200"},
        {"Hot sauce", "250"}, {"Taco Time", "500"}, {"Wall taco", "1000"}, {"Wall", "100–1000"},
    };
    return entries;
}

void Build(Scene& scene, SceneObject& helpScreen) {
    auto& row = scene.CreateObject("Pictures", &helpScreen);
    const auto& entries = Entries();
    const float width = CardWidth * static_cast<float>(entries.size());
    row.AddComponent<UiRect>(Vec2{0.0f, RowY}, Vec2{width, 150.0f});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The half step gives the card's middle, counted from the row's middle. With eight cards,
        // card 0 lies at 58 - 464 = -406 and card 7 at 870 - 464 = 406.
        const float x = (static_cast<float>(i) + 0.5f) * CardWidth - width * 0.5f;
        auto& card = scene.CreateObject("Picture" + std::to_string(i), &row);
        card.AddComponent<UiRect>(Vec2{x, 0.0f}, Vec2{CardWidth, 150.0f});

        // A faint plate behind each picture keeps neighbouring captions apart.
        auto& plate = scene.CreateObject("Plate", &card);
        plate.AddComponent<UiRect>(Vec2{}, Vec2{CardWidth - 6.0f, 150.0f});
        plate.AddComponent<UiImage>(Color{1.0f, 1.0f, 1.0f, 0.06f}).SetRaycastTarget(false);

        const SceneArt::SpritePtr sprite = Picture(i);
        // Keep the sprite's shape inside a square box.
        const Vec2 natural = sprite->WorldSize();
        // The longer side becomes 68 and the other follows: a sprite of 2 by 1 gets scale 34 and
        // is drawn 68 by 34.
        const float scale = PictureSize / std::max(natural.x, natural.y);
        auto& image = scene.CreateObject("Image", &card);
        image.AddComponent<UiRect>(Vec2{0.0f, 38.0f}, Vec2{natural.x * scale, natural.y * scale});
        image.AddComponent<UiImage>(Color::White(), sprite).SetRaycastTarget(false);

        auto& caption = scene.CreateObject("Caption", &card);
        caption.AddComponent<UiRect>(Vec2{0.0f, -32.0f}, Vec2{CardWidth - 8.0f, 80.0f});
        const std::string text =
            std::string(entries[i].name) + "\n<color=#ffd84a>" + std::string(entries[i].points) + "</color>";
        auto& label = caption.AddComponent<Label>(text, FontSize);
        label.SetWrap(true);
        label.SetRaycastTarget(false);
    }
}
}  // namespace HelpPictures
