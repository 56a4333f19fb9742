// AudioListener: the ear of the scene, global to the program. Its volume scales every sound
// (0 silences all, which is how the game mutes) and its pause holds every sound where it is.
// Both are static: they survive scene reloads and apply to sources made later.
#pragma once

namespace ZEngine {

class AudioListener {
  public:
    // Clamped to [0, 1]; a non-number counts as 0.
    static void SetVolume(float volume);
    static float Volume() { return Volume_; }
    // Holds (true) or resumes (false) every source; sources paused on their own stay paused.
    static void SetPause(bool paused);
    static bool IsPaused() { return Paused_; }

  private:
    static inline float Volume_ = 1.0f;
    static inline bool Paused_ = false;
};

}  // namespace ZEngine
