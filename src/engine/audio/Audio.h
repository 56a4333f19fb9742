// Audio: the sound system's switch board. The game loop calls Init once (headless: the null
// backend, no device), Update once per frame with the unscaled frame time, and Shutdown at exit.
// When no device can be opened, Init logs a warning and falls back to the null backend, so the
// game runs on silently with the same "is it playing" answers. Used before Init (in tests),
// the null backend is made on first use.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace ZEngine {

class Audio {
  public:
    // Replaces any backend: SDL_mixer unless headless or no device opens, else null.
    static void Init(bool headless);
    // Advances playback clocks; call once per frame with Time::UnscaledDeltaTime().
    static void Update(float unscaledSeconds);
    // Closes the backend; sources keep working on a fresh null backend if used afterwards.
    static void Shutdown();

    // The backend in use (a null one is made if none is open).
    static AudioBackend& Backend();
    // Whether the backend plays nothing (null).
    static bool IsSilent();
    // Changes whenever the backend is replaced: voices of an older backend are void.
    static unsigned Generation() { return Generation_; }

  private:
    static void Install(std::unique_ptr<AudioBackend> backend);
    static inline std::unique_ptr<AudioBackend> Backend_;
    static inline unsigned Generation_ = 0;
    static inline bool Silent_ = true;
};

}  // namespace ZEngine
