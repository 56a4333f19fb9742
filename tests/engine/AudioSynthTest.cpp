/*
 * Checks sounds computed in code by measuring their samples: length, peak, pitch by counting zero
 * crossings, and roughness from one sample to the next. Tones and noise are covered first, then
 * mixing, note names and melodies, which turn text into timed tones. Expected values are worked
 * out from the parameters, with tolerances where sampling makes the result inexact. The last tests
 * cover clips whose sound is made later, either on the first question about them or by
 * MakeWaiting, which works through a list shared by the whole process.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/audio/Synth.h"

using namespace ZEngine;

namespace {

// Held as a double so that 1.0 / Rate, the one-frame tolerance used below, is not an integer
// division.
constexpr double Rate = Synth::SampleRate;

float Peak(const AudioClip& clip) {
    float peak = 0.0f;
    for (float s : clip.Samples()) peak = std::max(peak, std::abs(s));
    return peak;
}

// Zero crossings upwards in [from, to) seconds, per second: the pitch of a plain tone.
double Pitch(const AudioClip& clip, double from, double to) {
    // Samples are indexed as frames, so this holds for mono clips only, and `to` must lie within
    // the clip.
    const auto& s = clip.Samples();
    const auto a = static_cast<std::size_t>(from * Rate);
    const auto b = static_cast<std::size_t>(to * Rate);
    int crossings = 0;
    for (std::size_t i = a + 1; i < b; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++crossings;
    // A window cuts the count off at whole crossings, so the result is coarse: over 0.4 s one
    // crossing more or less is 2.5 Hz.
    return crossings / (to - from);
}

TEST(AudioClip, RefusesBadFormatsAndClampsSamples) {
    // In turn: an unsupported channel count, a sample rate of zero, and three samples that don't
    // divide into stereo frames.
    EXPECT_THROW(AudioClip({0.0f}, 3), std::invalid_argument);
    EXPECT_THROW(AudioClip({0.0f}, 1, 0), std::invalid_argument);
    EXPECT_THROW(AudioClip({0.0f, 0.0f, 0.0f}, 2), std::invalid_argument);
    const AudioClip clip({2.0f, -3.0f, NAN, 0.5f}, 2);
    // Values beyond 1 are cut to the limit with their sign kept, and NaN becomes silence. The four
    // samples make two stereo frames.
    EXPECT_EQ(clip.Samples(), (std::vector<float>{1.0f, -1.0f, 0.0f, 0.5f}));
    EXPECT_EQ(clip.FrameCount(), 2u);
    EXPECT_DOUBLE_EQ(clip.Length(), 2.0 / 44100.0);
}

struct WaveCase {
    Waveform wave;
    float frequency;
};

class ToneWaves : public ::testing::TestWithParam<WaveCase> {};

TEST_P(ToneWaves, HaveTheirPitchLengthAndLevel) {
    const auto [wave, frequency] = GetParam();
    const auto clip = Synth::MakeTone({.wave = wave,
                                       .frequency = frequency,
                                       .duration = 0.5f,
                                       .volume = 0.8f,
                                       .envelope = {0.01f, 0.0f, 1.0f, 0.1f}});
    // The release comes after the held time: 0.5 + 0.1 = 0.6 s.
    EXPECT_NEAR(clip->Length(), 0.6, 1.0 / Rate);
    // The window lies after the attack and before the release. The tolerance is 2% plus 3 Hz for
    // the coarse count, so 11.8 Hz at 440.
    EXPECT_NEAR(Pitch(*clip, 0.05, 0.45), frequency, frequency * 0.02 + 3.0);
    EXPECT_NEAR(Peak(*clip), 0.8f, 0.02f);
    EXPECT_NEAR(clip->Samples().back(), 0.0f, 1e-3f);  // the release ends in silence
}

INSTANTIATE_TEST_SUITE_P(Waves, ToneWaves,
                         ::testing::Values(WaveCase{Waveform::Sine, 440.0f},
                                           WaveCase{Waveform::Square, 220.0f},
                                           WaveCase{Waveform::Triangle, 330.0f},
                                           WaveCase{Waveform::Saw, 110.0f}));

TEST(Synth, PitchSlideGoesFromStartToEnd) {
    const auto clip = Synth::MakeTone({.frequency = 200.0f,
                                       .endFrequency = 800.0f,
                                       .duration = 1.0f,
                                       .envelope = {0.0f, 0.0f, 1.0f, 0.0f}});
    // The slide is even in pitch, not in hertz: the frequency at time t is 200 * 4^t. A count over
    // a tenth of a second gives roughly the value at its middle, here t = 0.05, about 214 Hz; the
    // last tenth gives about 746.
    EXPECT_NEAR(Pitch(*clip, 0.0, 0.1), 200.0 * std::pow(4.0, 0.05), 20.0);
    EXPECT_NEAR(Pitch(*clip, 0.9, 1.0), 200.0 * std::pow(4.0, 0.95), 40.0);
}

TEST(Synth, EnvelopeShape) {
    // In order: attack time, decay time, sustain level, release time. In the calls below the
    // second argument is how long the note is held and the third is the moment asked about.
    const Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(Synth::EnvelopeLevel(e, 1.0f, 0.05f), 0.5f);   // half way up the attack
    EXPECT_FLOAT_EQ(Synth::EnvelopeLevel(e, 1.0f, 0.1f), 1.0f);    // peak
    EXPECT_FLOAT_EQ(Synth::EnvelopeLevel(e, 1.0f, 0.15f), 0.75f);  // half way down the decay
    EXPECT_FLOAT_EQ(Synth::EnvelopeLevel(e, 1.0f, 0.5f), 0.5f);    // sustain
    EXPECT_FLOAT_EQ(Synth::EnvelopeLevel(e, 1.0f, 1.1f), 0.25f);   // half way through the release
    EXPECT_FLOAT_EQ(Synth::EnvelopeLevel(e, 1.0f, 1.2f), 0.0f);
    // Let go during the attack: the release starts from where the level stood.
    EXPECT_FLOAT_EQ(Synth::EnvelopeLevel(e, 0.05f, 0.15f), 0.25f);
}

TEST(Synth, NoiseIsRepeatableBySeedAndShapedByItsEnvelope) {
    const NoiseBurst burst{.duration = 0.3f, .volume = 0.9f, .brightness = 1.0f, .seed = 7};
    const auto a = Synth::MakeNoise(burst);
    const auto b = Synth::MakeNoise(burst);
    auto other = burst;
    other.seed = 8;
    EXPECT_EQ(a->Samples(), b->Samples());
    EXPECT_NE(a->Samples(), Synth::MakeNoise(other)->Samples());
    // As with tones, the release is added to the duration.
    EXPECT_NEAR(a->Length(), 0.3 + burst.envelope.release, 1.0 / Rate);
    EXPECT_GT(Peak(*a), 0.3f);
    // The volume is an upper bound for noise: random samples need not come near it, hence the
    // loose lower limit above.
    EXPECT_LE(Peak(*a), 0.9f);
    // A duller burst moves less from sample to sample.
    auto dull = burst;
    dull.brightness = 0.05f;
    // Adds up the size of the steps between neighbouring samples. The two sums can be compared
    // directly because the bursts differ only in brightness and so have the same number of
    // samples.
    auto roughness = [](const AudioClip& c) {
        double sum = 0.0;
        for (std::size_t i = 1; i < c.Samples().size(); ++i)
            sum += std::abs(c.Samples()[i] - c.Samples()[i - 1]);
        return sum;
    };
    EXPECT_LT(roughness(*Synth::MakeNoise(dull)), roughness(*a) * 0.5);
}

TEST(Synth, MixAddsPartsAtTheirOffsetsAndClamps) {
    const auto one = AudioClip::Make(std::vector<float>(441, 0.6f));
    const auto stereo = AudioClip::Make(std::vector<float>(2 * 441, 0.2f), 2);
    // At 44100 Hz, 441 frames last 0.01 s, so the second part starts halfway through the first and
    // overlaps it. The stereo part starts at frame 882, after both have ended, and the part
    // without a clip is skipped.
    const MixPart parts[] = {
        {one, 0.0f, 1.0f}, {one, 0.005f, 1.0f}, {stereo, 0.02f, 0.5f}, {nullptr, 0.0f, 1.0f}};
    const auto mix = Synth::Mix(parts);
    ASSERT_EQ(mix->FrameCount(), 882u + 441u);
    EXPECT_FLOAT_EQ(mix->Samples()[0], 0.6f);
    EXPECT_FLOAT_EQ(mix->Samples()[300], 1.0f);  // 1.2 clamped
    // Frame 900 is 18 frames into the stereo part: 0.2 at half gain. The mix has one sample a
    // frame, so the index is the frame number.
    EXPECT_FLOAT_EQ(mix->Samples()[900], 0.1f);
    const MixPart bad[] = {{one, -1.0f, 1.0f}};
    EXPECT_THROW(Synth::Mix(bad), std::invalid_argument);
}

TEST(Synth, MixTakesAClipAtAnotherRateByNearestFrame) {
    std::vector<float> ramp(100);
    // The ramp ends at 99/200, so even at the gain of 2 it reaches only 0.99 and no clamping can
    // hide a wrongly chosen frame.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 200.0f;
    const auto half = AudioClip::Make(ramp, 1, Synth::SampleRate / 2);
    const auto quiet = AudioClip::Make(std::vector<float>(10, 0.25f));
    const MixPart parts[] = {{quiet, 0.0f, 1.0f}, {half, 0.0f, 2.0f}};
    const auto mix = Synth::Mix(parts);
    ASSERT_EQ(mix->FrameCount(), 200u);  // twice as many of our frames
    EXPECT_FLOAT_EQ(mix->Samples()[0], 0.25f);
    // Frame 9 falls at 4.5 in the half-rate clip and takes frame 4. It is also the last of the ten
    // quiet frames, so both parts add up: 0.25 + 0.04 = 0.29.
    EXPECT_FLOAT_EQ(mix->Samples()[9], 0.25f + 2.0f * 4.0f / 200.0f);
    EXPECT_FLOAT_EQ(mix->Samples()[150], 2.0f * 75.0f / 200.0f);
    EXPECT_FLOAT_EQ(mix->Samples()[199], 2.0f * 99.0f / 200.0f);
}

struct NameCase {
    const char* name;
    int midi;
};

class NoteNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(NoteNames, MapToMidi) { EXPECT_EQ(Synth::MidiFromName(GetParam().name), GetParam().midi); }

// Covers both ends of the MIDI range, 0 and 127, two spellings of the same note, a negative octave
// and a lower-case letter.
INSTANTIATE_TEST_SUITE_P(Names, NoteNames,
                         ::testing::Values(NameCase{"C4", 60}, NameCase{"A4", 69}, NameCase{"C#4", 61},
                                           NameCase{"Db4", 61}, NameCase{"B3", 59}, NameCase{"C-1", 0},
                                           NameCase{"G9", 127}, NameCase{"e5", 76}));

TEST(Synth, BadNotesAreRefusedByName) {
    // Some are malformed, others are well formed but out of range: Cb-1 would be -1 and G#9 would
    // be 128. Lengths of zero, below zero or with trailing letters are refused too.
    for (const char* bad :
         {"H4", "C", "C#", "Cx4", "C10", "Cb-1", "G#9", "C4:0", "C4:x", "C4:-1", "128:1", "R:1x"}) {
        try {
            // A valid note goes first, so the message has to pick out the bad one.
            Synth::ParseNotes(std::string("C4 ") + bad);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
}

TEST(Synth, ParsesNotesRestsAndNumbers) {
    // Spaces and tabs both separate notes, a bare number is a MIDI note, and a note without a
    // length gets one beat.
    const auto notes = Synth::ParseNotes("  E5:0.5 R:0.5\tG#4 60:2 ");
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].midi, 76);
    EXPECT_FLOAT_EQ(notes[0].beats, 0.5f);
    EXPECT_EQ(notes[1].midi, Note::Rest);
    EXPECT_EQ(notes[2].midi, 68);
    EXPECT_FLOAT_EQ(notes[2].beats, 1.0f);
    EXPECT_EQ(notes[3].midi, 60);
    EXPECT_FLOAT_EQ(notes[3].beats, 2.0f);
    EXPECT_TRUE(Synth::ParseNotes("   ").empty());
}

TEST(Synth, MelodyLastsItsBeatsAtTheTempoAndPlaysEachPitch) {
    // 120 bpm: half a second a beat.
    const Instrument sine{
        .wave = Waveform::Sine, .volume = 0.5f, .gate = 1.0f, .envelope = {0.0f, 0.0f, 1.0f, 0.0f}};
    const auto clip = Synth::Melody("A4:1 R:1 A5:2 R:1", 120.0f, sine);
    // Five beats, rests included, at half a second each; the closing rest counts towards the
    // length.
    EXPECT_NEAR(clip->Length(), 2.5, 1.0 / Rate);
    EXPECT_NEAR(Pitch(*clip, 0.05, 0.45), 440.0, 8.0);
    // The rest runs from sample 22050 to 44100, and the range stays inside it. With a full gate
    // and no release, the note before it stops on its beat.
    EXPECT_EQ(
        Peak(AudioClip(std::vector<float>(clip->Samples().begin() + 23000, clip->Samples().begin() + 44000))),
        0.0f);  // the rest is silent
    // A5 starts after two beats, at 1.0 s, and lasts until 2.0 s.
    EXPECT_NEAR(Pitch(*clip, 1.05, 1.95), 880.0, 12.0);
    EXPECT_THROW(Synth::Melody("A4", 0.0f, sine), std::invalid_argument);
}

TEST(Synth, FrequencyOfMidi) {
    EXPECT_FLOAT_EQ(Synth::FrequencyOfMidi(69.0f), 440.0f);
    // Nine semitones below A4: 440 * 2^(-9/12) is about 261.63. Twelve above, as on the next line,
    // doubles it.
    EXPECT_NEAR(Synth::FrequencyOfMidi(60.0f), 261.63f, 0.01f);
    EXPECT_FLOAT_EQ(Synth::FrequencyOfMidi(81.0f), 880.0f);
}

}  // namespace

TEST(AudioClip, AClipMadeLaterIsTheSameSoundMadeOnceWhenFirstAskedAbout) {
    Tone tone;
    tone.frequency = 440;
    tone.duration = 0.2f;
    const auto now = Synth::MakeTone(tone);
    // Each way of asking about a clip makes its sound.
    const std::vector<std::pair<const char*, std::function<void(const AudioClip&)>>> askings{
        {"samples", [](const AudioClip& c) { (void)c.Samples(); }},
        {"length", [](const AudioClip& c) { (void)c.Length(); }},
        {"frames", [](const AudioClip& c) { (void)c.FrameCount(); }},
        {"channels", [](const AudioClip& c) { (void)c.Channels(); }},
    };
    for (const auto& [name, ask] : askings) {
        // Counted afresh for each way of asking, since each gets a new clip that has not been made
        // yet.
        int makings = 0;
        const auto later = AudioClip::MakeLater([&] {
            ++makings;
            return Synth::MakeTone(tone);
        });
        // IsMade only reports; were it to make the sound itself, this would already be true.
        EXPECT_FALSE(later->IsMade()) << name;
        ask(*later);
        EXPECT_TRUE(later->IsMade()) << name;
        EXPECT_EQ(later->Samples(), now->Samples()) << name;
        EXPECT_EQ(later->Length(), now->Length()) << name;
        EXPECT_EQ(later->SampleRate(), now->SampleRate()) << name;
        // Checked last, so it also shows that the questions after the first one reused the sound.
        EXPECT_EQ(makings, 1) << name;
    }
    // A make that gives nothing is a silent, empty clip, not a crash at the first play.
    const auto nothing = AudioClip::MakeLater([] { return std::shared_ptr<const AudioClip>(); });
    EXPECT_EQ(nothing->FrameCount(), 0u);
    EXPECT_EQ(nothing->Length(), 0.0);
    EXPECT_EQ(nothing->Channels(), 1);
}

TEST(AudioClip, WaitingClipsAreMadeOldestFirstSkippingTheMadeAndTheGone) {
    // The waiting list outlives single tests, so clips left by earlier ones are cleared first;
    // otherwise they would be made ahead of these and upset the counts.
    while (AudioClip::MakeWaiting(std::chrono::microseconds{0}) > 0) {
    }
    const auto tone = [] { return AudioClip::Make({0.5f, -0.5f}); };
    const auto first = AudioClip::MakeLater(tone);
    const auto played = AudioClip::MakeLater(tone);
    auto gone = AudioClip::MakeLater(tone);
    const auto last = AudioClip::MakeLater(tone);
    (void)played->Samples();
    // Nobody else holds this clip, so it is destroyed while still waiting and the list has to pass
    // over it.
    gone.reset();

    // A budget of zero still makes one clip a call, so the work moves on however short the time
    // given.
    EXPECT_EQ(AudioClip::MakeWaiting(std::chrono::microseconds{0}), 1);
    EXPECT_TRUE(first->IsMade());
    EXPECT_FALSE(last->IsMade());
    // This call skips `played`, already made by being asked for its samples, and `gone`, and
    // counts only `last`.
    EXPECT_EQ(AudioClip::MakeWaiting(std::chrono::microseconds{0}), 1);
    EXPECT_TRUE(last->IsMade());
    EXPECT_EQ(AudioClip::MakeWaiting(std::chrono::seconds{1}), 0) << "none waits";
}
