/*
 * Plays music through one audio source and short effects through another, moving their volumes
 * with tweens. StartMusic is the common way to begin a piece: it sets the clip, silences the
 * channel, plays and fades up. The id of a channel's latest fade is kept so that the next one can
 * end it. Delayed steps, such as pausing after a fade, run as routines on this component. Update
 * meanwhile prepares the long loops in small slices, so that their first play need not wait.
 */
#include "services/AudioManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/DataGame.h"
#include "core/GameManager.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"
#include "platform/audio/AudioSource.h"

AudioManager* AudioManager::Instance = nullptr;

namespace {

// The sign is tested before the cast, since -1 as a size_t would be a huge number. The result
// refers into the table itself, so it holds only while the table is unchanged.
template <typename T>
const T& Entry(const std::vector<T>& table, int id, const char* name) {
    if (id < 0 || static_cast<size_t>(id) >= table.size())
        throw std::out_of_range(
            fmt::format("AudioManager.{} has no clip {} (it holds {})", name, id, table.size()));
    return table[static_cast<size_t>(id)];
}

// Turns a channel that was never set into an exception naming it, instead of a null dereference
// further on.
engine::AudioSource& Channel(engine::AudioSource* source, const char* name) {
    if (!source) throw std::logic_error(fmt::format("AudioManager has no {} channel", name));
    return *source;
}

// Fades a channel, ending the fade it had running.
uint64_t Fade(engine::AudioSource& source, uint64_t previous, float to, float duration, bool realTime) {
    // 0 means no fade to end. The old tween has to go first, or both would write the volume of the
    // same source.
    if (previous) engine::TweenManager::Of(*source.scene()).Kill(previous);
    engine::Tween* t = engine::TweenVolume(source, to, duration);
    if (realTime) t->SetUpdate(true);
    return t->id();
}

}  // namespace

// The comparison matters for a duplicate: when it goes away, the pointer to the manager in use
// must stay.
AudioManager::~AudioManager() {
    if (Instance == this) Instance = nullptr;
}

AudioManager* AudioManager::Spawn(engine::Scene& scene) {
    engine::Scene::Batch batch(scene);
    engine::Entity* e = scene.CreateEntity("AudioManager");
    auto* am = e->AddComponent<AudioManager>();
    const GameSoundSet& set = GameSounds::Get();
    am->MainMenuBGM = set.mainMenuBGM;
    am->LevelSelectShopBGM = set.levelSelectBGM;
    am->soundEffects = set.soundEffects;
    am->soundUI = set.soundUI;
    am->footSteps = set.footSteps;
    am->coinsSound = set.coinsSound;
    am->ingameBGM = set.ingameBGM;
    am->winLoseSound = set.winLoseSound;
    am->gunSound = set.gunSound;
    am->music = e->CreateChild("Music")->AddComponent<engine::AudioSource>();
    // Looping is set on the source and not per clip, so a piece begun by StartMusic repeats until
    // something stops it.
    am->music->SetLoop(true);
    am->sound = e->CreateChild("Sound")->AddComponent<engine::AudioSource>();
    return am;
}

void AudioManager::Awake() {
    // A later copy is inactive at once, so its channels never sound and its first frame never runs.
    engine::KeepFirstInstance(Instance, this);
}

void AudioManager::Start() {
    if (Instance != this) return;
    gameManager = GameManager::Instance;
    StartRoutine(SetupSound());
}

void AudioManager::Update() {
    if (Instance != this || !music || music->backend().silent()) return;
    // Menu first (it plays first), then the maps in id order, the level select last.
    const size_t loops = ingameBGM.size() + 2;
    while (warmed_ < loops) {
        const LazyClip& l = warmed_ == 0           ? MainMenuBGM
                            : warmed_ == loops - 1 ? LevelSelectShopBGM
                                                   : ingameBGM[warmed_ - 1];
        const engine::AudioClipPtr& clip = l.get();
        // Clips that are null, not streamed or already ready need no work, so the loop passes over
        // them within the same frame until it meets one that does.
        if (clip && clip->streamed() && !clip->source()->ready()) {
            // warmed_ moves on only once Prepare reports the clip done; otherwise the next frame
            // continues with the same clip.
            if (clip->source()->Prepare(kWarmUpMsPerFrame)) ++warmed_;
            return;  // one slice a frame
        }
        ++warmed_;
    }
}

void AudioManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

engine::Routine AudioManager::SetupSound() {
    co_await engine::WaitSeconds(0.01f);
    ApplySettings();
}

// Only a stored 1 counts as on; any other value mutes the channel. Without a GameManager the
// channels are still set.
void AudioManager::ApplySettings() {
    const bool musicOn = DataGame::MusicData() == 1;
    const bool soundOn = DataGame::SoundData() == 1;
    if (gameManager) {
        gameManager->isMusic = musicOn;
        gameManager->isSound = soundOn;
    }
    Channel(music, "music").SetMute(!musicOn);
    Channel(sound, "sound").SetMute(!soundOn);
}

void AudioManager::FadeMusic(float to, float duration, bool realTime) {
    musicFade_ = Fade(Channel(music, "music"), musicFade_, to, duration, realTime);
}

void AudioManager::SetMusicVolume(float v) {
    engine::AudioSource& m = Channel(music, "music");
    // A fade still running would overwrite v on its next step, so it ends before the volume is
    // set.
    if (musicFade_) engine::TweenManager::Of(*m.scene()).Kill(musicFade_);
    musicFade_ = 0;
    m.SetVolume(v);
}

void AudioManager::StartMusic(const engine::AudioClipPtr& clip, float fadeTo, float fadeTime) {
    engine::AudioSource& m = Channel(music, "music");
    m.SetClip(clip);
    // Silence comes before Play, so the new piece is not heard for a moment at the old level. The
    // call also ends the previous piece's fade.
    SetMusicVolume(0);
    m.Play();
    FadeMusic(fadeTo, fadeTime);
}

void AudioManager::PlayMainMenuBGM() {
    StartMusic(MainMenuBGM.get(), 1.0f, 0.5f);
}

void AudioManager::PlayStageBGM() {
    StartMusic(LevelSelectShopBGM.get(), 0.8f, 0.5f);
}

void AudioManager::PlayIngameBGM(int id) {
    // The zero fade time brings a map's music in without the half-second ramp that the menu and
    // level select use.
    StartMusic(Entry(ingameBGM, id, "ingameBGM").get(), 0.8f, 0.0f);
}

void AudioManager::PrepareIngameBGM(int id) {
    // A bad id still throws here; only an entry whose clip is null is passed over.
    const engine::AudioClipPtr& clip = Entry(ingameBGM, id, "ingameBGM").get();
    if (clip) Channel(music, "music").backend().Prepare(clip);
}

void AudioManager::PrepareEffects() {
    engine::AudioBackend& device = Channel(sound, "sound").backend();
    for (const auto* table : {&soundEffects, &soundUI, &footSteps, &coinsSound, &winLoseSound, &gunSound})
        for (const engine::AudioClipPtr& clip : *table) device.Prepare(clip);
}

void AudioManager::Play(int id, float time) {
    StartMusic(Entry(soundEffects, id, "soundEffects"), 1.0f, 3.0f);
    // The position is set once the clip is in place and playing. The channel needs no null check,
    // because StartMusic would already have thrown.
    music->SetTime(time);
}

// Stop ends a demo already running, so two loops never drive the channel together. The id is
// ignored: the demo repeats whatever clip the music channel holds.
void AudioManager::PlayDemo(int /*id*/) {
    Stop();
    demo = StartRoutine(DemoSong(kDemoTime));
}

engine::Routine AudioManager::DemoSong(float demoTime) {
    // One cycle lasts 18 seconds: the fade up takes the first 3 of the 15 in demoTime, then 3 more
    // go to the fade out. The loop has no end of its own; Stop ends the routine.
    for (;;) {
        SetMusicVolume(0);
        music->Play();
        FadeMusic(1.0f, kDemoFade);
        music->SetTime(0);
        co_await engine::WaitSeconds(demoTime);
        FadeMusic(0.0f, kDemoFade);
        co_await engine::WaitSeconds(kDemoFade);
    }
}

