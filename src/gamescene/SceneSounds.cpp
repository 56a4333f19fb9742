#include "gamescene/SceneSounds.h"

#include <array>
#include <functional>
#include <vector>

#include "engine/audio/Synth.h"

using namespace ZEngine;

namespace SceneSounds {
namespace {

ClipPtr Sweep(Waveform wave, float from, float to, float duration, float volume) {
    Tone tone;
    tone.wave = wave;
    tone.frequency = from;
    tone.endFrequency = to;
    tone.duration = duration;
    tone.volume = volume;
    tone.envelope = {0.004f, 0.04f, 0.7f, 0.06f};
    return AudioClip::MakeLater([tone] { return Synth::MakeTone(tone); });
}

ClipPtr Jingle(const char* notes, float tempo, Waveform wave, float volume) {
    Instrument instrument;
    instrument.wave = wave;
    instrument.volume = volume;
    instrument.envelope = {0.004f, 0.05f, 0.6f, 0.08f};
    return AudioClip::MakeLater(
        [notes, tempo, instrument] { return Synth::Melody(notes, tempo, instrument); });
}

const Clips& Cached(Clips& slot, const std::function<Clips()>& make) {
    if (slot.empty()) slot = make();
    return slot;
}

// Made when first played, or in the frames after the first one (AudioClip::MakeWaiting): the
// start screen plays none of the sounds.
ClipPtr CachedClip(ClipPtr& slot, const std::function<ClipPtr()>& make) {
    if (!slot) slot = AudioClip::MakeLater(make);
    return slot;
}
}  // namespace

const Clips& Jump() {
    static Clips c;
    return Cached(c, [] {
        return Clips{
            Sweep(Waveform::Square, 320, 720, 0.12f, 0.25f), Sweep(Waveform::Triangle, 400, 900, 0.1f, 0.4f),
            Sweep(Waveform::Square, 260, 620, 0.14f, 0.2f), Sweep(Waveform::Saw, 350, 780, 0.09f, 0.2f)};
    });
}

const Clips& Die() {
    static Clips c;
    return Cached(c, [] {
        return Clips{Sweep(Waveform::Square, 520, 90, 0.6f, 0.3f),
                     Jingle("G4:0.5 F#4:0.5 F4:0.5 E4:2", 200, Waveform::Triangle, 0.45f),
                     Sweep(Waveform::Saw, 300, 60, 0.7f, 0.25f),
                     Jingle("C5:0.5 G4:0.5 E4:0.5 C4:2", 220, Waveform::Square, 0.25f)};
    });
}

const Clips& NewLevel() {
    static Clips c;
    return Cached(c, [] {
        return Clips{Jingle("C5:0.5 E5:0.5 G5:0.5 C6:1.5", 240, Waveform::Square, 0.25f),
                     Jingle("G4:0.5 B4:0.5 D5:0.5 G5:1.5", 240, Waveform::Triangle, 0.4f),
                     Jingle("F4:0.5 A4:0.5 C5:0.5 F5:0.5 A5:1.5", 260, Waveform::Square, 0.22f)};
    });
}

const Clips& HighScore() {
    static Clips c;
    return Cached(c, [] {
        return Clips{Jingle("C5:0.5 C5:0.5 G5:1 E5:0.5 G5:2", 220, Waveform::Square, 0.25f),
                     Jingle("E5:0.5 G5:0.5 C6:0.5 G5:0.5 C6:2", 240, Waveform::Triangle, 0.4f),
                     Jingle("G4:0.5 C5:0.5 E5:0.5 G5:0.5 E5:0.5 G5:2", 260, Waveform::Square, 0.22f)};
    });
}

const Clips& Start() {
    static Clips c;
    return Cached(c, [] {
        return Clips{Jingle("C4:0.5 E4:0.5 G4:0.5 C5:1", 180, Waveform::Square, 0.25f),
                     Jingle("G4:0.5 G4:0.5 A4:0.5 B4:0.5 C5:1", 200, Waveform::Triangle, 0.4f),
                     Jingle("E4:0.5 G4:0.5 E5:1", 170, Waveform::Square, 0.22f)};
    });
}

const Clips& TacoTime() {
    static Clips c;
    return Cached(c, [] {
        return Clips{
            Jingle("C5:0.25 D5:0.25 E5:0.25 F5:0.25 G5:0.5 G5:0.5 C6:1", 200, Waveform::Square, 0.25f),
            Jingle("A4:0.5 C5:0.5 F5:0.5 A5:0.5 C6:1.5", 220, Waveform::Triangle, 0.45f),
            Jingle("G5:0.25 E5:0.25 G5:0.25 E5:0.25 C6:1.5", 200, Waveform::Square, 0.22f)};
    });
}

ClipPtr Explosion() {
    static ClipPtr c;
    return CachedClip(c, [] {
        NoiseBurst boom;
        boom.duration = 0.5f;
        boom.volume = 0.7f;
        boom.brightness = 0.6f;
        boom.endBrightness = 0.05f;
        boom.seed = 7;
        const std::array<MixPart, 2> parts{MixPart{Synth::MakeNoise(boom), 0.0f, 1.0f},
                                           MixPart{Sweep(Waveform::Sine, 140, 40, 0.4f, 0.6f), 0.0f, 1.0f}};
        return Synth::Mix(parts);
    });
}

ClipPtr Score() {
    static ClipPtr c;
    return CachedClip(c, [] { return Jingle("B5:0.25 E6:0.75", 400, Waveform::Square, 0.15f); });
}

namespace {
// A soft brush on every off-beat and a thump on the beat, for `beats` beats at `tempo`.
std::vector<MixPart> Drums(int beats, float tempo, float gain) {
    NoiseBurst hat;
    hat.duration = 0.03f;
    hat.volume = 0.25f;
    hat.brightness = 0.9f;
    hat.seed = 11;
    hat.envelope = {0.001f, 0.02f, 0.2f, 0.03f};
    NoiseBurst kick;
    kick.duration = 0.06f;
    kick.volume = 0.5f;
    kick.brightness = 0.08f;
    kick.seed = 5;
    kick.envelope = {0.001f, 0.05f, 0.3f, 0.05f};
    const ClipPtr hatClip = Synth::MakeNoise(hat), kickClip = Synth::MakeNoise(kick);
    std::vector<MixPart> parts;
    const float beat = 60.0f / tempo;
    for (int i = 0; i < beats; ++i) {
        parts.push_back({kickClip, static_cast<float>(i) * beat, gain});
        parts.push_back({hatClip, (static_cast<float>(i) + 0.5f) * beat, gain * 0.7f});
    }
    return parts;
}

// A track's long voices are made later each on its own, before the track that mixes them: idle
// time then makes a track in pieces of a few milliseconds instead of one long task.
ClipPtr LaterVoice(const char* notes, float tempo, const Instrument& voice) {
    return AudioClip::MakeLater([notes, tempo, voice] { return Synth::Melody(notes, tempo, voice); });
}
}  // namespace

ClipPtr BackgroundMusic() {
    static ClipPtr c;
    if (c) return c;
    {
        // A sunny two-phrase tune over a walking bass and a light beat, 32 beats long.
        const char* lead =
            "E5:1 G5:1 A5:2 G5:1 E5:1 D5:2 C5:1 D5:1 E5:1 G5:1 E5:4 "
            "E5:1 G5:1 A5:2 C6:1 A5:1 G5:2 E5:1 D5:1 C5:1 D5:1 C5:4";
        const char* bass =
            "C3:2 G3:2 C3:2 G3:2 F3:2 C4:2 G3:2 G2:2 "
            "C3:2 G3:2 A2:2 E3:2 F3:2 G3:2 C3:2 C3:2";
        constexpr float Tempo = 150.0f;
        Instrument leadVoice{Waveform::Square, 0.16f, 0.25f, 0.8f, {0.005f, 0.08f, 0.5f, 0.05f}};
        Instrument bassVoice{Waveform::Triangle, 0.32f, 0.5f, 0.85f, {0.005f, 0.05f, 0.8f, 0.05f}};
        const ClipPtr leadPart = LaterVoice(lead, Tempo, leadVoice);
        const ClipPtr bassPart = LaterVoice(bass, Tempo, bassVoice);
        c = AudioClip::MakeLater([leadPart, bassPart] {
            std::vector<MixPart> parts = Drums(32, Tempo, 0.5f);
            parts.push_back({leadPart, 0.0f, 1.0f});
            parts.push_back({bassPart, 0.0f, 1.0f});
            return Synth::Mix(parts);
        });
    }
    return c;
}

ClipPtr TacoTimeMusic() {
    static ClipPtr c;
    if (c) return c;
    {
        // The Jarabe Tapatío's famous theme (a public-domain folk dance), in F, in a bouncy six
        // eighths to the bar (one beat here is an eighth note): "sol-do, sol-do, sol-do, re",
        // "sol-ti, sol-ti, sol-ti, do", "sol-do, sol-do, sol-do re mi fa, mi re do ti re do".
        // Under it an oom-pah-pah: the bass on the first and fourth eighth, the chord between.
        const char* lead =
            "C5:1 F5:2 C5:1 F5:2 C5:1 F5:2 G5:3 "
            "C5:1 E5:2 C5:1 E5:2 C5:1 E5:2 F5:3 "
            "C5:1 F5:2 C5:1 F5:2 C5:1 F5:1 G5:1 A5:1 Bb5:1 A5:1 "
            "G5:1 F5:1 E5:1 G5:1 F5:2 R:6";
        // A second trumpet a third below, as mariachi trumpets play.
        const char* second =
            "A4:1 D5:2 A4:1 D5:2 A4:1 D5:2 E5:3 "
            "A4:1 C5:2 A4:1 C5:2 A4:1 C5:2 D5:3 "
            "A4:1 D5:2 A4:1 D5:2 A4:1 D5:1 E5:1 F5:1 G5:1 F5:1 "
            "E5:1 D5:1 C5:1 E5:1 A4:2 R:6";
        // Bars of F, C7, C7, F, F, C7, C7 going to F, F. The theme starts on its pick-up eighth,
        // so the accompaniment waits one eighth and gives it back at the end: the loop stays 48
        // eighths long and in time.
        const char* bass =
            "R:1 F2:1 R:2 C3:1 R:2 C3:1 R:2 G2:1 R:2 C3:1 R:2 G2:1 R:2 F2:1 R:2 C3:1 R:2 "
            "F2:1 R:2 C3:1 R:2 C3:1 R:2 G2:1 R:2 C3:1 R:2 F2:1 R:2 F2:1 R:2 C3:1 R:1";
        const char* chordLow =
            "R:1 R:1 A3:1 A3:1 R:1 A3:1 A3:1 R:1 Bb3:1 Bb3:1 R:1 Bb3:1 Bb3:1 "
            "R:1 Bb3:1 Bb3:1 R:1 Bb3:1 Bb3:1 R:1 A3:1 A3:1 R:1 A3:1 A3:1 "
            "R:1 A3:1 A3:1 R:1 A3:1 A3:1 R:1 Bb3:1 Bb3:1 R:1 Bb3:1 Bb3:1 "
            "R:1 Bb3:1 Bb3:1 R:1 A3:1 A3:1 R:1 A3:1 A3:1 R:1 A3:1";
        const char* chordHigh =
            "R:1 R:1 C4:1 C4:1 R:1 C4:1 C4:1 R:1 E4:1 E4:1 R:1 E4:1 E4:1 "
            "R:1 E4:1 E4:1 R:1 E4:1 E4:1 R:1 C4:1 C4:1 R:1 C4:1 C4:1 "
            "R:1 C4:1 C4:1 R:1 C4:1 C4:1 R:1 E4:1 E4:1 R:1 E4:1 E4:1 "
            "R:1 E4:1 E4:1 R:1 C4:1 C4:1 R:1 C4:1 C4:1 R:1 C4:1";
        constexpr float Tempo = 330.0f;
        Instrument leadVoice{Waveform::Square, 0.2f, 0.3f, 0.75f, {0.003f, 0.04f, 0.55f, 0.04f}};
        Instrument bassVoice{Waveform::Triangle, 0.4f, 0.5f, 0.6f, {0.003f, 0.04f, 0.6f, 0.04f}};
        Instrument chordVoice{Waveform::Square, 0.07f, 0.2f, 0.45f, {0.002f, 0.03f, 0.4f, 0.02f}};
        Instrument secondVoice{Waveform::Saw, 0.09f, 0.5f, 0.75f, {0.004f, 0.04f, 0.55f, 0.04f}};
        const std::array<MixPart, 5> parts{MixPart{LaterVoice(lead, Tempo, leadVoice), 0.0f, 1.0f},
                                           MixPart{LaterVoice(second, Tempo, secondVoice), 0.0f, 1.0f},
                                           MixPart{LaterVoice(bass, Tempo, bassVoice), 0.0f, 1.0f},
                                           MixPart{LaterVoice(chordLow, Tempo, chordVoice), 0.0f, 1.0f},
                                           MixPart{LaterVoice(chordHigh, Tempo, chordVoice), 0.0f, 1.0f}};
        c = AudioClip::MakeLater([parts] { return Synth::Mix(parts); });
    }
    return c;
}
}  // namespace SceneSounds
