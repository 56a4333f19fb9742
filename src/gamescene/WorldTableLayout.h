// WorldTableLayout: the world table's parts of the game scene: the question asked after the first
// top-ten run, the world-table screen (opened from the about screen), and the game-over screen's
// line with the world rank. Without a world table server the about screen shows no button for it
// and nothing of it opens.
#pragma once

namespace ZEngine {
class Scene;
}
class GameControl;
class ScreenFlow;

namespace WorldTableLayout {
// Builds them; the other screens (about, game over) must be built already.
void Build(ZEngine::Scene& scene, GameControl& control, ScreenFlow& flow);
}  // namespace WorldTableLayout
