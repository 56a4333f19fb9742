// ComponentCast: the UI's walks ask every component of every object on screen, every frame,
// whether it is an element, a group, a rectangle or a canvas. A failed dynamic_cast searches the
// whole class tree, so its answer is kept per component type: whether the cast succeeds, and by
// how much it moves the pointer, depend only on the complete object's type.
#pragma once

#include <cstddef>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace ZEngine {

template <class T>
class ComponentCast {
  public:
    // c as a T, or nullptr when it is none (as dynamic_cast<T*>).
    static T* From(Component* c) {
        if (!c) return nullptr;
        const Answer& answer = AnswerFor(c);
        return answer.isT ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + answer.offset) : nullptr;
    }
    static const T* From(const Component* c) { return From(const_cast<Component*>(c)); }

    // The object's first component that is a T (as SceneObject::GetComponent<T>).
    static T* Of(const SceneObject& object) {
        for (const auto& c : object.Components())
            if (T* t = From(c.get())) return t;
        return nullptr;
    }

  private:
    struct Answer {
        const std::type_info* type;
        bool isT;
        std::ptrdiff_t offset;
    };

    static const Answer& AnswerFor(Component* c) {
        // Per thread, so that headless runs on other threads share nothing.
        thread_local std::vector<Answer> answers;
        const std::type_info* type = &typeid(*c);
        for (const Answer& a : answers)
            if (a.type == type) return a;
        T* cast = dynamic_cast<T*>(c);
        const std::ptrdiff_t offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : 0;
        answers.push_back({type, cast != nullptr, offset});
        return answers.back();
    }
};

}  // namespace ZEngine
