/*
 * Lets the page's script read the state of the running game through exported C functions. Each
 * call looks at the current scene afresh and changes nothing in it. The button list crosses over
 * as JSON text held in a static string, the art detail as a plain number.
 */
#include "engine/web/PageInspection.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

namespace ZEngine {

std::string PageInspection::ShownButtons() {
    nlohmann::json buttons = nlohmann::json::array();
    const Scene* scene = Scene::Current();
    // Before any scene exists the answer is an empty array, still valid JSON.
    if (scene == nullptr) return buttons.dump();
    for (const auto& object : scene->Objects()) {
        const Button* button = object->GetComponent<Button>();
        // A shown button that cannot be pressed stays in the list, with interactable false.
        if (button == nullptr || !button->IsShown()) continue;
        const ScreenRect rect = button->ScreenRectangle();
        // Screen rectangles start at the lower left, so y is flipped: on a screen 720 high, a
        // button at y 100 and 40 high gives 580.
        buttons.push_back({{"path", object->Path()},
                           {"x", rect.x},
                           {"y", static_cast<float>(Screen::Height()) - (rect.y + rect.height)},
                           {"width", rect.width},
                           {"height", rect.height},
                           {"interactable", button->IsInteractable()}});
    }
    return buttons.dump();
}

float PageInspection::ArtDetail() { return SpriteImage::DrawingDetail(); }

extern "C" EMSCRIPTEN_KEEPALIVE float zandoro_art_detail() { return PageInspection::ArtDetail(); }

// The page's entry: Module._zandoro_shown_buttons() gives the text's address, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zandoro_shown_buttons() {
    // Static, because the pointer returned must outlive this call.
    static std::string text;
    text = PageInspection::ShownButtons();
    return text.c_str();
}

}  // namespace ZEngine
