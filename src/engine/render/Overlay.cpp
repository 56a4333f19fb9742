#include "engine/render/Overlay.h"

#include <algorithm>

namespace ZEngine {

Overlay::Overlay() : sequence_(nextSequence_++) { all_.push_back(this); }

Overlay::~Overlay() { std::erase(all_, this); }

}  // namespace ZEngine
