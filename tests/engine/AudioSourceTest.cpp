/*
 * Drives audio sources through the silent backend, where playback time moves only when
 * Audio::Update is called, so lengths and pauses are checked exactly and without waiting. The
 * fixture opens headless audio and puts a source with a one-second clip into a scene. Tests then
 * act on the source or on the listener, advance time with Run, and read the outcome from the
 * source or from the null backend through the source's voice id. The scene has to be cleared
 * before audio shuts down, so that sources give back their voices while their backend exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Scene.h"

using namespace ZEngine;

namespace {

// One sample a frame, all zero: these tests look at time and volume, never at the sound itself.
std::shared_ptr<const AudioClip> Silence(double seconds) {
    return AudioClip::Make(
        std::vector<float>(static_cast<std::size_t>(seconds * AudioClip::DefaultSampleRate), 0.0f));
}

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Audio::Init(true);
        // The scene owns the component and this is only a borrowed pointer, which must not be used
        // after scene.Clear().
        source = &scene.CreateObject("Speaker").AddComponent<AudioSource>(Silence(1.0));
    }
    void TearDown() override {
        scene.Clear();
        Audio::Shutdown();
    }
    // Runs frames of the given unscaled length.
    static void Run(float seconds, float frame = 0.05f) {
        // Rounded, not truncated: 0.95 / 0.05 may come out just under 19 in floating point, and
        // cutting it off would lose a frame.
        const long frames = std::lround(seconds / frame);
        for (long i = 0; i < frames; ++i) Audio::Update(frame);
    }
    // The cast to a reference throws std::bad_cast if another kind of backend is open, so a wrong
    // setup fails loudly.
    NullAudioBackend& Null() { return dynamic_cast<NullAudioBackend&>(Audio::Backend()); }

    Scene scene;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, HeadlessInitUsesTheSilentBackend) {
    EXPECT_TRUE(Audio::IsSilent());
    EXPECT_STREQ(Audio::Backend().Name(), "null");
}

TEST_F(AudioSourceTest, PlaysForTheClipsLengthThenEnds) {
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Run(0.95f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(Null().PlaybackTime(source->VoiceId()), 0.95, 1e-4);
    // Two more frames bring the total to 1.05 s, past the end of the one-second clip.
    Run(0.1f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, LoopingSourceNeverEnds) {
    source->SetLoop(true);
    source->Play();
    Run(3.5f);
    EXPECT_TRUE(source->IsPlaying());
    // 3.5 s of a one-second clip is three full rounds and a half, so the position has wrapped to
    // 0.5.
    EXPECT_NEAR(Null().PlaybackTime(source->VoiceId()), 0.5, 1e-3);
}

TEST_F(AudioSourceTest, GlobalPauseHoldsPlaybackTimeAndStillCountsAsPlaying) {
    source->Play();
    Run(0.5f);
    AudioListener::SetPause(true);
    Run(10.0f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(Null().PlaybackTime(source->VoiceId()), 0.5, 1e-4);
    AudioListener::SetPause(false);
    // Only unpaused time counts: 0.5 + 0.45 = 0.95 s is still inside the clip, and the next 0.1 s
    // passes its end.
    Run(0.45f);
    EXPECT_TRUE(source->IsPlaying());
    Run(0.1f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayStartedUnderGlobalPauseWaitsForTheResume) {
    AudioListener::SetPause(true);
    source->Play();
    Run(5.0f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(Null().PlaybackTime(source->VoiceId()), 0.0);
}

TEST_F(AudioSourceTest, PausedSourceIsNotPlayingAndResumesWhereItWas) {
    source->Play();
    Run(0.3f);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    Run(2.0f);
    // The two seconds spent paused must not move the position, which is still 0.3.
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(Null().PlaybackTime(source->VoiceId()), 0.3, 1e-4);
    // A global pause and resume leaves a source paused on its own still paused.
    source->Pause();
    AudioListener::SetPause(true);
    AudioListener::SetPause(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginningEvenWhenPaused) {
    source->Play();
    Run(0.8f);
    source->Pause();
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // Going on from 0.8 would have reached 1.7 s and ended; still playing after 0.9 s proves the
    // restart from zero.
    Run(0.9f);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, StopAndClipChangesEndPlayback) {
    source->Play();
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Stop is not a pause: there is nothing for UnPause to take up again.
    source->UnPause();
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    source->SetClip(source->Clip());  // the same clip: nothing changes
    EXPECT_TRUE(source->IsPlaying());
    source->SetClip(Silence(2.0));
    EXPECT_FALSE(source->IsPlaying());
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, EmptyClipEndsAtOnce) {
    source->SetClip(AudioClip::Make({}));
    // Looping is on to show that a clip without frames can't keep a source playing by repeating
    // nothing.
    source->SetLoop(true);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsTheSource) {
    source->Play();
    source->Object().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ListenerVolumeScalesEverySourceAndIsClamped) {
    source->SetVolume(0.5f);
    source->Play();
    AudioListener::SetVolume(0.5f);
    // The source's own volume times the listener's: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(Null().EffectiveVolume(source->VoiceId()), 0.25f);
    AudioListener::SetVolume(7.0f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(-1.0f);
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    source->SetVolume(3.0f);
    EXPECT_EQ(source->Volume(), 1.0f);
}

TEST_F(AudioSourceTest, ListenerStateSurvivesAReloadAndANewBackend) {
    AudioListener::SetVolume(0.0f);
    // This destroys the fixture's source, so the rest of the test uses `fresh` and leaves `source`
    // alone.
    scene.Clear();
    Audio::Init(true);
    auto& fresh = scene.CreateObject("Speaker").AddComponent<AudioSource>(Silence(1.0));
    fresh.Play();
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    // The source has not had its own volume changed, so the zero can only come from the listener,
    // whose volume reached the new backend.
    EXPECT_EQ(Null().EffectiveVolume(fresh.VoiceId()), 0.0f);
}

TEST_F(AudioSourceTest, SourcesOfAClosedBackendFallSilentWithoutHarm) {
    source->Play();
    // Closes the backend while the source still holds a voice from it, the reverse of the order in
    // TearDown.
    Audio::Shutdown();
    EXPECT_FALSE(source->IsPlaying());
    source->Play();  // on a fresh null backend
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, VoicesAreFreedWithTheirSources) {
    source->Play();
    auto& second = scene.CreateObject("Other").AddComponent<AudioSource>(Silence(1.0));
    second.Play();
    EXPECT_EQ(Null().LiveVoiceCount(), 2);
    scene.Clear();
    EXPECT_EQ(Null().LiveVoiceCount(), 0);
}

}  // namespace
