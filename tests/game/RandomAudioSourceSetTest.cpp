/*
 * Checks that a sound set plays its clips in shuffled cycles through one audio source, and that a
 * control group can be greyed out and restored. The fixture starts the audio before it creates the
 * source and hands that source to the set.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/ControlGroup.h"
#include "presentation/Extensions.h"
#include "presentation/RandomAudioSourceSet.h"

using namespace ZEngine;

namespace {

struct SoundSetTest : ::testing::Test {
    Scene scene;
    RandomAudioSourceSet set;
    SoundSetTest() {
        Audio::Init(true);
        set.Source = &scene.CreateObject("Jump").AddComponent<AudioSource>();
    }
    ~SoundSetTest() override { Audio::Shutdown(); }
    // Each call makes a separate clip, and the tests tell clips apart by their address alone.
    static std::shared_ptr<const AudioClip> Clip() { return AudioClip::Make(std::vector<float>(4410, 0.0f)); }
};

}  // namespace

TEST_F(SoundSetTest, EmptySetClearsTheClipAndPlaysNothing) {
    // Gives the source a clip first, so that the null afterwards can only come from PlayNext.
    set.Source->SetClip(Clip());
    set.PlayNext();
    EXPECT_EQ(set.Source->Clip(), nullptr);
    EXPECT_FALSE(set.Source->IsPlaying());
}

TEST_F(SoundSetTest, PlaysEachClipOnceACycleNeverTheSameTwiceInARow) {
    Orvane::Extensions::Seed(4);
    for (int i = 0; i < 3; ++i) set.Items.push_back(Clip());
    // Kept from one cycle to the next, so a repeat across the boundary is caught too. Null matches
    // no clip, so the first draw always passes.
    const AudioClip* previous = nullptr;
    for (int cycle = 0; cycle < 20; ++cycle) {
        std::set<const AudioClip*> heard;
        for (int i = 0; i < 3; ++i) {
            // Stopped first, so that playing afterwards proves PlayNext started it.
            set.Source->Stop();
            set.PlayNext();
            ASSERT_TRUE(set.Source->IsPlaying());
            const AudioClip* clip = set.Source->Clip().get();
            ASSERT_NE(clip, previous);
            heard.insert(clip);
            previous = clip;
        }
        EXPECT_EQ(heard.size(), 3u);
    }
}

TEST(Extensions, SetEnabledGreysOutAGroupAndBringsItBack) {
    Scene scene;
    auto& group = scene.CreateObject("SendCanvas").AddComponent<ControlGroup>();
    Orvane::Extensions::SetEnabled(group, false);
    EXPECT_FALSE(group.Interactable());
    EXPECT_FLOAT_EQ(group.Opacity(), 0.5f);
    EXPECT_TRUE(group.Object().ActiveSelf()) << "still shown";
    Orvane::Extensions::SetEnabled(group, true);
    EXPECT_TRUE(group.Interactable());
    EXPECT_FLOAT_EQ(group.Opacity(), 1.0f);
}
