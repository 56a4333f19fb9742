// RunDisplayLayout: the in-run display — score, level and high score along the top, the
// blinking status texts in the middle, and the pause, play, mute, unmute and help buttons in the
// top-right corner (each 72 reference units square, at least 48 pixels on a 720-pixel screen),
// and, under them all, the overlay that shows while the run is paused.
#pragma once

class GameControl;
namespace ZEngine {
class Scene;
}

namespace RunDisplayLayout {
void Build(ZEngine::Scene& scene, GameControl& control);
}
