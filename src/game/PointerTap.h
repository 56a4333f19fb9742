// PointerTap: the pointer's part of the run's commands. A press that begins outside every
// on-screen control is a jump; a press on a control is that control's.
#pragma once

namespace PointerTap {
// A press began in this frame outside every on-screen control.
bool OutsideControls();
}  // namespace PointerTap
