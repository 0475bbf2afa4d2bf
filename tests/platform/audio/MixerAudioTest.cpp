#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <mutex>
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

namespace {
// What the device is sent, 16-bit stereo, collected on the audio thread.
struct Capture {
    std::mutex lock;
    std::vector<int16_t> frames;
    static void Hook(void* self, Uint8* stream, int len) {
        auto* c = static_cast<Capture*>(self);
        std::lock_guard<std::mutex> g(c->lock);
        const auto* s = reinterpret_cast<const int16_t*>(stream);
        c->frames.insert(c->frames.end(), s, s + len / 2);
    }
    size_t size() {
        std::lock_guard<std::mutex> g(lock);
        return frames.size() / 2;
    }
};
}  // namespace

// A streamed loop is an active voice at once, sounds once its level pass is done (a slice per Update),
// and the device gets exactly the whole render's samples, round the loop point, while the game only
// renders a stretch per frame.
TEST(MixerAudioTest, StreamedMusicSendsItsWholeRenderToTheDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto mixer = std::make_shared<MixerAudioBackend>();
    ASSERT_EQ(mixer->deviceRate(), AudioClip::kSampleRate);
    ASSERT_EQ(mixer->deviceChannels(), 2);
    AudioSystem system(mixer);
    const Tone lead{.wave = Waveform::Square, .envelope = {0.005f, 0.05f, 0.6f, 0.3f}, .lowPassHz = 3000};
    const MusicRecipe r{"stream", 240, 4, {{"lead", lead, {Pattern::Steps("A4 C5 E5 - . . G5 -")}, {}}}};
    AudioClipPtr whole = Synth::Music(r), streamed = Synth::MusicStream(r);

    Capture capture;
    Mix_SetPostMix(&Capture::Hook, &capture);
    AudioChannel music(system);
    music.SetClip(streamed);
    music.SetLoop(true);
    music.Play();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(streamed->source()->ready());
    const size_t want = whole->frames() * 2 + 8192;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (capture.size() < want + 44100 && std::chrono::steady_clock::now() < until) {
        system.Update(0.005f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Mix_SetPostMix(nullptr, nullptr);
    EXPECT_TRUE(streamed->source()->ready());
    EXPECT_TRUE(music.isPlaying());

    std::vector<int16_t> expected(whole->frames());
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = static_cast<int16_t>(std::lrint(whole->samples()[i] * 32767.0f));
    std::lock_guard<std::mutex> g(capture.lock);
    const std::vector<int16_t>& got = capture.frames;
    // The device ran silent until the voice began; line both up at the first sound.
    size_t g0 = 0, e0 = 0;
    while (g0 < got.size() / 2 && got[2 * g0] == 0) ++g0;
    while (e0 < expected.size() && expected[e0] == 0) ++e0;
    ASSERT_GE(got.size() / 2, g0 + want) << "the device did not get enough sound";
    size_t bad = 0;
    for (size_t i = 0; i < want && !bad; ++i) {
        const int16_t e = expected[(e0 + i) % expected.size()];
        if (got[2 * (g0 + i)] != e || got[2 * (g0 + i) + 1] != e) bad = i + 1;
    }
    EXPECT_EQ(bad, 0u) << "first differing frame " << bad - 1;
}
