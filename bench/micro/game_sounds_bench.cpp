// Cost of the game's sound set: every effect table (rendered when the audio manager first comes up),
// each music loop rendered whole (what its level pass costs, spread over frames before its first play)
// and what streaming a loop costs per frame of play.
#include <benchmark/benchmark.h>

#include "platform/audio/Synth.h"
#include "platform/audio/SynthStream.h"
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

MusicRecipe Loop(int id) {
    return id == -2   ? GameSounds::MainMenuMusic()
           : id == -1 ? GameSounds::LevelSelectMusic()
                      : GameSounds::IngameMusic(id);
}

// One 60 Hz frame of a playing loop (735 frames), read on and on round the loop: the steady cost of music.
void BM_GameMusicStreamFrame(benchmark::State& state) {
    AudioClipPtr clip = Synth::MusicStream(Loop(static_cast<int>(state.range(0))));
    auto in = clip->source()->Open();
    std::vector<float> block(735);
    for (auto _ : state) {
        in->Read(block.data(), block.size());
        benchmark::DoNotOptimize(block.data());
    }
    state.SetLabel(clip->name());
}
BENCHMARK(BM_GameMusicStreamFrame)
    ->DenseRange(-2, GameSounds::kIngameMusicCount - 1)
    ->Unit(benchmark::kMicrosecond);

// A loop starting on the device: a reader at its start (tails from the loop's end carried in) and the
// first stretch written ahead (4096 frames).
void BM_GameMusicStart(benchmark::State& state) {
    AudioClipPtr clip = Synth::MusicStream(Loop(static_cast<int>(state.range(0))));
    clip->source()->Prepare(1e9);
    std::vector<float> block(4096);
    for (auto _ : state) {
        auto in = clip->source()->Open();
        in->Read(block.data(), block.size());
        benchmark::DoNotOptimize(block.data());
    }
    state.SetLabel(clip->name());
}
BENCHMARK(BM_GameMusicStart)
    ->DenseRange(-2, GameSounds::kIngameMusicCount - 1)
    ->Unit(benchmark::kMicrosecond);

// Laying a loop out (what its first use costs on the frame that asks for it).
void BM_GameMusicPlan(benchmark::State& state) {
    const MusicRecipe r = Loop(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Synth::PlanMusic(r).get());
    state.SetLabel(r.name + ", " + std::to_string(Synth::PlanMusic(r)->voices.size()) + " voices");
}
BENCHMARK(BM_GameMusicPlan)->DenseRange(-2, GameSounds::kIngameMusicCount - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
