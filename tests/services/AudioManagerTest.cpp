/*
 * Drives the audio manager on a device that makes no sound but keeps time, then reads back what
 * its music and sound channels hold. The tests spawn the manager through SpawnAudio, which also
 * waits out its set-up, then call it and step time so that fades and waits can run. Many steps end
 * just before or just after a fade does, so changing a fade's length in the manager means changing
 * the steps here. The last test swaps in a device that reports itself as heard, to watch the loops
 * being readied ahead of play.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "AudioFixture.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

using engine::AudioClipPtr;

namespace {

class AudioManagerTest : public AudioFixture {};

// The stored form of the two switches: 1 is on, and the tests expect mute for anything else.
struct StoredSettings {
    int music, sound;
};
class AudioSettingsTest : public AudioFixture, public testing::WithParamInterface<StoredSettings> {};

TEST_P(AudioSettingsTest, MuteFollowsTheStoredSettingsFromStartUp) {
    const StoredSettings c = GetParam();
    // Has to come before SpawnAudio, because the test is about settings found at start-up. With
    // {0, 1} the music is muted, the sound is not, and the hub's flags read false and true.
    StoreSettings(c.music, c.sound);
    AudioManager* am = SpawnAudio();
    EXPECT_EQ(am->music->mute(), c.music != 1);
    EXPECT_EQ(am->sound->mute(), c.sound != 1);
    EXPECT_EQ(hub->isMusic, c.music == 1);
    EXPECT_EQ(hub->isSound, c.sound == 1);

    // A muted channel still runs its fades; it just cannot be heard.
    am->PlayMainMenuBGM();
    StepSeconds(0.6f);
    EXPECT_TRUE(am->music->isPlaying());
    // Volume and mute are separate: the fade ends at full volume even when the channel is muted,
    // so unmuting later needs no new fade.
    EXPECT_FLOAT_EQ(am->music->volume(), 1.0f);
    EXPECT_EQ(am->music->mute(), c.music != 1);
}

INSTANTIATE_TEST_SUITE_P(MusicAndSound, AudioSettingsTest,
                         testing::Values(StoredSettings{1, 1}, StoredSettings{0, 1}, StoredSettings{1, 0},
                                         StoredSettings{0, 0}));

TEST_F(AudioManagerTest, FreshInstallPlaysBothChannels) {
    AudioManager* am = SpawnAudio();
    EXPECT_FALSE(am->music->mute());
    EXPECT_FALSE(am->sound->mute());
    EXPECT_TRUE(hub->isMusic && hub->isSound);
}

TEST_F(AudioManagerTest, ALaterCopyRemovesItselfAndTheMusicPlaysOn) {
    AudioManager* am = SpawnAudio();
    am->PlayMainMenuBGM();
    StepSeconds(0.6f);
    // About 0.6 s into the piece. Only 0.5 s is stepped after the load, so a piece that had
    // started again would still be behind this position.
    const float before = am->music->time();

    engine::SceneManager::Get().Register("Next", [](engine::Scene& s) { AudioManager::Spawn(s); });
    engine::SceneManager::Get().LoadScene("Next");
    StepSeconds(0.5f);

    EXPECT_EQ(AudioManager::Instance, am);
    EXPECT_EQ(scene().FindObjectOfType<AudioManager>(true), nullptr);  // the copy is gone
    EXPECT_TRUE(am->music->isPlaying());
    EXPECT_GT(am->music->time(), before);
    EXPECT_EQ(am->music->clip(), am->MainMenuBGM.get());
}

TEST_F(AudioManagerTest, MusicFadesInByPiece) {
    AudioManager* am = SpawnAudio();
    // volumeAtOnce is read right after play, before any frame runs, and volumeLater once the fade
    // is over. Menu pieces start from 0, while map music starts at its full 0.8.
    struct Case {
        const char* what;
        std::function<void()> play;
        std::function<AudioClipPtr()> clip;
        float volumeAtOnce, volumeLater;
    };
    const Case cases[] = {
        {"menu", [&] { am->PlayMainMenuBGM(); }, [&] { return am->MainMenuBGM.get(); }, 0.0f, 1.0f},
        {"level select", [&] { am->PlayStageBGM(); }, [&] { return am->LevelSelectShopBGM.get(); }, 0.0f,
         0.8f},
        {"map 2", [&] { am->PlayIngameBGM(2); }, [&] { return am->ingameBGM[2].get(); }, 0.8f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.play();
        // The clip is fetched through a function, so it is asked for only after play has run.
        EXPECT_EQ(am->music->clip(), c.clip());
        EXPECT_TRUE(am->music->isPlaying());
        EXPECT_FLOAT_EQ(am->music->volume(), c.volumeAtOnce);
        StepSeconds(0.6f);
        EXPECT_FLOAT_EQ(am->music->volume(), c.volumeLater);
    }
}

TEST_F(AudioManagerTest, EveryMapMusicIdHasItsOwnLoop) {
    AudioManager* am = SpawnAudio();
    ASSERT_EQ(am->ingameBGM.size(), static_cast<size_t>(GameSounds::kIngameMusicCount));
    // The opening seconds of each loop, read from its stream.
    auto opening = [](const engine::AudioClipPtr& clip) {
        std::vector<float> out(engine::AudioClip::kSampleRate * 2);
        clip->source()->Open()->Read(out.data(), out.size());
        return out;
    };
    std::vector<engine::AudioClipPtr> first;
    std::vector<std::vector<float>> openings;
    for (int id = 0; id < GameSounds::kIngameMusicCount; ++id) {
        am->PlayIngameBGM(id);
        ASSERT_TRUE(am->music->clip()) << id;
        EXPECT_EQ(am->music->clip(), am->ingameBGM[id].get()) << id;
        EXPECT_TRUE(am->music->loop());
        ASSERT_TRUE(am->music->clip()->streamed()) << id;
        // One voice, so asking for a piece does not start it twice.
        EXPECT_EQ(Sounding(am->music->clip()), 1) << id;
        const std::vector<float> o = opening(am->music->clip());
        // Each loop is compared with all those before it, so every pair is compared once.
        for (const std::vector<float>& other : openings)
            EXPECT_NE(other, o) << "map music " << id << " repeats another";
        openings.push_back(o);
        first.push_back(am->music->clip());
    }

    // An id the maps cannot hold is a set-up error; the music playing is left alone.
    for (int bad : {-1, GameSounds::kIngameMusicCount}) {
        EXPECT_THROW(am->PlayIngameBGM(bad), std::out_of_range) << bad;
        EXPECT_EQ(am->music->clip(), am->ingameBGM.back().get());
        EXPECT_TRUE(am->music->isPlaying());
    }
    // A loop heard again is the same clip: streamed loops are small, so none is let go and made again.
    am->PlayIngameBGM(0);
    EXPECT_EQ(am->music->clip(), first[0]);
}

TEST_F(AudioManagerTest, EffectsFireOnTheSoundChannelAndOverlap) {
    AudioManager* am = SpawnAudio();
    // Music runs throughout, so the cases can show that effects neither stop it nor use its
    // channel.
    am->PlayIngameBGM(0);
    struct Case {
        const char* what;
        std::function<void()> fire;
        AudioClipPtr expected;
    };
    const Case cases[] = {
        {"enemy shot", [&] { am->SoundPlayOneShot(0); }, am->soundEffects[0]},
        {"death", [&] { am->SoundPlayOneShot(2); }, am->soundEffects[2]},
        {"enemy dies", [&] { am->SoundPlayOneShot(6); }, am->soundEffects[6]},
        {"button", [&] { am->SoundUIPlay(0); }, am->soundUI[0]},
        {"slot machine", [&] { am->SoundUIPlay(3); }, am->soundUI[3]},
        {"shotgun", [&] { am->PlayGunSound(1); }, am->gunSound[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Effects of earlier cases may still be sounding, as no time is stepped between cases, so
        // the count is compared with this one plus 2.
        const int shots = am->sound->oneShotsPlaying();
        c.fire();
        c.fire();
        EXPECT_EQ(Sounding(c.expected), 2);  // the second does not cut the first
        EXPECT_EQ(am->sound->oneShotsPlaying(), shots + 2);
        EXPECT_EQ(am->music->oneShotsPlaying(), 0);
        EXPECT_TRUE(am->music->isPlaying());
    }

    // Random picks come from their own tables.
    for (int i = 0; i < 20; ++i) {
        am->PlayFootStepSound();
        am->PlayCoinsSound();
    }
    // The picks are random, so the test sums over each whole table instead of expecting a certain
    // clip.
    int steps = 0, coins = 0;
    for (const auto& c : am->footSteps) steps += Sounding(c);
    for (const auto& c : am->coinsSound) coins += Sounding(c);
    EXPECT_GT(steps, 0);
    EXPECT_GT(coins, 0);

    StepSeconds(2.0f);  // short clips end by themselves
    EXPECT_EQ(am->sound->oneShotsPlaying(), 0);
}

TEST_F(AudioManagerTest, WinJingleStopsTheMusicAsItStarts) {
    AudioManager* am = SpawnAudio();
    am->PlayIngameBGM(1);
    StepFrames(2);
    am->PlayWinLoseSound(0);
    // Checked without stepping a frame: the music has to stop within the call itself.
    EXPECT_FALSE(am->music->isPlaying());
    EXPECT_EQ(Sounding(am->winLoseSound[0]), 1);
}

TEST_F(AudioManagerTest, FadeStopSoundCutsEffectsThenRestoresTheChannel) {
    AudioManager* am = SpawnAudio();
    am->SoundPlayOneShot(2);
    am->SoundPlayOneShot(5);
    am->FadeStopSound();
    // Silent at once, while the effects are cut and the volume restored a little later, within the
    // 0.12 s stepped next.
    EXPECT_FLOAT_EQ(am->sound->volume(), 0.0f);
    StepSeconds(0.12f);
    EXPECT_EQ(am->sound->oneShotsPlaying(), 0);
    EXPECT_FLOAT_EQ(am->sound->volume(), 1.0f);
    am->SoundPlayOneShot(3);
    StepFrames(1);
    // Only the new effect is left, which also makes index 0 valid below. Its voice must be at full
    // volume, or effects played after a fade stop would stay silent.
    ASSERT_EQ(device().ActiveIds().size(), 1u);
    EXPECT_FLOAT_EQ(device().Volume(device().ActiveIds()[0]), 1.0f);
}

TEST_F(AudioManagerTest, PauseAndResumeFadeInRealTimeWhileTheGameIsFrozen) {
    AudioManager* am = SpawnAudio();
    am->PlayIngameBGM(0);
    StepFrames(1);
    // Game time stands still from here, so whatever still moves is running on real time.
    engine::Time::timeScale = 0;

    am->OnPlayerPause();  // Pause(0)
    EXPECT_FLOAT_EQ(am->music->volume(), 0.0f);
    // The volume drops within the call, but the pause itself is looked for a frame later.
    StepFrames(1);
    EXPECT_TRUE(am->music->isPaused());

    am->OnPlayerResume();
    EXPECT_FALSE(am->music->isPaused());
    // The resume fade takes about 2 s: part way up after 1 s, and full after 1 + 1.05 = 2.05 s.
    StepSeconds(1.0f);
    EXPECT_GT(am->music->volume(), 0.3f);
    EXPECT_LT(am->music->volume(), 1.0f);
    StepSeconds(1.05f);
    EXPECT_FLOAT_EQ(am->music->volume(), 1.0f);

    // A pause of some length fades first and pauses at its end.
    am->Pause(0.5f);
    // Half way through the 0.5 s fade the music still plays; 0.25 + 0.3 = 0.55 s is just past its
    // end, where it pauses.
    StepSeconds(0.25f);
    EXPECT_TRUE(am->music->isPlaying());
    EXPECT_GT(am->music->volume(), 0.0f);
    EXPECT_LT(am->music->volume(), 1.0f);
    StepSeconds(0.3f);
    EXPECT_TRUE(am->music->isPaused());

    // Resumed before a pause takes hold, the music stays on.
    am->Resume();
    // This pause would take hold after 1 s, but the Resume at 0.5 s comes first. The 2.1 s that
    // follow cover both the old pause's end and the whole fade up, so a pause left running would
    // show.
    am->Pause(1.0f);
    StepSeconds(0.5f);
    am->Resume();
    StepSeconds(2.1f);
    EXPECT_TRUE(am->music->isPlaying());
    EXPECT_FLOAT_EQ(am->music->volume(), 1.0f);

    // Fades on game time wait for the game.
    am->FadeStopMusic();
    // Real time alone must not move this fade. Once the time scale is back at 1, 1.05 s is enough
    // to finish it.
    StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(am->music->volume(), 1.0f);
    engine::Time::timeScale = 1;
    StepSeconds(1.05f);
    EXPECT_FLOAT_EQ(am->music->volume(), 0.0f);
    EXPECT_TRUE(am->music->isPlaying());  // faded, not stopped
}

TEST_F(AudioManagerTest, ANewPieceIsNotPulledDownByAnOlderFade) {
    AudioManager* am = SpawnAudio();
    am->PlayMainMenuBGM();
    StepSeconds(0.6f);
    am->FadeStopMusic();
    // Leaves the fade out unfinished, at 0.3 s of about 1 s.
    StepSeconds(0.3f);
    am->PlayIngameBGM(3);  // a map started while the menu's music was fading out
    // Longer than what the old fade had left, so if it were still running it would have pulled the
    // map's music below 0.8 by now.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(am->music->volume(), 0.8f);

    am->StopMusic();
    // The music plays on at 1.4 s and has stopped by 1.6 s. The volume then goes back to 1, ready
    // for the next piece.
    StepSeconds(1.4f);
    EXPECT_TRUE(am->music->isPlaying());
    StepSeconds(0.2f);
    EXPECT_FALSE(am->music->isPlaying());
    EXPECT_FLOAT_EQ(am->music->volume(), 1.0f);
}

TEST_F(AudioManagerTest, DemoCyclesFifteenSecondsWhateverItsArgumentAndStopEndsIt) {
    AudioManager* am = SpawnAudio();
    // The demo needs a clip on the channel beforehand, and the argument 99 picks none. The odd
    // pitch set next shows that PlayDemo puts it back to 1.
    am->music->SetClip(am->soundEffects[1]);  // any clip; the demo plays what the channel holds
    am->music->SetPitch(1.5f);
    am->PlayDemo(99);
    EXPECT_FLOAT_EQ(am->music->pitch(), 1.0f);
    // The steps add up along one cycle: 3.05 s is after the fade in, 15.05 s is where the fade out
    // begins, 16.55 s is in the middle of it, and 18.15 s is just into the next fade in, where the
    // volume is still low.
    StepSeconds(3.05f);
    EXPECT_FLOAT_EQ(am->music->volume(), 1.0f);
    StepSeconds(12.0f);  // 15 s: the fade out begins
    StepSeconds(1.5f);
    EXPECT_GT(am->music->volume(), 0.0f);
    EXPECT_LT(am->music->volume(), 1.0f);
    StepSeconds(1.6f);  // 18 s: the next cycle has begun fading in
    EXPECT_GT(am->music->volume(), 0.0f);
    EXPECT_LT(am->music->volume(), 0.5f);

    am->Stop();
    EXPECT_FALSE(am->music->isPlaying());
    // Longer than a whole 18 s cycle, so a cycle still waiting to run would have restarted the
    // music by now.
    StepSeconds(20.0f);
    EXPECT_FALSE(am->music->isPlaying());  // no cycle restarts it
}

TEST_F(AudioManagerTest, IndexOutsideATableNamesTheTable) {
    AudioManager* am = SpawnAudio();
    struct Case {
        const char* table;
        std::function<void()> call;
    };
    // Indexes on either side of the tables, -1 included. Play reaches soundEffects too, so its
    // message has to name that table.
    const Case cases[] = {
        {"soundEffects", [&] { am->SoundPlayOneShot(7); }},
        {"soundUI", [&] { am->SoundUIPlay(-1); }},
        {"gunSound", [&] { am->PlayGunSound(3); }},
        {"winLoseSound", [&] { am->PlayWinLoseSound(2); }},
        {"soundEffects", [&] { am->Play(9, 0); }},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only if the call did not throw. The catch takes std::out_of_range alone, so
            // an exception of another type fails the test as well.
            ADD_FAILURE() << c.table << ": no error";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find(c.table), std::string::npos) << e.what();
        }
    }
    // The bad index has to be refused before a voice is started.
    EXPECT_EQ(am->sound->oneShotsPlaying(), 0);
}

}  // namespace

namespace {
// A device that keeps time as the silent one does but says it is heard, as a real one would.
class HeardDevice final : public engine::AudioBackend {
public:
    const char* name() const override { return "heard"; }
    // The one answer that differs from the silent device; the calls below pass straight through,
    // Update included, so positions and clip ends advance as usual.
    bool silent() const override { return false; }
    engine::VoiceId Start(const engine::VoiceStart& v) override { return in_.Start(v); }
    void Stop(engine::VoiceId id) override { in_.Stop(id); }
    void SetPaused(engine::VoiceId id, bool p) override { in_.SetPaused(id, p); }
    void SetVolume(engine::VoiceId id, float v) override { in_.SetVolume(id, v); }
    void SetPitch(engine::VoiceId id, float p) override { in_.SetPitch(id, p); }
    void SetLoop(engine::VoiceId id, bool l) override { in_.SetLoop(id, l); }
    void Seek(engine::VoiceId id, float s) override { in_.Seek(id, s); }
    bool IsActive(engine::VoiceId id) const override { return in_.IsActive(id); }
    bool IsPaused(engine::VoiceId id) const override { return in_.IsPaused(id); }
    float Position(engine::VoiceId id) const override { return in_.Position(id); }
    int ActiveVoices() const override { return in_.ActiveVoices(); }
    void PauseAll() override { in_.PauseAll(); }
    void ResumeAll() override { in_.ResumeAll(); }
    bool pausedAll() const override { return in_.pausedAll(); }
    void Update(float dt) override { in_.Update(dt); }

private:
    engine::SilentAudioBackend in_;
};
}  // namespace

// On a device that is heard, the manager readies every loop's level ahead of its first play, a slice a
// frame, so a piece asked for later starts at once.
TEST_F(AudioManagerTest, LoopsAreReadiedAheadOfTheirFirstPlayOnADeviceThatIsHeard) {
    // Made before the manager is spawned, so the manager's channels are created on it. The check
    // on silent() confirms this, as otherwise the test would be watching the wrong device.
    engine::AudioSystem heard(std::make_shared<HeardDevice>());
    AudioManager* am = SpawnAudio();
    ASSERT_FALSE(am->music->backend().silent());
    // Pointers into the manager's own members, which stay valid because the manager lives on and
    // its tables are not resized here.
    std::vector<const LazyClip*> loops{&am->MainMenuBGM, &am->LevelSelectShopBGM};
    for (const LazyClip& l : am->ingameBGM) loops.push_back(&l);
    auto allReady = [&] {
        for (const LazyClip* l : loops)
            if (!l->get()->source()->ready()) return false;
        return true;
    };
    // Stops at the first frame on which every loop is ready. The limit makes a loop that never
    // gets ready fail the check below instead of hanging the run.
    for (int frame = 0; frame < 100000 && !allReady(); ++frame) StepFrames(1);
    EXPECT_TRUE(allReady());
}
