// Limiter: the last stage of the mix, so that sounds stacked on one another (a wall blown up over
// the Taco Time music and a score) never reach full scale. Each sample is first multiplied by the
// makeup gain (the mixer mixes with headroom and gives it back here); samples whose level then
// stays under Ceiling pass unchanged; a louder peak turns the gain down at once, just enough to hold it at
// Ceiling, and the gain then comes back to 1 over ReleaseSeconds. It works on interleaved float
// frames in place and keeps its gain from one buffer to the next (one limiter per stream).
#pragma once

namespace ZEngine {

class Limiter {
  public:
    static constexpr float Ceiling = 0.89f;         // about -1 dB below full scale
    static constexpr float ReleaseSeconds = 0.25f;  // from the deepest cut back to within 1/e of 1

    // sampleRate in frames per second (above 0), channels at least 1, makeup above 0; the
    // limiting gain starts at 1.
    Limiter(int sampleRate, int channels, float makeup = 1.0f);

    // Limits `frames` interleaved frames in place. No sample leaves above Ceiling in size.
    void Process(float* samples, int frames);
    // The limiting gain now applied, makeup aside (1 when nothing loud came lately).
    float Gain() const { return Gain_; }
    int Channels() const { return Channels_; }

  private:
    int Channels_;
    float Makeup_;
    float Release_;  // share of the way back to 1 covered per frame
    float Gain_ = 1.0f;
};

}  // namespace ZEngine
