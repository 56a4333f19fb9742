/*
 * Renders sounds into float sample buffers and hands each finished buffer to AudioClip::Make.
 * Tones and melodies share RenderNote, which adds one enveloped oscillator note into a buffer and
 * grows it when needed; noise has its own loop, and both take their loudness from EnvelopeLevel.
 * Text melodies pass through ParseNotes and MidiFromName before they are rendered like any other
 * note list. Bad input is reported by throwing std::invalid_argument, and no state is kept between
 * calls.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace ZEngine {

namespace {

std::size_t FramesFor(double seconds) {
    // Rounds to the nearest frame: 0.2 s gives 8820 frames.
    return static_cast<std::size_t>(std::lround(seconds * Synth::SampleRate));
}

// Phase is the position within one cycle and must lie in [0, 1); RenderNote wraps it after each
// frame.
float Oscillator(Waveform wave, double phase, float duty) {
    switch (wave) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case Waveform::Square:
            return phase < duty ? 1.0f : -1.0f;
        case Waveform::Triangle:
            // Starts at the top: phase 0 gives 1, 0.25 gives 0, 0.5 gives -1, and then it climbs
            // back.
            return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
        case Waveform::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
    }
    return 0.0f;
}

// Adds one enveloped oscillator note into out, starting at frame `start`.
void RenderNote(std::vector<float>& out, std::size_t start, Waveform wave, float duty, float volume,
                float from, float to, float held, const Envelope& envelope) {
    const std::size_t frames = FramesFor(held + std::max(0.0f, envelope.release));
    // Only ever grows the buffer, so a note that starts inside an earlier one's release keeps
    // those samples and is added to them.
    if (out.size() < start + frames) out.resize(start + frames, 0.0f);
    const bool slide = to > 0.0f && to != from;
    // The slide multiplies the frequency by equal factors in equal times. From 440 to 880 Hz the
    // ratio is ln 2, so halfway through the hold the pitch is 440 * exp(0.347), about 622 Hz.
    const double ratio = slide ? std::log(static_cast<double>(to) / from) : 0.0;
    double phase = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / Synth::SampleRate;
        // Pitch slides evenly in pitch (exponentially in Hz) over the held part, then stays.
        const double progress = held > 0.0f ? std::min(1.0, static_cast<double>(t) / held) : 1.0;
        const double frequency = slide ? from * std::exp(ratio * progress) : from;
        out[start + i] += volume * Synth::EnvelopeLevel(envelope, held, t) * Oscillator(wave, phase, duty);
        // Phase is accumulated frame by frame instead of computed as time times frequency; with a
        // sliding pitch the latter would put the wave at the wrong point of its cycle. Wrapping
        // also keeps the value small and precise in long notes.
        phase += frequency / Synth::SampleRate;
        phase -= std::floor(phase);
    }
}

void CheckDuration(float seconds, const char* what) {
    // The negated comparison also rejects NaN. Infinity must be stopped here too, before the
    // duration is turned into a frame count.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds))
        throw std::invalid_argument(std::string(what) + " must be 0 or more seconds, got " +
                                    std::to_string(seconds));
}

}  // namespace

float Synth::EnvelopeLevel(const Envelope& e, float held, float t) {
    // The level while the note is held. With attack 0.005, decay 0.05 and sustain 0.7, time 0.03
    // is halfway through the decay and gives 1 - 0.3 * 0.5 = 0.85. A zero attack or decay makes
    // its branch unreachable, so neither division sees a zero.
    auto sustained = [&](float at) {
        if (at < 0.0f) return 0.0f;
        if (at < e.attack) return at / e.attack;
        if (at < e.attack + e.decay) return 1.0f - (1.0f - e.sustain) * (at - e.attack) / e.decay;
        return e.sustain;
    };
    if (t < held) return sustained(t);
    if (e.release <= 0.0f) return 0.0f;
    // Example: sustain 0.7, held 0.2 s, release 0.05 s. At 0.225 s half the release is over and
    // the level is 0.35. A note let go halfway up its attack falls from 0.5 instead, without a
    // jump.
    const float since = t - held;
    if (since >= e.release) return 0.0f;
    // The release falls from wherever the envelope stood when the note was let go.
    return sustained(held) * (1.0f - since / e.release);
}

std::shared_ptr<const AudioClip> Synth::MakeTone(const Tone& tone) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(tone.frequency > 0.0f)) throw std::invalid_argument("tone frequency must be positive");
    CheckDuration(tone.duration, "tone duration");
    std::vector<float> samples;
    RenderNote(samples, 0, tone.wave, tone.duty, tone.volume, tone.frequency, tone.endFrequency,
               tone.duration, tone.envelope);
    return AudioClip::Make(std::move(samples));
}

std::shared_ptr<const AudioClip> Synth::MakeNoise(const NoiseBurst& noise) {
    CheckDuration(noise.duration, "noise duration");
    const std::size_t frames = FramesFor(noise.duration + std::max(0.0f, noise.envelope.release));
    std::vector<float> samples(frames);
    // Xorshift never leaves a state of zero, which would make the noise a constant, so seed 0 is
    // replaced and sounds the same as seed 1.
    std::uint32_t state = noise.seed ? noise.seed : 1u;
    float filtered = 0.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        // xorshift32: cheap, and the same burst every time for the same seed.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Scales the full 32-bit range to -1..1.
        const float white = static_cast<float>(state) / 4294967295.0f * 2.0f - 1.0f;
        const float t = static_cast<float>(i) / SampleRate;
        // With an end value set, brightness moves in a straight line over the held part and then
        // stays there through the release: from 0.3 to 0.1 it is 0.2 at half the duration.
        float brightness = noise.brightness;
        if (noise.endBrightness >= 0.0f && noise.duration > 0.0f)
            brightness += (noise.endBrightness - noise.brightness) * std::min(1.0f, t / noise.duration);
        // The share of the gap to the new white sample that the filter closes each frame. At 1 the
        // noise passes unchanged; at 0 the filter would never leave its starting zero and the
        // burst would be silent, hence the lower bound.
        const float a = std::clamp(brightness, 0.01f, 1.0f);
        filtered += a * (white - filtered);
        samples[i] = noise.volume * EnvelopeLevel(noise.envelope, noise.duration, t) * filtered;
    }
    return AudioClip::Make(std::move(samples));
}

std::shared_ptr<const AudioClip> Synth::Mix(std::span<const MixPart> parts) {
    // Where each part lands and how many of our frames it fills; the mix is sized once for them.
    struct Placed {
        std::size_t start, frames;
        double step;
    };
    std::vector<Placed> placed;
    std::size_t length = 0;
    for (const auto& part : parts) {
        if (!part.clip) {
            // An empty entry keeps placed in step with parts, since the second loop reads both by
            // the same index.
            placed.push_back({0, 0, 1.0});
            continue;
        }
        if (!(part.offset >= 0.0f)) throw std::invalid_argument("mix offset must be 0 or more seconds");
        const AudioClip& clip = *part.clip;
        // Clips at another rate are resampled to ours by nearest frame.
        const double step = static_cast<double>(clip.SampleRate()) / SampleRate;
        // Step is source frames per output frame. A 22050 Hz clip of 1000 frames has step 0.5 and
        // fills 2000 frames here.
        const Placed at{static_cast<std::size_t>(std::lround(part.offset * SampleRate)),
                        static_cast<std::size_t>(std::floor(clip.FrameCount() / step)), step};
        length = std::max(length, at.start + at.frames);
        placed.push_back(at);
    }
    std::vector<float> out(length, 0.0f);
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const Placed& at = placed[p];
        if (at.frames == 0) continue;
        const AudioClip& clip = *parts[p].clip;
        const float gain = parts[p].gain;
        const auto& in = clip.Samples();
        float* into = out.data() + at.start;
        // Mono at our own rate needs neither resampling nor folding, so samples are added straight
        // across.
        if (clip.Channels() == 1 && clip.SampleRate() == SampleRate) {
            for (std::size_t i = 0; i < at.frames; ++i) into[i] += gain * in[i];
            continue;
        }
        const std::size_t channels = static_cast<std::size_t>(clip.Channels());
        for (std::size_t i = 0; i < at.frames; ++i) {
            // The frame is chosen first and then multiplied by the channel count, because samples
            // are interleaved. The min keeps a rounded-up product inside the clip.
            const std::size_t src =
                std::min(clip.FrameCount() - 1, static_cast<std::size_t>(i * at.step)) * channels;
            const float value = channels == 2 ? 0.5f * (in[src] + in[src + 1]) : in[src];
            into[i] += gain * value;
        }
    }
    return AudioClip::Make(std::move(out));  // the clip clamps the sum
}

int Synth::MidiFromName(std::string_view name) {
    auto fail = [&]() -> int {
        throw std::invalid_argument("not a note name: \"" + std::string(name) + "\"");
    };
    if (name.size() < 2) return fail();
    static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return fail();
    // Accidentals may push this to -1 or 12; the octave sum below carries it over, so Cb4 is 59,
    // the same as B3.
    int semitone = semitones[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    int octave = 0;
    const auto [end, error] = std::from_chars(name.data() + i, name.data() + name.size(), octave);
    // The octave must be present and use up the rest of the name, so "A#" and "A4x" both fail.
    if (error != std::errc{} || end != name.data() + name.size() || i == name.size()) return fail();
    // Octave -1 starts at 0, so C4 is 5 * 12 + 0 = 60 and A4 is 69.
    const int midi = (octave + 1) * 12 + semitone;
    // The octave check alone is not enough: G9 is 127, but G#9 would be 128 and Cb-1 would be -1.
    if (octave < -1 || octave > 9 || midi < 0 || midi > 127) return fail();
    return midi;
}

float Synth::FrequencyOfMidi(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

std::vector<Note> Synth::ParseNotes(std::string_view text) {
    std::vector<Note> notes;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        if (pos >= text.size()) break;
        std::size_t end = pos;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        const std::string_view token = text.substr(pos, end - pos);
        pos = end;
        auto fail = [&](const char* why) {
            throw std::invalid_argument("bad note \"" + std::string(token) + "\": " + why);
        };
        const auto colon = token.find(':');
        const std::string_view pitch = token.substr(0, colon);
        Note note;
        if (colon != std::string_view::npos) {
            const std::string beats(token.substr(colon + 1));
            std::size_t used = 0;
            try {
                note.beats = std::stof(beats, &used);
            } catch (const std::exception&) {
                fail("length is not a number");
            }
            // Comparing used with the size catches trailing characters, which stof accepts: "1x"
            // parses as 1 with one character used.
            if (used != beats.size() || !(note.beats > 0.0f) || !std::isfinite(note.beats))
                fail("length must be a positive number of beats");
        }
        if (pitch == "R" || pitch == "r") {
            note.midi = Note::Rest;
        } else if (!pitch.empty() && std::isdigit(static_cast<unsigned char>(pitch[0]))) {
            // The pitch starts with a digit, so the number can't be negative and only the upper
            // bound needs a check.
            const auto [p, error] = std::from_chars(pitch.data(), pitch.data() + pitch.size(), note.midi);
            if (error != std::errc{} || p != pitch.data() + pitch.size() || note.midi > 127)
                fail("MIDI number must be 0 to 127");
        } else {
            try {
                note.midi = MidiFromName(pitch);
            } catch (const std::invalid_argument&) {
                // Replaces MidiFromName's message with one that quotes the whole token. An empty
                // pitch, as in ":1", ends up here too.
                fail("unknown pitch");
            }
        }
        notes.push_back(note);
    }
    return notes;
}

std::shared_ptr<const AudioClip> Synth::Melody(std::span<const Note> notes, float tempo,
                                               const Instrument& instrument) {
    if (!(tempo > 0.0f) || !std::isfinite(tempo))
        throw std::invalid_argument("melody tempo must be positive");
    const double secondsPerBeat = 60.0 / tempo;
    std::vector<float> out;
    double at = 0.0;
    for (const Note& note : notes) {
        if (!(note.beats >= 0.0f)) throw std::invalid_argument("note length must be 0 or more beats");
        const double length = note.beats * secondsPerBeat;
        if (note.midi != Note::Rest) {
            if (note.midi < 0 || note.midi > 127) throw std::invalid_argument("MIDI note out of range");
            // The gate leaves a gap between notes: one beat at 120 beats per minute lasts 0.5 s,
            // and a gate of 0.9 holds it for 0.45 s before the release.
            const float held = static_cast<float>(length * std::clamp(instrument.gate, 0.0f, 1.0f));
            RenderNote(out, static_cast<std::size_t>(std::lround(at * SampleRate)), instrument.wave,
                       instrument.duty, instrument.volume, FrequencyOfMidi(static_cast<float>(note.midi)),
                       0.0f, held, instrument.envelope);
        }
        // Rests advance the time as well. Each start is rounded from this running total, so
        // rounding errors don't add up along the track.
        at += length;
    }
    // Exactly as long as its notes (rests at the end included, a tail past the end cut), so a
    // looping track keeps its bar length.
    out.resize(static_cast<std::size_t>(std::lround(at * SampleRate)), 0.0f);
    return AudioClip::Make(std::move(out));
}

std::shared_ptr<const AudioClip> Synth::Melody(std::string_view notes, float tempo,
                                               const Instrument& instrument) {
    // The span below only points into this vector, so it has to be a local that lives until
    // rendering is done.
    const auto parsed = ParseNotes(notes);
    return Melody(std::span<const Note>(parsed), tempo, instrument);
}

}  // namespace ZEngine
