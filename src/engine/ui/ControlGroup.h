// ControlGroup: a group of controls that is switched as one. Everything on its object and below
// takes its opacity (multiplied with the groups above) and is interactable only while every
// group above is interactable. A group can also let the pointer pass through its controls.
#pragma once

#include "engine/core/Component.h"

namespace ZEngine {

class ControlGroup : public Component {
  public:
    void SetInteractable(bool interactable) { Interactable_ = interactable; }
    bool Interactable() const { return Interactable_; }
    // Opacity, clamped to 0..1.
    void SetOpacity(float opacity) { Opacity_ = opacity < 0.0f ? 0.0f : (opacity > 1.0f ? 1.0f : opacity); }
    float Opacity() const { return Opacity_; }
    // false: the pointer passes through everything under the group.
    void SetBlocksPointer(bool blocks) { BlocksPointer_ = blocks; }
    bool BlocksPointer() const { return BlocksPointer_; }

  private:
    bool Interactable_ = true;
    float Opacity_ = 1.0f;
    bool BlocksPointer_ = true;
};

}  // namespace ZEngine
