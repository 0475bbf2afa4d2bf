// Start-up cost of the game's sound set: every effect table (rendered when the audio manager first
// comes up) and each music loop (rendered on first play or in a scene's preload).
#include <benchmark/benchmark.h>

#include "platform/audio/Synth.h"
#include "services/GameSounds.h"

using namespace engine;

namespace {

void BM_GameSoundEffectTables(benchmark::State& state) {
    std::vector<EffectRecipe> all;
    for (auto table :
         {GameSounds::SoundEffectRecipes(), GameSounds::SoundUIRecipes(), GameSounds::FootStepRecipes(),
          GameSounds::CoinRecipes(), GameSounds::WinLoseRecipes(), GameSounds::GunRecipes()})
        all.insert(all.end(), table.begin(), table.end());
    for (auto _ : state)
        for (const EffectRecipe& r : all) benchmark::DoNotOptimize(Synth::Effect(r)->samples().data());
    state.SetLabel(std::to_string(all.size()) + " clips");
}
BENCHMARK(BM_GameSoundEffectTables)->Unit(benchmark::kMillisecond);

// Arg: -2 menu, -1 level select, 0.. map music ids.
void BM_GameMusicLoop(benchmark::State& state) {
    const int id = static_cast<int>(state.range(0));
    const MusicRecipe r = id == -2   ? GameSounds::MainMenuMusic()
                          : id == -1 ? GameSounds::LevelSelectMusic()
                                     : GameSounds::IngameMusic(id);
    for (auto _ : state) benchmark::DoNotOptimize(Synth::Music(r)->samples().data());
    state.SetLabel(r.name + ", " + std::to_string(static_cast<int>(r.length())) + " s");
}
BENCHMARK(BM_GameMusicLoop)->DenseRange(-2, GameSounds::kIngameMusicCount - 1)->Unit(benchmark::kMillisecond);

}  // namespace