void AudioManager::Stop() {
    engine::AudioSource& m = Channel(music, "music");
    m.SetPitch(1.0f);
    m.Stop();
    // Without this the demo's next pass would call Play and start the music again.
    if (demo) {
        StopRoutine(demo);
        demo = {};
    }
}

// Fade and wait both use real time, so they finish even when game time stands still. A second call
// replaces the pending pause, and its own delay counts.
void AudioManager::Pause(float time) {
    FadeMusic(0.0f, time, true);
    if (pausing_) StopRoutine(pausing_);
    pausing_ = StartRoutine(PauseAfter(time));
}

// Waits as long as the fade takes, so the source is paused when it has gone quiet and not halfway
// down.
engine::Routine AudioManager::PauseAfter(float time) {
    co_await engine::WaitRealSeconds(time);
    music->Pause();
}

void AudioManager::Resume() {
    // A pause still waiting to take hold would silence the music again after this.
    if (pausing_) {
        StopRoutine(pausing_);
        pausing_ = {};
    }
    Channel(music, "music").UnPause();
    FadeMusic(1.0f, 2.0f, true);
}

void AudioManager::FadeStopMusic() {
    FadeMusic(0.0f, 1.0f);
}

void AudioManager::StopMusic() {
    StartRoutine(StopMusicLater());
}

engine::Routine AudioManager::StopMusicLater() {
    // If FadeStopMusic is called at the same moment, its one-second fade is over half a second
    // before this stop.
    co_await engine::WaitSeconds(1.5f);
    Channel(music, "music").Stop();
    // The volume returns to full after the stop, so the old piece is not heard coming back.
    SetMusicVolume(1.0f);
}

void AudioManager::PlayTest(const engine::AudioClipPtr& clip) {
    Channel(music, "music").PlayOneShot(clip);
}

void AudioManager::SoundPlayOneShot(int id) {
    Channel(sound, "sound").PlayOneShot(Entry(soundEffects, id, "soundEffects"));
}

void AudioManager::SoundUIPlay(int id) {
    Channel(sound, "sound").PlayOneShot(Entry(soundUI, id, "soundUI"));
}

void AudioManager::PlayGunSound(int id) {
    Channel(sound, "sound").PlayOneShot(Entry(gunSound, id, "gunSound"));
}

// The effect plays on the sound channel, so stopping the music does not cut it off.
void AudioManager::PlayWinLoseSound(int id) {
    Channel(sound, "sound").PlayOneShot(Entry(winLoseSound, id, "winLoseSound"));
    Channel(music, "music").Stop();
}

void AudioManager::PlayFootStepSound() {
    // No index passes Entry when the table is empty, so a set without footsteps ends in its
    // exception.
    const int n = static_cast<int>(footSteps.size());
    Channel(sound, "sound").PlayOneShot(Entry(footSteps, engine::Random::Range(0, n), "footSteps"));
}

void AudioManager::PlayCoinsSound() {
    const int n = static_cast<int>(coinsSound.size());
    Channel(sound, "sound").PlayOneShot(Entry(coinsSound, engine::Random::Range(0, n), "coinsSound"));
}

// Silences the effects with a zero-length fade; the routine then has 0.1 seconds before it ends
// them and restores the volume.
void AudioManager::FadeStopSound() {
    soundFade_ = Fade(Channel(sound, "sound"), soundFade_, 0.0f, 0.0f, false);
    StartRoutine(RestoreSoundLater());
}

engine::Routine AudioManager::RestoreSoundLater() {
    co_await engine::WaitSeconds(0.1f);
    engine::AudioSource& s = Channel(sound, "sound");
    // Stop must precede the volume change, or the tails of the silenced effects would be heard
    // again.
    s.Stop();
    s.SetVolume(1.0f);
}
