// ScreenLayout: the full-screen panels on the dialog stack — start, help, about, game over and
// the Twitter dialog — laid out in the 1280 x 720 reference space and bound to their handlers.
// Every screen starts hidden; the controller and the dialog stack show them.
#pragma once

class GameControl;
namespace ZEngine {
class Scene;
}

namespace ScreenLayout {
void Build(ZEngine::Scene& scene, GameControl& control);
}
