/*
 * Runs audio sources inside a headless app, where stepping frames drives the audio module and the
 * module moves playback on. The tests follow a source through focus loss, deactivation,
 * reactivation and destruction of its entity, and through a volume tween.
 */
#include <gtest/gtest.h>

#include "platform/App.h"
#include "platform/Tween.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "support/TestApp.h"

using namespace engine;

namespace {
struct AudioSourceTest : testing_support::AppFixture {
    AudioModule* audio = nullptr;
    AudioClipPtr song = AudioClip::FromFloat("song", std::vector<float>(AudioClip::kSampleRate * 4, 0.1f), 1);

    void SetUp() override {
        AppFixture::SetUp();
        // The raw pointer is taken before the move because the app owns the module afterwards; it
        // is valid as long as the app keeps the module.
        auto m = std::make_unique<AudioModule>(app(), AudioMode::Auto);  // headless: silent whatever the mode
        audio = m.get();
        app().AddModule(std::move(m));
    }
    // playOnAwake is set after the component has been added, so callers step a frame before they
    // expect sound.
    AudioSource* MakeSource(bool playOnAwake) {
        Entity* e = scene().CreateEntity("music");
        auto* s = e->AddComponent<AudioSource>(audio->system());
        s->SetClip(song);
        s->SetLoop(true);
        s->playOnAwake = playOnAwake;
        return s;
    }
};
}  // namespace

TEST_F(AudioSourceTest, FollowsTheEntityAndTheAppFocus) {
    EXPECT_TRUE(audio->system().silent());
    AudioSource* src = MakeSource(false);
    StepFrames(1);
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    StepSeconds(0.5f);
    EXPECT_NEAR(src->time(), 0.5f, 0.02f);  // the module advanced the backend every frame

    app().NotifyFocus(false);  // the app went to the background
    StepSeconds(1.0f);
    EXPECT_NEAR(src->time(), 0.5f, 0.02f);
    app().NotifyFocus(true);
    StepSeconds(0.5f);
    EXPECT_NEAR(src->time(), 1.0f, 0.02f);

    src->entity()->SetActive(false);
    // No frame is stepped in between: deactivating the entity must stop the source and free its
    // voice at once.
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(audio->system().backend().ActiveVoices(), 0);

    src->playOnAwake = true;
    // The source had reached about 1 s, so a reading of 0 shows that reactivation restarts the
    // song instead of resuming it.
    src->entity()->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.0f, 1e-6f);  // from the start again

    AudioSource* fresh = MakeSource(true);
    StepFrames(1);
    EXPECT_TRUE(fresh->isPlaying());
}

TEST_F(AudioSourceTest, VolumeFadesAsATweenAndDiesWithTheEntity) {
    AudioSource* src = MakeSource(true);
    StepFrames(1);
    ASSERT_TRUE(src->isPlaying());
    src->SetVolume(0.0f);
    // Linear easing makes the midpoint predictable: 0.25 s into a 0.5 s fade from 0 to 1 gives
    // 0.5. The next step passes the end, where the volume must be exactly 1.
    TweenVolume(*src, 1.0f, 0.5f)->SetEase(Ease::Linear);
    StepSeconds(0.25f);
    EXPECT_NEAR(src->volume(), 0.5f, 0.05f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(src->volume(), 1.0f);

    TweenVolume(*src, 0.0f, 1.0f);
    // The fade has its whole second left here, and the 1.2 s step outlasts it, so a tween that
    // survived would still be running. src must not be used after this point. The song loops, so
    // its voice would not have ended by itself.
    scene().Destroy(src->entity());
    StepSeconds(1.2f);  // the tween went with its target; nothing touches the freed source
    EXPECT_EQ(audio->system().backend().ActiveVoices(), 0);
}
