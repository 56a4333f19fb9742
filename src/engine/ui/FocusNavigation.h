// FocusNavigation: where the focus of pads and arrow keys goes among the buttons of a screen.
// Buttons are compared by the centres of their screen rectangles: a move goes to the nearest
// button that lies in that direction, preferring one straight ahead over one off to the side.
// Only buttons that are shown and interactable take the focus.
#pragma once

#include <vector>

namespace ZEngine {

class Button;
class SceneObject;

namespace FocusNavigation {

enum class Direction { Up, Down, Left, Right };

// The buttons on root and below that can take the focus, in reading order: top row first,
// left to right within a row.
std::vector<Button*> Candidates(const SceneObject& root);
// Where the focus starts on a screen: the candidate nearest the screen's centre, where a screen's
// main button sits (the first in reading order of equally near ones); nullptr when none.
Button* First(const std::vector<Button*>& candidates);
// The button the focus goes to from `from` in that direction; nullptr when none lies that way.
// From nullptr (nothing focused yet), First.
Button* Next(const std::vector<Button*>& candidates, const Button* from, Direction direction);
// Whether button sits on root or below it.
bool IsUnder(const Button& button, const SceneObject& root);

}  // namespace FocusNavigation

}  // namespace ZEngine
