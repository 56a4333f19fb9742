// The SDL_mixer backend on SDL's dummy audio driver: a real device thread consumes the mix, so
// clips end in real time. The driver is chosen here unless the environment names one.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace ZEngine;

namespace {

// Polls until pred holds or a generous deadline passes (no timing is asserted).
template <class Pred>
bool Eventually(Pred pred) {
    // The steady clock can't jump when the system time is set, so the five seconds are real
    // waiting time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look after the deadline: a condition that came true during the final sleep still
    // counts.
    return pred();
}

// The envelope has no attack, decay or release and holds at full level, so the clip lasts
// `seconds` with no tail added.
std::shared_ptr<const AudioClip> Beep(float seconds, float frequency = 440.0f) {
    Tone tone;
    tone.frequency = frequency;
    tone.duration = seconds;
    tone.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    return Synth::MakeTone(tone);
}

// The final 0 tells setenv to leave a value that is already there. It has to run before a device
// is opened, since SDL looks the driver up then.
void UseDummyDriverUnlessSet() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

// Gives each test its own backend, so counts such as ConvertedClipCount start afresh. A skip
// raised in SetUp keeps the test body from running, which is why the bodies use `backend` without
// a null check.
class AudioMixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseDummyDriverUnlessSet();
        try {
            backend = std::make_unique<MixerAudioBackend>();
        } catch (const std::runtime_error& e) {
            GTEST_SKIP() << "no SDL audio device: " << e.what();
        }
    }
    std::unique_ptr<MixerAudioBackend> backend;
};

TEST_F(AudioMixerTest, ShortClipPlaysAndEnds) {
    const auto clip = Beep(0.05f);
    const auto voice = backend->CreateVoice();
    backend->Play(voice, clip, false);
    EXPECT_TRUE(backend->IsPlaying(voice));
    // The device thread works through the 50 ms clip in real time, so the test polls for the end
    // instead of sleeping for a fixed time.
    EXPECT_TRUE(Eventually([&] { return !backend->IsPlaying(voice); }));
}

TEST_F(AudioMixerTest, PauseStopAndGlobalPause) {
    const auto clip = Beep(0.2f);
    const auto voice = backend->CreateVoice();
    // The voice loops, so it can't run out by itself: a false from IsPlaying below comes from
    // Pause or Stop.
    backend->Play(voice, clip, true);
    backend->Pause(voice);
    EXPECT_FALSE(backend->IsPlaying(voice));
    backend->SetGlobalPause(true);
    backend->SetGlobalPause(false);
    EXPECT_FALSE(backend->IsPlaying(voice));  // still paused on its own
    backend->Resume(voice);
    EXPECT_TRUE(backend->IsPlaying(voice));
    backend->SetGlobalPause(true);
    EXPECT_TRUE(backend->IsPlaying(voice));  // held, still counts
    backend->SetGlobalPause(false);
    backend->Stop(voice);
    EXPECT_FALSE(backend->IsPlaying(voice));
}

TEST_F(AudioMixerTest, ClipsAreConvertedOnceAndFreedWhenGone) {
    auto clip = Beep(0.05f);
    const auto a = backend->CreateVoice();
    const auto b = backend->CreateVoice();
    backend->Play(a, clip, false);
    backend->Play(b, clip, false);
    backend->PlayOneShot(clip, 0.5f);
    // Two voices and a one-shot played the same clip, and all three share one conversion.
    EXPECT_EQ(backend->ConvertedClipCount(), 1u);
    // The test's reference has to go before the next Play. Were the first clip's conversion kept,
    // the 880 Hz clip would bring the count to 2.
    clip.reset();
    backend->Play(a, Beep(0.05f, 880.0f), false);
    EXPECT_EQ(backend->ConvertedClipCount(), 1u);
}

TEST_F(AudioMixerTest, ManyVoicesAndOneShots) {
    const auto clip = Synth::MakeNoise({.duration = 0.05f});
    std::vector<AudioBackend::Voice> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(backend->CreateVoice());
    for (auto v : voices) backend->Play(v, clip, false);
    for (int i = 0; i < 20; ++i) backend->PlayOneShot(clip, 1.0f);
    // Asked after the one-shots have started, to show that twenty of them take no channel away
    // from the forty voices.
    for (auto v : voices) EXPECT_TRUE(backend->IsPlaying(v));
    for (auto v : voices) backend->DestroyVoice(v);
    // A destroyed voice may still be asked about; it counts as not playing.
    EXPECT_FALSE(backend->IsPlaying(voices[0]));
}

