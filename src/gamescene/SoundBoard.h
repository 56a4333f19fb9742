// SoundBoard: the audio sources of the game scene — music, the score and explosion sounds, and
// one source per random sound set — filled with the synthesised clips.
#pragma once

class GameControl;
namespace ZEngine {
class Scene;
}

namespace SoundBoard {
void Build(ZEngine::Scene& scene, GameControl& control);
}
