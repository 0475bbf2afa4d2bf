#pragma once
// The game's two audio channels and every sound it makes. The music channel plays one piece at a time
// with volume fades; the sound channel fires short effects that overlap. Callers pass an index into one
// of the clip tables below. One manager lives for the whole process; a copy that a later scene brings
// removes itself at once. The mute state of both channels follows the stored music and sound settings.
//
// An index outside a clip table is a set-up error: the call throws std::out_of_range naming the table,
// which stops the step it came from.
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Routine.h"
#include "platform/audio/AudioClip.h"
#include "services/GameSounds.h"

namespace engine {
class AudioSource;
class Scene;
}  // namespace engine
class GameManager;

class AudioManager : public engine::Component {
public:
    static AudioManager* Instance;

    // Seconds of one demo cycle (PlayDemo) and of its fades.
    static constexpr float kDemoTime = 15.0f;
    static constexpr float kDemoFade = 3.0f;

    GameManager* gameManager = nullptr;  // cached at the first frame
    LazyClip MainMenuBGM;
    LazyClip LevelSelectShopBGM;
    std::vector<engine::AudioClipPtr> soundEffects;
    std::vector<engine::AudioClipPtr> soundUI;
    std::vector<engine::AudioClipPtr> footSteps;
    std::vector<engine::AudioClipPtr> coinsSound;
    std::vector<LazyClip> ingameBGM;  // by map music id
    std::vector<engine::AudioClipPtr> winLoseSound;
    std::vector<engine::AudioClipPtr> gunSound;
    engine::AudioSource* music = nullptr;  // on the child "Music"
    engine::AudioSource* sound = nullptr;  // on the child "Sound"
    engine::RoutineHandle demo;

    ~AudioManager() override;

    // Builds the manager entity with its two channel children and the game's sound set.
    static AudioManager* Spawn(engine::Scene& scene);

    // Music.
    void PlayMainMenuBGM();
    void PlayStageBGM();
    void PlayIngameBGM(int id);
    void Play(int id, float time);
    void PlayDemo(int id);
    void Stop();
    void Pause(float time);
    void Resume();
    void FadeStopMusic();
    void StopMusic();
    void PlayTest(const engine::AudioClipPtr& clip);
    // Converts every effect for the device ahead of its first play (the loading screen does this), so
    // the first shot or coin of a run does not convert on its frame. Nothing to do on a silent device.
    void PrepareEffects();
    // Readies a map's music ahead of its first play (scene preloads): the loop's level pass, all at once.
    void PrepareIngameBGM(int id);
    // Time the level passes of loops not yet heard may take in one frame (real device only).
    static constexpr double kWarmUpMsPerFrame = 0.3;

    // Effects.
    void SoundPlayOneShot(int id);
    void SoundUIPlay(int id);
    void PlayGunSound(int id);
    void PlayWinLoseSound(int id);
    void PlayFootStepSound();
    void PlayCoinsSound();
    void FadeStopSound();

    // Bus and button bindings.
    void OnPlayerPause() { Pause(0); }
    void OnPlayerNearDeath() { Pause(0); }
    void OnPlayerResume() { Resume(); }
    void OnPlayerStop() { Stop(); }
    // Bound by callers that expect them; this game has no vibration, draw sound or coin-hit sound, so
    // they make no sound on purpose.
    void Register() {}
    void VibrateStart() {}
    void PlayGunDrawSound(int) {}
    void OnPlayerHitCoin() {}

    void Awake() override;
    void Start() override;
    // Readies the loops ahead of their first play, a slice a frame (see kWarmUpMsPerFrame), so a piece
    // starts at once when asked. Silent runs never render music, so nothing is done there.
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine SetupSound();
    engine::Routine DemoSong(float demoTime);
    engine::Routine PauseAfter(float time);
    engine::Routine StopMusicLater();
    engine::Routine RestoreSoundLater();
    // One fade per channel at a time: a new fade (or a set volume) ends the previous one, so an old,
    // longer fade cannot pull the volume back after a new piece has started.
    void FadeMusic(float to, float duration, bool realTime = false);
    void SetMusicVolume(float v);
    void StartMusic(const engine::AudioClipPtr& clip, float fadeTo, float fadeTime);
    void ApplySettings();

    uint64_t musicFade_ = 0;
    uint64_t soundFade_ = 0;
    engine::RoutineHandle pausing_;
    size_t warmed_ = 0;  // loops (menu, maps in id order, level select) whose level pass is done
};
