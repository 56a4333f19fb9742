// Dialogs: the stack of open screens. The screen on top is the only one shown; closing it brings
// back the one below. The stack holds references only (the scene owns the screens) and, being
// static, outlives a scene reload: whoever reloads the scene clears it first.
// As long as screens are shown and hidden only through here, the top screen is active and every
// other screen on the stack is inactive.
#pragma once

#include <cstddef>
#include <vector>

class SceneObject;

namespace Orvane {

class Dialogs {
  public:
    // Hides the screen on top (it stays on the stack), shows dialog and puts it on top. Pushing
    // the screen already on top hides and shows it at once; it then stands twice on the stack.
    static void Push(SceneObject* dialog);
    // Hides and removes the top screen, then shows the one below; an empty stack is left alone.
    static void Pop();
    // Hides and removes every screen; nothing is shown afterwards.
    static void Clear();

    // The screen on top, or nullptr when none is open.
    static SceneObject* Top() { return Stack.empty() ? nullptr : Stack.back(); }
    static std::size_t Count() { return Stack.size(); }

  private:
    static inline std::vector<SceneObject*> Stack;  // last in, first out
};

}  // namespace Orvane
