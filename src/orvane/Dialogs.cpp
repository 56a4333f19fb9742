/*
 * Moves screens on and off the shared static stack, switching their active state along the way.
 */
#include "orvane/Dialogs.h"

#include "engine/core/SceneObject.h"

using namespace ZEngine;

namespace Orvane {

void Dialogs::Push(SceneObject* dialog) {
    if (!Stack.empty()) Stack.back()->SetActive(false);
    dialog->SetActive(true);
    Stack.push_back(dialog);
}

void Dialogs::Pop() {
    if (Stack.empty()) return;
    SceneObject* top = Stack.back();
    // Removed before it is hidden, so SetActive runs with the stack already updated.
    Stack.pop_back();
    top->SetActive(false);
    if (!Stack.empty()) Stack.back()->SetActive(true);
}

void Dialogs::Clear() {
    while (!Stack.empty()) {
        SceneObject* top = Stack.back();
        Stack.pop_back();
        top->SetActive(false);
    }
}

}  // namespace Orvane
