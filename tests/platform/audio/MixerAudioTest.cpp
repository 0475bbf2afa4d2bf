#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/Debug.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/Synth.h"

using namespace engine;

namespace {
// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Waits (on the real clock: the device's thread does the mixing) until cond holds or two seconds pass.
bool WaitFor(const std::function<bool()>& cond) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return cond();
}

AudioClipPtr Tone440(float seconds) {
    return Synth::Effect({"tone", {{.tone = {.wave = Waveform::Sine}, .duration = seconds}}});
}
}  // namespace

TEST(MixerAudioTest, PlaysThroughTheDummyDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::shared_ptr<MixerAudioBackend> mixer;
    try {
        mixer = std::make_shared<MixerAudioBackend>();
    } catch (const std::exception& e) {
        GTEST_SKIP() << "SDL cannot open audio on this machine, even with the dummy driver: " << e.what();
    }
    AudioSystem system(mixer);
    EXPECT_FALSE(system.silent());

    AudioClipPtr song = Tone440(3.0f);
    AudioChannel music(system);
    music.SetClip(song);
    music.SetLoop(true);
    music.SetTime(2.9f);  // part-way in and about to wrap: the rotated loop must carry on from the start
    music.Play();
    ASSERT_TRUE(music.isPlaying());
    EXPECT_TRUE(WaitFor([&] { return music.time() < 1.0f && music.time() > 0.0f; })) << music.time();

    music.Pause();
    const float held = music.time();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(music.time(), held);
    music.UnPause();
    EXPECT_TRUE(WaitFor([&] { return music.time() > held; }));

    AudioChannel sfx(system);
    AudioClipPtr blip = Tone440(0.05f);
    sfx.SetPitch(1.5f);
    sfx.PlayOneShot(blip);
    EXPECT_EQ(mixer->cachedChunks(), 2u);  // the song at pitch 1, the blip at 1.5
    EXPECT_TRUE(WaitFor([&] { return sfx.oneShotsPlaying() == 0; }));
    EXPECT_TRUE(music.isPlaying());

    music.SetMute(true);
    const float before = music.time();
    EXPECT_TRUE(WaitFor([&] { return music.time() != before; }));  // muted, still moving

    music.Stop();
    system.Update(0.0f);
    EXPECT_EQ(mixer->ActiveVoices(), 0);
    blip.reset();
    system.Update(0.0f);
    EXPECT_EQ(mixer->cachedChunks(), 1u);  // a clip nobody holds lets go of its conversion
}

TEST(MixerAudioTest, NoDeviceFallsBackToSilentWithOneLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    AudioSystem system(AudioMode::Auto);
    EXPECT_TRUE(system.silent());
    EXPECT_EQ(log.Count("running without sound"), 1);
    AudioChannel channel(system);
    channel.SetClip(Tone440(0.5f));
    channel.Play();
    EXPECT_TRUE(channel.isPlaying());
}
