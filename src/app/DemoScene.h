// The engine's demonstration scene (--demo): boxes falling onto a platform, a label and a
// button that drops another box. It shows that drawing, physics, text and clicks work in both
// the window and the off-screen backend.
#pragma once

namespace ZEngine {
class Scene;
}

namespace DemoScene {
void Build(ZEngine::Scene& scene);
}
