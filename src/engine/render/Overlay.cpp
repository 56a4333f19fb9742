/*
 * Keeps the list of live overlays, numbering each as it is made.
 */
#include "engine/render/Overlay.h"

#include <algorithm>

namespace ZEngine {

Overlay::Overlay() : Sequence_(NextSequence_++) { All_.push_back(this); }

Overlay::~Overlay() { std::erase(All_, this); }

}  // namespace ZEngine
