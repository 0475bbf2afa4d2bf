#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/Synth.h"
#include "platform/audio/SynthStream.h"

using namespace engine;

namespace {
// Reads `count` frames from `from` in uneven blocks, so block edges fall everywhere: inside notes, on
// note starts, across the loop point.
std::vector<float> ReadStreamed(const AudioClipPtr& clip, size_t from, size_t count) {
    std::unique_ptr<AudioStream> in = clip->source()->Open();
    if (from) in->Seek(from);
    std::vector<float> out(count);
    const size_t blocks[] = {1, 733, 4096, 17, 1024, 9000};
    for (size_t at = 0, b = 0; at < count; ++b) {
        const size_t n = std::min(blocks[b % std::size(blocks)], count - at);
        in->Read(out.data() + at, n);
        at += n;
    }
    return out;
}

// The whole render from `from` on, carrying on from the start past the end as a loop does.
std::vector<float> Looped(const AudioClip& whole, size_t from, size_t count) {
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) out[i] = whole.samples()[(from + i) % whole.frames()];
    return out;
}

// First differing frame, or -1: a clearer failure than a vector dump.
long FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

MusicTrack Track(const char* name, Tone tone, std::vector<Pattern> patterns,
                 std::vector<PatternSlot> order = {}) {
    return {name, tone, std::move(patterns), std::move(order)};
}
}  // namespace

// The streamed clip gives the whole render's samples, sample for sample, from the start, from part-way
// in and round the loop point, where a held note's tail comes back to the start.
TEST(SynthStreamTest, StreamedSoundIsTheWholeRenderSampleForSample) {
    const Tone lead{.wave = Waveform::Square,
                    .duty = 0.25f,
                    .envelope = {0.005f, 0.05f, 0.6f, 0.4f},
                    .lowPassHz = 3000,
                    .vibratoHz = 5,
                    .vibratoSemitones = 0.2f};
    const Tone bass{.wave = Waveform::Triangle, .envelope = {0.01f, 0.0f, 1.0f, 0.3f}};
    const Tone hat{.wave = Waveform::Noise, .envelope = {0.001f, 0.03f, 0.0f, 0.02f}, .highPassHz = 6000};
    const Tone kick{.wave = Waveform::Sine,
                    .envelope = {0.001f, 0.12f, 0.0f, 0.05f},
                    .slideSemitones = 24,
                    .slideTime = 0.05f};
    // Chords in one pattern (a group of voices summed together), a last note held past the loop's end,
    // transposed slots and a track whose order does not divide the loop.
    MusicRecipe music{"music",
                      150,
                      16,
                      {Track("lead", lead, {Pattern::Steps("A4+C5+E5 - . D5 | E5 . G5 - - - . A5 - - - -")}),
                       Track("bass", bass, {Pattern::Steps("A2 - - E2", 1.0f)}, {{0, 0}, {0, -4}, {0, 3}}),
                       Track("hat", hat, {Pattern::Steps("x . X x", 0.5f, 100)}),
                       Track("kick", kick, {Pattern::Steps("X . . x", 1.0f, 33)})},
                      0.7f,
                      9};
    // A loop whose tracks repeat every 4 beats: one ring rendered and tiled, tails across ring edges.
    MusicRecipe tiled{"tiled",
                      240,
                      16,
                      {Track("lead", lead, {Pattern::Steps("A4 C5 E5 - - -  . .")}),
                       Track("bass", bass, {Pattern::Steps("A2 - - -", 1.0f)}, {{0, 0}, {0, -4}})}};
    EffectRecipe effect{
        .name = "effect",
        .layers = {{.tone = {.wave = Waveform::Saw, .envelope = {0.01f, 0.05f, 0.5f, 0.1f}},
                    .startHz = 880,
                    .endHz = 220,
                    .duration = 0.3f},
                   {.tone = {.wave = Waveform::Noise,
                             .noise = 0.0f,
                             .envelope = {0.001f, 0.02f, 0.3f, 0.05f},
                             .lowPassHz = 2000},
                    .startHz = 3000,
                    .endHz = 800,
                    .delay = 0.05f,
                    .duration = 0.1f},
                   {.tone = {.wave = Waveform::Sine}, .startHz = 440, .delay = 0.1f, .duration = 0.02f}},
        .peak = 0.6f,
        .seed = 5};
    struct Case {
        const char* what;
        AudioClipPtr whole, streamed;
    } cases[] = {
        {"music", Synth::Music(music), Synth::MusicStream(music)},
        {"tiled music", Synth::Music(tiled), Synth::MusicStream(tiled)},
        {"effect", Synth::Effect(effect), Synth::EffectStream(effect)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.streamed->streamed());
        EXPECT_TRUE(c.streamed->samples().empty());
        ASSERT_EQ(c.streamed->frames(), c.whole->frames());
        const size_t n = c.whole->frames();
        // Twice round: the loop point, and a second pass that must repeat the first.
        EXPECT_EQ(FirstDifference(ReadStreamed(c.streamed, 0, 2 * n + 500), Looped(*c.whole, 0, 2 * n + 500)),
                  -1);
        for (size_t from : {n / 3, n - 777}) {
            SCOPED_TRACE(from);
            EXPECT_EQ(FirstDifference(ReadStreamed(c.streamed, from, n / 2), Looped(*c.whole, from, n / 2)),
                      -1);
        }
    }
}

// The level pass runs in slices of a given budget and picks up where it stopped; the sound it leads to
// is the same however it was sliced.
TEST(SynthStreamTest, LevelPassRunsInSlices) {
    MusicRecipe r{"slices",
                  120,
                  32,
                  {Track("lead", {.wave = Waveform::Saw, .envelope = {0.01f, 0.1f, 0.6f, 0.2f}},
                         {Pattern::Steps("A4 C5 E5 G5 F5 E5 D5 C5")})}};
    AudioClipPtr clip = Synth::MusicStream(r);
    auto& source = static_cast<SynthSource&>(*clip->source());
    EXPECT_FALSE(source.ready());
    int slices = 0;
    while (!source.Prepare(0.0)) ++slices;  // a zero budget still makes one block of progress per call
    EXPECT_GT(slices, 50);                  // the 2 s ring in 1024-frame blocks
    EXPECT_TRUE(source.ready());
    EXPECT_TRUE(source.Prepare(0.0));
    AudioClipPtr whole = Synth::Music(r);
    EXPECT_EQ(FirstDifference(ReadStreamed(clip, 0, whole->frames()), whole->samples()), -1);
    EXPECT_NEAR(clip->Peak(), 0.9f, 1e-6f);
}
