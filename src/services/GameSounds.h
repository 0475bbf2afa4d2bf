#pragma once
// The game's sound set, made by code: every effect, jingle and music loop is a synth recipe in A minor.
// Effects are short and rendered once per process the first time the set is asked for. Music loops are
// tens of seconds long (megabytes each if rendered whole), so they are streamed clips: laid out on first
// use, made as they play, never held whole. A loop only needs one pass to find its level before its first
// note sounds (on a real device; silent runs never render music at all).
//
// Levels: every clip is normalised to a peak chosen for its role (music lowest, jingles highest), so
// music plus a few overlapping effects stays under full scale.
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

// A clip made on first use. Copies share the result, so a table copied into several owners renders once.
class LazyClip {
public:
    LazyClip() = default;
    explicit LazyClip(engine::AudioClipPtr ready);
    explicit LazyClip(std::function<engine::AudioClipPtr()> make);

    // Renders on the first call; null only for an empty slot.
    const engine::AudioClipPtr& get() const;
    bool rendered() const { return state_ && state_->clip; }
    bool empty() const { return !state_; }
    // The rendered clip, if any, without rendering it.
    const engine::AudioClipPtr& peek() const;
    // Lets go of a rendered clip that can be made again (a channel playing it keeps its own copy);
    // the next get() renders it anew, sample for sample the same.
    void Release() const {
        if (state_ && state_->make) state_->clip.reset();
    }
    bool SameAs(const LazyClip& o) const { return state_ == o.state_; }

private:
    struct State {
        std::function<engine::AudioClipPtr()> make;
        engine::AudioClipPtr clip;
    };
    std::shared_ptr<State> state_;
};

// The clip tables in the order their indices are used by the game's callers.
struct GameSoundSet {
    // 0 enemy shot, 1 gravity off, 2 death, 3 revive, 4 roll closes, 5 angel, 6 enemy dies
    std::vector<engine::AudioClipPtr> soundEffects;
    // 0 button, 1 paid upgrade, 2 perk chosen, 3 slot machine spins
    std::vector<engine::AudioClipPtr> soundUI;
    std::vector<engine::AudioClipPtr> footSteps;
    std::vector<engine::AudioClipPtr> coinsSound;
    // 0 win, 1 lose
    std::vector<engine::AudioClipPtr> winLoseSound;
    // by gun type: 0 pistol, 1 shotgun, 2 rifle
    std::vector<engine::AudioClipPtr> gunSound;
    LazyClip mainMenuBGM;
    LazyClip levelSelectBGM;
    // by map music id
    std::vector<LazyClip> ingameBGM;
};

class GameSounds {
public:
    // Map music ids: one theme per wave (0..4, ordinary maps) and one for boss maps.
    static constexpr int kWaveThemes = 5;
    static constexpr int kBossTheme = 5;
    static constexpr int kIngameMusicCount = 6;

    static constexpr float kMusicPeak = 0.55f;

    // The process-wide set (effects rendered on the first call).
    static const GameSoundSet& Get();

    // The recipes, table by table (the set renders these).
    static std::vector<engine::EffectRecipe> SoundEffectRecipes();
    static std::vector<engine::EffectRecipe> SoundUIRecipes();
    static std::vector<engine::EffectRecipe> FootStepRecipes();
    static std::vector<engine::EffectRecipe> CoinRecipes();
    static std::vector<engine::EffectRecipe> WinLoseRecipes();
    static std::vector<engine::EffectRecipe> GunRecipes();
    static engine::MusicRecipe MainMenuMusic();
    static engine::MusicRecipe LevelSelectMusic();
    // Throws std::out_of_range for an id outside 0..kIngameMusicCount-1.
    static engine::MusicRecipe IngameMusic(int id);
};
