// HelpPictures: the row of pictures on the help screen that shows what each thing in the run is
// worth: the five ingredients, the taco that starts Taco Time, the taco over a wall and the walls
// themselves. Each picture is a UI image of the very sprite the run uses, with its name and points
// below it. The points are those the game scene gives its pools; they are written here again
// because a picture needs words, and a test holds the two together.
#pragma once

#include <string_view>
#include <vector>

namespace ZEngine {
class Scene;
class SceneObject;
}  // namespace ZEngine

namespace HelpPictures {
// One picture's caption: the thing's name and what it is worth, as shown.
struct Entry {
    std::string_view name;
    std::string_view points;
};
// The pictures in their order on the screen, left to right.
const std::vector<Entry>& Entries();

// Adds the row "HelpScreen/Pictures" with one "Picture<i>" (image and caption) per entry to
// helpScreen, between the help text and the buttons of its panel. Adds nothing else.
void Build(ZEngine::Scene& scene, ZEngine::SceneObject& helpScreen);
}  // namespace HelpPictures
