// Synth: makes the game's sounds in code, so no sound files are needed. Tones are one
// oscillator (sine, square, triangle, saw) shaped by an ADSR envelope, optionally sliding in
// pitch; noise bursts (filtered white noise) make explosions and thuds; Mix lays clips over one
// another at offsets; Melody renders a note sequence at a tempo for music tracks. Every clip is
// mono at 44100 Hz. Rendering is deterministic (noise has its own seed), so a seeded run sounds
// and times the same every time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace ZEngine {

enum class Waveform { Sine, Square, Triangle, Saw };

// Attack, decay and release in seconds; sustain is the level held after the decay (0..1).
// The release starts when the note's duration is over and adds to the clip's length.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

struct Tone {
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;   // Hz at the start
    float endFrequency = 0.0f;  // Hz at the end of the duration; <= 0 keeps the pitch
    float duration = 0.2f;      // seconds held before the release
    float volume = 0.5f;        // peak level, 0..1
    float duty = 0.5f;          // square waves: the fraction of each cycle that is high
    Envelope envelope{};
};

struct NoiseBurst {
    float duration = 0.4f;
    float volume = 0.5f;
    // 0 is a dull rumble, 1 bright hiss (a one-pole low-pass over white noise); the brightness
    // slides to endBrightness over the duration when that is >= 0.
    float brightness = 0.3f;
    float endBrightness = -1.0f;
    std::uint32_t seed = 1;
    Envelope envelope{0.002f, 0.1f, 0.4f, 0.2f};
};

// How a melody's notes sound.
struct Instrument {
    Waveform wave = Waveform::Square;
    float volume = 0.3f;
    float duty = 0.5f;
    float gate = 0.9f;  // fraction of each note's length that is held before its release
    Envelope envelope{0.005f, 0.06f, 0.6f, 0.04f};
};

// One note of a sequence: a MIDI number (60 is middle C, C4) or Rest, and a length in beats.
struct Note {
    static constexpr int Rest = -1;
    int midi = Rest;
    float beats = 1.0f;
};

// One clip laid into a mix.
struct MixPart {
    std::shared_ptr<const AudioClip> clip{};
    float offset = 0.0f;  // seconds from the start of the mix
    float gain = 1.0f;
};

class Synth {
  public:
    static constexpr int SampleRate = AudioClip::DefaultSampleRate;

    // Throws std::invalid_argument for a frequency <= 0 or a negative duration.
    static std::shared_ptr<const AudioClip> MakeTone(const Tone& tone);
    // Throws std::invalid_argument for a negative duration.
    static std::shared_ptr<const AudioClip> MakeNoise(const NoiseBurst& noise);
    // The sum of the parts (stereo parts are folded to mono), clamped to [-1, 1]; as long as the
    // latest-ending part. Null clips are skipped; a negative offset throws std::invalid_argument.
    static std::shared_ptr<const AudioClip> Mix(std::span<const MixPart> parts);

    // The notes of a text such as "E5:0.5 R:0.5 G#4:1 60:2": each token is a note name (A to G,
    // optional # or b, octave -1 to 9), a MIDI number or R (rest), then ':' and a length in
    // beats (default 1). Throws std::invalid_argument naming the first bad token.
    static std::vector<Note> ParseNotes(std::string_view text);
    // The MIDI number of a note name ("A4" is 69); throws std::invalid_argument.
    static int MidiFromName(std::string_view name);
    // Equal temperament around A4 = 440 Hz.
    static float FrequencyOfMidi(float midi);

    // Renders the notes one after another at tempo beats per minute; release tails ring over the
    // next note. The clip is exactly as long as the notes, so it loops in time. Throws std::invalid_argument
    // for a tempo <= 0 or a negative length.
    static std::shared_ptr<const AudioClip> Melody(std::span<const Note> notes, float tempo,
                                                   const Instrument& instrument);
    static std::shared_ptr<const AudioClip> Melody(std::string_view notes, float tempo,
                                                   const Instrument& instrument);

    // The envelope's level at time t of a note held for `held` seconds (tests and tuning).
    static float EnvelopeLevel(const Envelope& envelope, float held, float t);
};

}  // namespace ZEngine
