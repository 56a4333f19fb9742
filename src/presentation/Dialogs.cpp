/*
 * Keeps the screens' active flags in step with a last-in, first-out list; Push and Pop finish by
 * announcing the new top, while Clear announces nothing.
 */
#include "presentation/Dialogs.h"

#include "engine/core/SceneObject.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Canvas.h"

using namespace ZEngine;

namespace Orvane {

namespace {
// A screen reader hears which screen the player now sees.
void AnnounceTop(const std::vector<SceneObject*>& stack) {
    if (stack.empty()) return;
    const Canvas* canvas = stack.back()->GetComponent<Canvas>();
    if (canvas != nullptr && !canvas->SpokenName().empty()) Application::Announce(canvas->SpokenName());
}
}  // namespace

void Dialogs::Push(SceneObject* dialog) {
    if (!Stack.empty()) Stack.back()->SetActive(false);
    dialog->SetActive(true);
    Stack.push_back(dialog);
    AnnounceTop(Stack);
}

void Dialogs::Pop() {
    if (Stack.empty()) return;
    SceneObject* top = Stack.back();
    Stack.pop_back();
    top->SetActive(false);
    // Showing comes after hiding because the same screen may stand twice in a row; the other order
    // would leave it hidden.
    if (!Stack.empty()) Stack.back()->SetActive(true);
    AnnounceTop(Stack);
}

void Dialogs::Clear() {
    // Unlike repeated Pop calls, this never shows the screens in between.
    while (!Stack.empty()) {
        SceneObject* top = Stack.back();
        Stack.pop_back();
        top->SetActive(false);
    }
}

}  // namespace Orvane