// Audio::Init without headless opens the mixer; a source then plays through it.
TEST(AudioInit, WindowedInitPlaysThroughTheMixerOrFallsBackWithAWarning) {
    UseDummyDriverUnlessSet();
    std::vector<std::string> warnings;
    Log::SetSink([&](Log::Level level, std::string_view line) {
        // The line arrives as a view, so its text is copied into a string that outlives the call.
        if (level == Log::Level::Warning) warnings.emplace_back(line);
    });
    Audio::Init(false);
    // The sink holds a reference to the local `warnings`, so it is taken out before the test can
    // end and leave it dangling.
    Log::SetSink({});
    // Both outcomes are accepted, since a machine may have no usable device, but the silent one
    // must have been announced by exactly one warning.
    if (Audio::IsSilent()) {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("playing silently"), std::string::npos);
    } else {
        EXPECT_STREQ(Audio::Backend().Name(), "sdl_mixer");
    }
    {
        // The scene has its own block so that the source is destroyed before Audio::Shutdown
        // closes the backend.
        Scene scene;
        auto& source = scene.CreateObject("Speaker").AddComponent<AudioSource>(Beep(0.05f));
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
    }
    Audio::Shutdown();
}

TEST(AudioInit, MissingDeviceFallsBackToSilence) {
    // A driver that does not exist makes the device fail to open.
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied because the pointer from getenv may stop being valid once setenv changes the
    // variable. The optional keeps "not set" apart from "set to an empty string".
    const std::optional<std::string> restore = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> warnings;
    Log::SetSink([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Warning) warnings.emplace_back(line);
    });
    Audio::Init(false);
    Log::SetSink({});
    // Put back as soon as Init is done, so tests later in this process see the driver they would
    // have had.
    if (restore)
        setenv("SDL_AUDIODRIVER", restore->c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(Audio::IsSilent());
    EXPECT_STREQ(Audio::Backend().Name(), "null");
    EXPECT_EQ(warnings.size(), 1u);
    Audio::Shutdown();
}

// The device's own output, written by SDL's disk driver: eight full-volume one-shots and a
// looping voice at once sum far past full scale, and not one sample reaches it.
TEST(AudioDevice, LoudSoundsAtOnceNeverReachFullScale) {
    // The process id keeps test runs going on at the same time from writing to the same file.
    const auto file =
        std::filesystem::temp_directory_path() / ("zandoro-disk-audio-" + std::to_string(::getpid()));
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    const std::optional<std::string> restore = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    // An optional lets the backend be built inside the try and be destroyed by hand further down,
    // before the file is read.
    std::optional<MixerAudioBackend> backend;
    try {
        backend.emplace();
    } catch (const std::runtime_error& e) {
        if (restore)
            setenv("SDL_AUDIODRIVER", restore->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        GTEST_SKIP() << "no disk audio driver: " << e.what();
    }
    Tone loud;
    loud.volume = 1.0f;
    loud.duration = 0.3f;
    loud.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    std::vector<std::shared_ptr<const AudioClip>> clips{Synth::MakeTone(loud)};  // alive while they play
    const auto voice = backend->CreateVoice();
    // Looping carries this voice through the whole wait, past the 0.3 s its clip lasts.
    backend->Play(voice, clips.front(), true);
    // Fills the one-shot channels with tones at 300, 370, 440 Hz and so on. Their differing
    // pitches make the peaks drift in and out of step, which varies the load on the limiter.
    for (int i = 0; i < MixerAudioBackend::MaxOneShotChannels; ++i) {
        loud.frequency = 300.0f + 70.0f * static_cast<float>(i);
        clips.push_back(Synth::MakeTone(loud));
        backend->PlayOneShot(clips.back(), 1.0f);
    }
    // Longer than the 0.3 s one-shots, giving the device thread time to write them out.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // The backend goes first, so nothing is still writing when the file is read.
    backend.reset();
    if (restore)
        setenv("SDL_AUDIODRIVER", restore->c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    // Takes the file as raw native floats, so the test depends on the device running in that
    // format. The loop ends at the first read that can't fill a whole float.
    for (float v; in.read(reinterpret_cast<char*>(&v), sizeof v);) samples.push_back(v);
    std::filesystem::remove(file);
    // Without this an empty file would pass the full-scale check below, having no samples to
    // count.
    ASSERT_GT(samples.size(), 4096u) << "the driver wrote the mix";
    float peak = 0.0f;
    int fullScale = 0;
    for (float v : samples) {
        peak = std::max(peak, std::fabs(v));
        if (std::fabs(v) >= 32767.0f / 32768.0f) ++fullScale;  // full scale in 16 bits
    }
    EXPECT_EQ(fullScale, 0);
    EXPECT_GT(peak, 0.5f) << "loud, not silent";
}

}  // namespace
