/*
 * Checks playback channels against a backend that makes no sound, so positions and voice counts
 * can be compared with plain arithmetic. Time moves when a test calls Advance, which feeds small
 * steps to the audio system; the channel calls in between take effect without a step. The tests
 * read results from two sides: the channel's own state, and the backend's active voices and their
 * volumes. The fixture's backend has eight voices, shared by the channels built on its system.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Debug.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/SilentAudioBackend.h"

using namespace engine;

namespace {
// Makes a mono clip of constant samples; the tests depend on its length, not on its sound. The
// sample count is seconds times kSampleRate with the fraction cut off.
AudioClipPtr Clip(float seconds, const char* name = "clip") {
    return AudioClip::FromFloat(
        name, std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0.1f), 1);
}

// Member order matters here: the system is built from the backend and the channel from the system,
// and destruction runs the other way, so the channel goes first. The two clip lengths matter as
// well: a 0.25 s blip can finish while the 2 s song is still playing.
struct AudioChannelTest : ::testing::Test {
    std::shared_ptr<SilentAudioBackend> backend = std::make_shared<SilentAudioBackend>(8);
    AudioSystem system{backend};
    AudioChannel channel{system};
    AudioClipPtr song = Clip(2.0f, "song");
    AudioClipPtr blip = Clip(0.25f, "blip");

    // Splits the span into equal updates, as a game loop would, so Advance(0.5f) makes ten updates
    // of 0.05 s. The rounding that adds up is why positions are mostly compared with a tolerance.
    void Advance(float seconds, int frames = 10) {
        for (int i = 0; i < frames; ++i) system.Update(seconds / frames);
    }
};
}  // namespace

TEST_F(AudioChannelTest, PositionMovesOnlyWhilePlaying) {
    channel.SetClip(song);
    EXPECT_FALSE(channel.isPlaying());
    Advance(0.5f);
    EXPECT_FLOAT_EQ(channel.time(), 0.0f);

    channel.Play();
    Advance(0.5f);
    EXPECT_TRUE(channel.isPlaying());
    EXPECT_NEAR(channel.time(), 0.5f, 1e-4f);

    channel.Pause();
    EXPECT_FALSE(channel.isPlaying());
    EXPECT_TRUE(channel.isPaused());
    // A full second passes while paused, so a position that still crept forward would miss 0.5 by
    // far more than the tolerance.
    Advance(1.0f);
    EXPECT_NEAR(channel.time(), 0.5f, 1e-4f);

    channel.UnPause();
    Advance(0.25f);
    EXPECT_TRUE(channel.isPlaying());
    EXPECT_NEAR(channel.time(), 0.75f, 1e-4f);

    channel.Stop();
    EXPECT_FALSE(channel.isPlaying());
    EXPECT_FLOAT_EQ(channel.time(), 0.0f);
    EXPECT_EQ(backend->ActiveVoices(), 0);
}

TEST_F(AudioChannelTest, EndsOrLoopsAtTheClipEnd) {
    // The expected time is after times pitch, wrapped by the 2 s clip when looping: 5.0 s at pitch
    // 0.5 covers 2.5 s of clip and lands on 0.5. Without a loop, reaching 2 s stops playback, so
    // 1.1 s at pitch 2 (2.2 s of clip) reads 0.
    struct Case {
        bool loop;
        float pitch, after;
        bool playing;
        float time;
    } cases[] = {
        {false, 1.0f, 2.5f, false, 0.0f},  // the end: stopped, back to 0
        {true, 1.0f, 2.5f, true, 0.5f},    // wrapped round
        {false, 2.0f, 0.9f, true, 1.8f},   // twice the rate
        {false, 2.0f, 1.1f, false, 0.0f},  // ... ends in half the time
        {true, 0.5f, 5.0f, true, 0.5f},    // half the rate, wrapped once
    };
    for (const Case& c : cases) {
        // A new channel per row keeps loop, pitch and position from carrying over to the next one.
        AudioChannel ch(system);
        ch.SetClip(song);
        ch.SetLoop(c.loop);
        ch.SetPitch(c.pitch);
        ch.Play();
        Advance(c.after, 50);
        EXPECT_EQ(ch.isPlaying(), c.playing) << c.loop << " " << c.pitch << " " << c.after;
        EXPECT_NEAR(ch.time(), c.time, 1e-3f) << c.loop << " " << c.pitch << " " << c.after;
    }
}

TEST_F(AudioChannelTest, TimeSetsWhereToPlay) {
    channel.SetClip(song);
    channel.SetTime(1.5f);  // before Play: where it starts
    EXPECT_FLOAT_EQ(channel.time(), 1.5f);
    channel.Play();
    Advance(0.25f);
    EXPECT_NEAR(channel.time(), 1.75f, 1e-4f);
    channel.SetTime(0.25f);  // while playing: jumps
    Advance(0.25f);
    EXPECT_NEAR(channel.time(), 0.5f, 1e-4f);
    channel.SetTime(99.0f);  // clamped to the clip
    // The position now sits at the clip's end and the channel doesn't loop, so a short step is
    // enough to finish it.
    Advance(0.1f);
    EXPECT_FALSE(channel.isPlaying());
    channel.Play();  // the next play starts over
    EXPECT_NEAR(channel.time(), 0.0f, 1e-6f);
}

TEST_F(AudioChannelTest, OneShotsOverlapWithoutInterruptingTheClip) {
    channel.SetClip(song);
    channel.SetVolume(0.8f);
    channel.Play();
    Advance(0.1f);
    channel.PlayOneShot(blip, 0.5f);
    channel.PlayOneShot(blip);
    EXPECT_TRUE(channel.isPlaying());
    EXPECT_EQ(channel.oneShotsPlaying(), 2);
    EXPECT_EQ(backend->ActiveVoices(), 3);
    EXPECT_NEAR(channel.time(), 0.1f, 1e-4f);  // the clip went on from where it was

    channel.SetVolume(0.5f);  // reaches every voice of the channel
    // With the channel at 0.5, the song and the unscaled blip give 0.5 and the scaled blip 0.5 *
    // 0.5 = 0.25. Both values are exact in binary, so == is sound here.
    for (VoiceId id : backend->ActiveIds()) {
        const float v = backend->Volume(id);
        EXPECT_TRUE(v == 0.5f || v == 0.25f) << v;  // the clip, and the one-shot scaled by 0.5
    }

    Advance(0.3f);  // the blips are over, the song plays on
    EXPECT_EQ(channel.oneShotsPlaying(), 0);
    EXPECT_TRUE(channel.isPlaying());

    channel.PlayOneShot(blip);
    channel.Stop();  // ends one-shots too
    EXPECT_EQ(backend->ActiveVoices(), 0);

    LogCapture log;
    channel.PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains("PlayOneShot() without a clip"));
}

TEST_F(AudioChannelTest, MuteSilencesButKeepsTime) {
    channel.SetClip(song);
    channel.SetVolume(0.7f);
    channel.Play();
    channel.PlayOneShot(blip);
    channel.SetMute(true);
    ASSERT_EQ(backend->ActiveIds().size(), 2u);
    for (VoiceId id : backend->ActiveIds()) EXPECT_EQ(backend->Volume(id), 0.0f);
    Advance(0.5f);
    EXPECT_TRUE(channel.isPlaying());
    EXPECT_NEAR(channel.time(), 0.5f, 1e-4f);
    channel.SetMute(false);
    EXPECT_FLOAT_EQ(channel.volume(), 0.7f);
    // The 0.25 s blip ended during the half second above, so this loop now checks the song's
    // voice.
    for (VoiceId id : backend->ActiveIds()) EXPECT_FLOAT_EQ(backend->Volume(id), 0.7f);
    channel.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(channel.volume(), 1.0f);
}

TEST_F(AudioChannelTest, PauseAllHoldsEverythingAndKeepsOwnPauses) {
    AudioChannel other(system);
    channel.SetClip(song);
    other.SetClip(song);
    channel.Play();
    other.Play();
    Advance(0.2f);
    // Paused by its own call before PauseAll, so ResumeAll must tell the two kinds of pause apart
    // and leave this one held.
    other.Pause();
    system.PauseAll();
    AudioChannel late(system);
    late.SetClip(song);
    late.Play();  // started in the background: waits for the resume
    Advance(1.0f);
    EXPECT_NEAR(channel.time(), 0.2f, 1e-4f);
    EXPECT_NEAR(late.time(), 0.0f, 1e-6f);
    system.ResumeAll();
    Advance(0.3f);
    EXPECT_NEAR(channel.time(), 0.5f, 1e-4f);
    EXPECT_NEAR(late.time(), 0.3f, 1e-4f);
    EXPECT_NEAR(other.time(), 0.2f, 1e-4f);  // paused on its own: still paused
    EXPECT_TRUE(other.isPaused());
}

TEST_F(AudioChannelTest, FullVoicesTakeTheOldestOneShotNeverAChannelClip) {
    // 8 voices: two looping clips and six one-shots fill them.
    AudioChannel music(system), ambience(system);
    music.SetClip(song);
    music.SetLoop(true);
    ambience.SetClip(song);
    ambience.SetLoop(true);
    music.Play();
    ambience.Play();
    AudioChannel sfx(system);
    // The lengths run from 1.0 to 1.5 s, so none ends by itself in the 0.05 s step below, and the
    // seventh one-shot has to take over a voice. The count then stays at six.
    for (int i = 0; i < 6; ++i) sfx.PlayOneShot(Clip(1.0f + i * 0.1f));
    EXPECT_EQ(backend->ActiveVoices(), 8);
    Advance(0.05f);
    sfx.PlayOneShot(blip);  // takes the first one-shot's voice
    EXPECT_EQ(sfx.oneShotsPlaying(), 6);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(ambience.isPlaying());

    // With its single voice held by the looping song, this backend has nothing to give up. Both
    // requests, which differ in their last flag alone, get id 0, meaning no voice, and the two
    // refusals log one line between them.
    SilentAudioBackend tiny(1);
    VoiceId held = tiny.Start({song, 0, 1, 1, true, false});
    LogCapture log;
    EXPECT_EQ(tiny.Start({blip, 0, 1, 1, false, false}), 0u);
    EXPECT_EQ(tiny.Start({blip, 0, 1, 1, false, true}), 0u);
    EXPECT_TRUE(tiny.IsActive(held));
    EXPECT_EQ(log.Count("voices are busy"), 1);
}

TEST_F(AudioChannelTest, ClipChangesAndBadValues) {
    channel.SetClip(song);
    channel.Play();
    Advance(0.3f);
    channel.SetClip(song);  // the same clip: nothing changes
    EXPECT_TRUE(channel.isPlaying());
    channel.SetClip(blip);  // another: the old one stops
    EXPECT_FALSE(channel.isPlaying());
    EXPECT_FLOAT_EQ(channel.time(), 0.0f);

    // Pitch is clamped to the channel's limits rather than refused, so zero cannot leave a clip
    // standing still.
    channel.SetPitch(0.0f);
    EXPECT_FLOAT_EQ(channel.pitch(), AudioChannel::kMinPitch);
    channel.SetPitch(100.0f);
    EXPECT_FLOAT_EQ(channel.pitch(), AudioChannel::kMaxPitch);

    LogCapture log;
    channel.SetClip(nullptr);
    channel.Play();
    EXPECT_TRUE(log.Contains("Play() without a clip"));
    EXPECT_FALSE(channel.isPlaying());
}
