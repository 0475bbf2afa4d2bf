// Start-up cost of synthesised sound: a full music loop and a typical short effect.
#include <benchmark/benchmark.h>

#include "platform/audio/Synth.h"

using namespace engine;

namespace {
// A 60 s loop at 128 bpm in A minor: lead, bass, a chord pad, kick, snare and hats, the shape the game's
// battle music takes (i - VI - III - VII).
MusicRecipe BattleLoop() {
    // The second number in each slot follows the chords of the progression in semitones from A: 0
    // is A, -4 is F, 3 is C and -2 is G. The first number stays 0 because the tracks that use this
    // list have a single pattern.
    const std::vector<PatternSlot> progression = {{0, 0}, {0, -4}, {0, 3}, {0, -2}};
    MusicRecipe r;
    r.name = "bench loop";
    r.bpm = 128;
    // Length follows from tempo: 128 beats at 128 per minute last 60 s. Change one without the
    // other and the benchmark's name and label no longer fit.
    r.beats = 128;  // 60 s
    r.tracks.push_back({"lead",
                        {.wave = Waveform::Square,
                         .duty = 0.25f,
                         .envelope = {0.005f, 0.08f, 0.5f, 0.12f},
                         .gain = 0.5f,
                         .lowPassHz = 5000,
                         .vibratoHz = 5,
                         .vibratoSemitones = 0.1f},
                        {Pattern::Steps("A4 . C5 E5 - . D5 C5 | B4 - G4 . A4 - - .", 0.5f),
                         Pattern::Steps("E5 . D5 C5 - . B4 C5 | A4 - - . E4 . A4 .", 0.5f)},
                        {}});
    // Eight steps of 0.5 come to 4, so the four slots of the progression span 16, the same as the
    // lead's two patterns of sixteen steps.
    r.tracks.push_back({"bass",
                        {.wave = Waveform::Triangle, .envelope = {0.005f, 0.1f, 0.8f, 0.05f}, .gain = 0.9f},
                        {Pattern::Steps("A2 . A2 A3 . A2 . A3", 0.5f)},
                        progression});
    r.tracks.push_back(
        {"pad",
         {.wave = Waveform::Saw, .envelope = {0.2f, 0.3f, 0.6f, 0.4f}, .gain = 0.25f, .lowPassHz = 1200},
         {Pattern::Steps("A3+C4+E4 - - - - - - -", 0.5f)},
         progression});
    // Sixteen steps of 0.25 also come to 4, which keeps the drums level with one bass pattern.
    r.tracks.push_back({"kick",
                        {.wave = Waveform::Sine,
                         .envelope = {0.001f, 0.12f, 0.0f, 0.05f},
                         .gain = 1.0f,
                         .slideSemitones = 24,
                         .slideTime = 0.05f},
                        {Pattern::Steps("X . . . x . . . X . . . x . X .", 0.25f, 33)},
                        {}});
    r.tracks.push_back({"snare",
                        {.wave = Waveform::Triangle,
                         .noise = 0.7f,
                         .envelope = {0.001f, 0.1f, 0.0f, 0.05f},
                         .gain = 0.6f,
                         .highPassHz = 400},
                        {Pattern::Steps(". . . . X . . . . . . . X . . x", 0.25f, 50)},
                        {}});
    r.tracks.push_back({"hat",
                        {.wave = Waveform::Noise,
                         .envelope = {0.001f, 0.03f, 0.0f, 0.02f},
                         .gain = 0.3f,
                         .highPassHz = 6000},
                        {Pattern::Steps("x X x X x X x X x X x X x X x X", 0.25f, 127)},
                        {}});
    return r;
}

void BM_RenderMusicLoop60s(benchmark::State& state) {
    // The recipe is built once outside the loop, so only the rendering is timed.
    const MusicRecipe r = BattleLoop();
    for (auto _ : state) {
        AudioClipPtr clip = Synth::Music(r);
        // Handing the sample pointer to the benchmark library keeps the compiler from dropping a
        // render whose result is otherwise unused.
        benchmark::DoNotOptimize(clip->samples().data());
    }
    // The label is fixed text: adding a track or changing the length in BattleLoop means editing
    // it by hand.
    state.SetLabel("60 s, 6 tracks");
}
BENCHMARK(BM_RenderMusicLoop60s)->Unit(benchmark::kMillisecond);

void BM_RenderShotEffect(benchmark::State& state) {
    // Two layers, both falling to a quarter of their starting frequency: 880 to 220 and 8000 to
    // 2000. Designated initialisers must keep the order in which the members are declared, or the
    // code does not compile.
    const EffectRecipe shot{
        .name = "shot",
        .layers = {
            {.tone = {.wave = Waveform::Square, .duty = 0.25f, .envelope = {0.002f, 0.04f, 0.3f, 0.05f}},
             .startHz = 880,
             .endHz = 220,
             .duration = 0.08f},
            {.tone = {.wave = Waveform::Noise, .envelope = {0.001f, 0.03f, 0.0f, 0.02f}, .gain = 0.4f},
             .startHz = 8000,
             .endHz = 2000,
             .duration = 0.05f}}};
    for (auto _ : state) {
        AudioClipPtr clip = Synth::Effect(shot);
        benchmark::DoNotOptimize(clip->samples().data());
    }
}
BENCHMARK(BM_RenderShotEffect)->Unit(benchmark::kMicrosecond);
}  // namespace
