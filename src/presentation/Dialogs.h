// Dialogs: the stack of open screens of one scene. The screen on top is the only one shown;
// closing it brings back the one below. The stack holds references only (the scene owns the
// screens) and lives on a scene object of its own scene, so it goes with the scene: a reload
// or a new engine starts with an empty stack.
// As long as screens are shown and hidden only through here, the top screen is active and every
// other screen on the stack is inactive. The screen that comes on top (pushed, or uncovered by a
// pop) is announced to a screen reader by its canvas's spoken name.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"

namespace ZEngine {
class SceneObject;
}

namespace Orvane {

class Dialogs : public ZEngine::Component {
  public:
    // Hides the screen on top (it stays on the stack), shows dialog and puts it on top. Pushing
    // the screen already on top hides and shows it at once; it then stands twice on the stack.
    void Push(ZEngine::SceneObject* dialog);
    // Hides and removes the top screen, then shows the one below; an empty stack is left alone.
    void Pop();
    // Hides and removes every screen; nothing is shown afterwards.
    void Clear();

    // The screen on top, or nullptr when none is open.
    ZEngine::SceneObject* Top() const { return Stack.empty() ? nullptr : Stack.back(); }
    std::size_t Count() const { return Stack.size(); }

  private:
    std::vector<ZEngine::SceneObject*> Stack;  // last in, first out
};

}  // namespace Orvane
