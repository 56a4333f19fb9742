/*
 * Keeps one lazily built random generator for the list helpers to share, and dims a control group
 * to half opacity whenever it is switched off.
 */
#include "presentation/Extensions.h"

#include <chrono>

#include "engine/ui/ControlGroup.h"

using namespace ZEngine;

namespace Orvane::Extensions {

std::mt19937& Generator() {
    static std::mt19937 generator(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

void SetEnabled(ControlGroup& group, bool isEnabled) {
    group.SetInteractable(isEnabled);
    group.SetOpacity(isEnabled ? 1.0f : 0.5f);
}

}  // namespace Orvane::Extensions
