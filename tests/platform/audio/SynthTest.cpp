/*
 * Renders short effects and music loops through Synth and measures the samples: length, peak,
 * loudest value in a time window, and pitch by counting zero crossings. Small builders fill a
 * recipe with defaults, so a test changes just the fields it examines, and the measuring helpers
 * take seconds and turn them into sample indexes. Other tests cover the step text and note names
 * that music is written in, and the exceptions thrown for recipes that cannot be rendered. Each
 * test builds its own recipes and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/audio/Synth.h"

using namespace engine;

namespace {
constexpr float kRate = AudioClip::kSampleRate;

// The cast drops the fraction, so a time between two samples gives the earlier one. Seconds must
// not be negative, since the result is unsigned.
size_t Frame(float seconds) {
    return static_cast<size_t>(seconds * kRate);
}

// The window is half open and cut off at the clip's end. One that lies wholly past the end gives
// 0, which would satisfy any upper limit, so keep windows inside the clip.
float MaxAbs(const AudioClip& c, float from, float to) {
    float m = 0;
    for (size_t i = Frame(from); i < std::min(Frame(to), c.frames()); ++i)
        m = std::max(m, std::fabs(c.samples()[i]));
    return m;
}

// Upward zero crossings per second over [from, to).
float Frequency(const AudioClip& c, float from, float to) {
    int n = 0;
    // Starts one sample in, so that the look back at i - 1 stays inside the window. The end is not
    // cut to the clip's length here, so the caller must keep it within the clip. Whole crossings
    // are counted: a 0.1 s window resolves pitch in steps of 10 Hz, which the tolerances below
    // have to allow for.
    for (size_t i = Frame(from) + 1; i < Frame(to); ++i) n += c.samples()[i - 1] < 0 && c.samples()[i] >= 0;
    return n / (to - from);
}

// A steady tone, since the start and end pitch are equal. The default envelope is a 5 ms attack,
// no decay, full sustain and a 50 ms release; the release comes after the duration, so a 0.1 s
// layer makes a 0.15 s clip.
EffectLayer Layer(Waveform w, float hz, float duration, Envelope env = {0.005f, 0.0f, 1.0f, 0.05f}) {
    EffectLayer l;
    l.tone.wave = w;
    l.tone.envelope = env;
    l.startHz = l.endHz = hz;
    l.duration = duration;
    return l;
}

EffectRecipe One(EffectLayer l, float peak = 0.9f) {
    return {"test", {l}, peak, 1};
}

// With no order given the patterns simply repeat to fill the loop; a slot in the order is a
// pattern index and a transposition in semitones.
MusicTrack Track(Tone tone, std::vector<Pattern> patterns, std::vector<PatternSlot> order = {}) {
    return {"t", tone, std::move(patterns), std::move(order)};
}
}  // namespace

TEST(SynthTest, EffectLengthPeakAndQuietEnds) {
    EffectLayer delayed = Layer(Waveform::Saw, 300, 0.2f, {0.01f, 0.05f, 0.5f, 0.15f});
    // This layer ends last and so sets the clip's length: 0.1 s delay + 0.2 s duration + 0.15 s
    // release = 0.45 s. The other two are over by 0.1 s.
    delayed.delay = 0.1f;
    EffectLayer noisy = Layer(Waveform::Noise, 6000, 0.05f, {0.001f, 0.02f, 0.2f, 0.03f});
    noisy.tone.highPassHz = 2000;
    struct Case {
        const char* what;
        EffectRecipe recipe;
        float seconds;
    } cases[] = {
        {"one square", One(Layer(Waveform::Square, 440, 0.1f)), 0.15f},
        {"quiet footstep", One(Layer(Waveform::Triangle, 120, 0.03f), 0.35f), 0.08f},
        {"layers with a delay",
         {"shot", {Layer(Waveform::Square, 880, 0.05f), delayed, noisy}, 0.9f, 7},
         0.45f},
    };
    for (const Case& c : cases) {
        AudioClipPtr clip = Synth::Effect(c.recipe);
        EXPECT_EQ(clip->channels(), 1) << c.what;
        EXPECT_NEAR(clip->length(), c.seconds, 2.0f / kRate) << c.what;
        EXPECT_NEAR(clip->Peak(), c.recipe.peak, 1e-5f) << c.what;
        // A clip that starts or stops far from zero is heard as a click.
        EXPECT_LT(std::fabs(clip->samples().front()), 0.01f) << c.what;
        EXPECT_LT(std::fabs(clip->samples().back()), 0.01f) << c.what;
    }
}

TEST(SynthTest, EnvelopeShapesTheLevel) {
    // 50 ms attack to a full sustain: quiet at first, full in the held part, silent after the release.
    AudioClipPtr clip = Synth::Effect(One(Layer(Waveform::Sine, 440, 0.2f, {0.05f, 0.0f, 1.0f, 0.05f})));
    // After 5 ms of a 50 ms attack the level is at most 0.1, scaled by the 0.9 peak; the rest is
    // slack. The last 5 ms of the release mirror this.
    EXPECT_LT(MaxAbs(*clip, 0.0f, 0.005f), 0.1f * 0.9f + 0.01f);
    EXPECT_GT(MaxAbs(*clip, 0.06f, 0.19f), 0.89f);
    EXPECT_LT(MaxAbs(*clip, 0.245f, 0.25f), 0.1f * 0.9f + 0.001f);

    // Level takes the time since the note began and how long it was held. At 0.15 s the decay is
    // half done, between 1 and 0.5, giving 0.75. At 1.1 s half of the 0.2 s release has passed, so
    // the 0.5 sustain is down to 0.25.
    Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(e.Level(0.05f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(e.Level(0.15f, 1.0f), 0.75f);
    EXPECT_FLOAT_EQ(e.Level(0.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(e.Level(1.1f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(e.Level(0.1f, 0.05f), 0.375f);  // released half-way up the attack: from 0.5
    EXPECT_EQ(e.Level(1.3f, 1.0f), 0.0f);
}

TEST(SynthTest, OscillatorsPlayTheirPitch) {
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
        EffectLayer l = Layer(w, 440, 0.5f);
        AudioClipPtr clip = Synth::Effect(One(l));
        // The window leaves out attack and release. It holds 176 cycles of 440 Hz, so 2% allows a
        // miscount of about three.
        EXPECT_NEAR(Frequency(*clip, 0.05f, 0.45f), 440.0f, 440.0f * 0.02f) << static_cast<int>(w);
        l.tone.lowPassHz = 800;  // filtering changes the colour, not the pitch
        EXPECT_NEAR(Frequency(*Synth::Effect(One(l)), 0.05f, 0.45f), 440.0f, 440.0f * 0.02f)
            << static_cast<int>(w);
    }
    EffectLayer narrow = Layer(Waveform::Square, 200, 0.5f);
    narrow.tone.duty = 0.25f;
    AudioClipPtr clip = Synth::Effect(One(narrow));
    size_t high = 0, n = 0;
    // 0.4 s is 80 whole periods of 200 Hz, so the share of positive samples equals the duty
    // wherever in a period the window begins.
    for (size_t i = Frame(0.05f); i < Frame(0.45f); ++i, ++n) high += clip->samples()[i] > 0;
    EXPECT_NEAR(static_cast<float>(high) / n, 0.25f, 0.01f);
}

TEST(SynthTest, PitchGlidesAndSlides) {
    EffectLayer glide = Layer(Waveform::Sine, 200, 1.0f);
    glide.endHz = 800;
    AudioClipPtr clip = Synth::Effect(One(glide));
    // Exponential: a quarter of the way in the pitch is 200 * 4^0.25 (~283 Hz), at the middle 400 Hz.
    EXPECT_NEAR(Frequency(*clip, 0.2f, 0.3f), 283.0f, 15.0f);
    EXPECT_NEAR(Frequency(*clip, 0.45f, 0.55f), 400.0f, 15.0f);
    EXPECT_NEAR(Frequency(*clip, 1.0f, 1.05f), 800.0f, 30.0f);  // the release keeps the end pitch

    EffectLayer kick = Layer(Waveform::Sine, 100, 0.5f);
    // The slide starts an octave up, near 200 Hz, and falls to the layer's own 100 Hz within 0.2
    // s. In a 50 ms window each crossing counts for 20 Hz, so passing 170 takes nine cycles, where
    // a plain 100 Hz tone has five at most.
    kick.tone.slideSemitones = 12;
    kick.tone.slideTime = 0.2f;
    clip = Synth::Effect(One(kick));
    EXPECT_GT(Frequency(*clip, 0.0f, 0.05f), 170.0f);
    EXPECT_NEAR(Frequency(*clip, 0.25f, 0.45f), 100.0f, 6.0f);
}

TEST(SynthTest, SameRecipeSameSamplesAndTheSeedDrivesNoise) {
    EffectLayer hiss = Layer(Waveform::Noise, 12000, 0.1f);
    EffectLayer snare = Layer(Waveform::Triangle, 180, 0.1f);
    snare.tone.noise = 0.6f;
    EffectRecipe r{"noise", {hiss, snare}, 0.9f, 42};
    // Rendering twice shows that the noise starts afresh from the recipe's seed, with nothing
    // carried over from an earlier call.
    EXPECT_EQ(Synth::Effect(r)->samples(), Synth::Effect(r)->samples());
    EffectRecipe other = r;
    other.seed = 43;
    EXPECT_NE(Synth::Effect(r)->samples(), Synth::Effect(other)->samples());
}

TEST(SynthTest, MusicLoopLengthPeakAndSeam) {
    Tone lead{.wave = Waveform::Square, .envelope = {0.005f, 0.05f, 0.6f, 0.2f}};
    // The last note is held past the loop's end: its tail must come round to the start.
    MusicRecipe r{"loop", 120, 8, {Track(lead, {Pattern::Steps(". . C5 . E5 . . . | . . . . . . A5 - -")})}};
    AudioClipPtr clip = Synth::Music(r);
    // 8 beats at 120 bpm are 4 s; the tail of the last note does not lengthen the clip.
    EXPECT_NEAR(clip->length(), 4.0f, 1.0f / kRate);
    EXPECT_NEAR(clip->Peak(), 0.9f, 1e-5f);
    // A5 starts at 3.5 s and is held for three steps of 0.25 s, to 4.25 s, plus its release. The
    // part past 4 s wraps round to the start, and as C5 enters only at 0.5 s, nothing else can be
    // heard in this window.
    EXPECT_GT(MaxAbs(*clip, 0.0f, 0.2f), 0.3f);
    // Between E5's release (1.45 s) and A5 (3.5 s) nothing sounds.
    EXPECT_LT(MaxAbs(*clip, 1.5f, 3.4f), 1e-6f);
    EXPECT_EQ(clip->samples(), Synth::Music(r)->samples());
}

TEST(SynthTest, RepeatingTracksRenderLikeTheirWrittenOutForm) {
    // A loop whose tracks repeat is rendered once per period and tiled; writing the repeats out by hand
    // must sound the same, tails across the repeats and the loop's end included.
    Tone lead{.wave = Waveform::Saw, .envelope = {0.01f, 0.05f, 0.7f, 0.3f}, .lowPassHz = 3000};
    Tone bass{.wave = Waveform::Triangle, .envelope = {0.01f, 0.0f, 1.0f, 0.2f}};
    const std::string phrase = "A4 C5 E5 - ";
    std::string written;
    // Four steps of half a beat make a 2-beat phrase, so eight copies fill the 16 beats.
    for (int i = 0; i < 8; ++i) written += phrase;
    MusicRecipe repeating{"r",
                          240,
                          16,
                          {Track(lead, {Pattern::Steps(phrase)}),
                           Track(bass, {Pattern::Steps("A2 - - -", 1.0f)}, {{0, 0}, {0, -4}})}};
    // F2 lies four semitones below A2, which is the -4 slot written out. The lead now spans the
    // whole loop, so the tracks together have no shorter period left to tile.
    MusicRecipe writtenOut{
        "w",
        240,
        16,
        {Track(lead, {Pattern::Steps(written)}), Track(bass, {Pattern::Steps("A2 - - - F2 - - -", 1.0f)})}};
    AudioClipPtr a = Synth::Music(repeating), b = Synth::Music(writtenOut);
    // Must stop the test on a mismatch, because the loop below reads b with a's frame count.
    ASSERT_EQ(a->frames(), b->frames());
    float worst = 0;
    for (size_t i = 0; i < a->frames(); ++i)
        worst = std::max(worst, std::fabs(a->samples()[i] - b->samples()[i]));
    EXPECT_LT(worst, 1e-5f);
}

TEST(SynthTest, OrderPlaysPatternsInTurnWithTranspose) {
    Tone sine{.wave = Waveform::Sine, .envelope = {0.005f, 0.0f, 1.0f, 0.01f}};
    Pattern a4 = Pattern::Steps("A4", 1.0f);
    Pattern rest = Pattern::Steps(".", 1.0f);
    // 60 bpm: a beat is a second. Order (A4, A4 + 12, rest) repeats to fill the 4 beats.
    MusicRecipe r{"order", 60, 4, {Track(sine, {a4, rest}, {{0, 0}, {0, 12}, {1, 0}})}};
    AudioClipPtr clip = Synth::Music(r);
    EXPECT_NEAR(Frequency(*clip, 0.1f, 0.9f), 440.0f, 5.0f);
    EXPECT_NEAR(Frequency(*clip, 1.1f, 1.9f), 880.0f, 8.0f);
    // Starts 50 ms into the rest, when the 10 ms release of the note before is long over.
    EXPECT_LT(MaxAbs(*clip, 2.05f, 2.95f), 1e-4f);
    EXPECT_NEAR(Frequency(*clip, 3.1f, 3.9f), 440.0f, 5.0f);
}

TEST(SynthTest, StepPatterns) {
    // "-" lengthens the note before it, "." is a rest and "+" joins a chord. "x" and "X" are a
    // soft and a full hit on the note given as the last argument, here 36.
    Pattern p = Pattern::Steps("A4 - . c5 | A3+C4+E4 - x X", 0.5f, 36);
    EXPECT_FLOAT_EQ(p.beats, 4.0f);  // eight steps; "|" takes no time
    // A chord becomes one entry per note, all on the same beat. c5 is the fourth half-beat step,
    // so it starts at beat 1.5.
    struct Want {
        float beat, beats;
        int note;
        float velocity;
    } want[] = {{0, 1, 69, 1}, {1.5f, 0.5f, 72, 1}, {2, 1, 57, 1},      {2, 1, 60, 1},
                {2, 1, 64, 1}, {3, 0.5f, 36, 0.6f}, {3.5f, 0.5f, 36, 1}};
    ASSERT_EQ(p.notes.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_FLOAT_EQ(p.notes[i].beat, want[i].beat) << i;
        EXPECT_FLOAT_EQ(p.notes[i].beats, want[i].beats) << i;
        EXPECT_EQ(p.notes[i].note, want[i].note) << i;
        EXPECT_FLOAT_EQ(p.notes[i].velocity, want[i].velocity) << i;
    }

    // In turn: nothing to lengthen, lengthening a rest, an unknown letter, no octave, a chord with
    // a note missing, a note out of range, and no steps at all.
    for (const char* bad : {"- A4", "A4 . -", "H4", "A", "A4+", "Cb99", ""}) {
        try {
            Pattern::Steps(bad);
            // Reached only when nothing was thrown. It does not end the test, so the remaining
            // strings are still tried.
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("pattern"), std::string::npos) << e.what();
        }
    }
}

TEST(SynthTest, NotesAndTheMinorScale) {
    struct {
        const char* name;
        int note;
    } names[] = {{"A4", 69}, {"c#5", 73}, {"Bb3", 58}, {"b3", 59}, {"C-1", 0}, {"G9", 127}, {"E2", 40}};
    // Covers both ends of the range, 0 and 127, and the two meanings of b: "b3" is the note B,
    // while in "Bb3" the second letter is a flat.
    for (auto& n : names) EXPECT_EQ(Synth::ParseNote(n.name), n.note) << n.name;
    // One semitone above G9 would be 128, just past the top.
    EXPECT_THROW(Synth::ParseNote("G#9"), std::invalid_argument);

    const int aMinor[] = {57, 59, 60, 62, 64, 65, 67, 69};
    for (int d = 0; d < 8; ++d) EXPECT_EQ(Synth::MinorNote(d), aMinor[d]) << d;
    // Degrees below zero must round down to the lower octave, not towards zero. -8 is two octaves
    // down plus degree 6: 57 - 24 + 10 = 43.
    EXPECT_EQ(Synth::MinorNote(-1), 55);
    EXPECT_EQ(Synth::MinorNote(-7), 45);
    EXPECT_EQ(Synth::MinorNote(-8), 43);
    EXPECT_FLOAT_EQ(Synth::NoteHz(69), 440.0f);
    EXPECT_FLOAT_EQ(Synth::NoteHz(57), 220.0f);
}

TEST(SynthTest, BadRecipesSayWhatIsWrong) {
    Tone sine{.wave = Waveform::Sine};
    EffectLayer negative = Layer(Waveform::Sine, 440, -0.1f);
    EffectLayer zeroHz = Layer(Waveform::Sine, 0, 0.1f);
    EffectLayer badDuty = Layer(Waveform::Square, 440, 0.1f);
    badDuty.tone.duty = 1.0f;
    // Each recipe breaks one rule: no layers, a negative duration, a pitch of 0, a duty of 1, a
    // peak above 1. Those built by One are all named "test", so that is the quoted name their
    // messages must hold.
    for (const EffectRecipe& r : {EffectRecipe{"empty", {}}, One(negative), One(zeroHz), One(badDuty),
                                  One(Layer(Waveform::Sine, 440, 0.1f), 1.5f)}) {
        try {
            Synth::Effect(r);
            ADD_FAILURE() << "accepted " << r.name;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("'" + r.name + "'"), std::string::npos) << e.what();
        }
    }
    // Built outside the try block, so an exception in the loop below can come only from Music. The
    // bad slot asks for pattern 3 of a track that has just pattern 0.
    const Pattern p = Pattern::Steps("A4");
    for (const MusicRecipe& r :
         {MusicRecipe{"no tracks", 120, 8, {}}, MusicRecipe{"zero bpm", 0, 8, {Track(sine, {p})}},
          MusicRecipe{"an hour", 60, 3600, {Track(sine, {p})}},
          MusicRecipe{"bad slot", 120, 8, {Track(sine, {p}, {{0, 0}, {3, 0}})}}}) {
        try {
            Synth::Music(r);
            ADD_FAILURE() << "accepted " << r.name;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("'" + r.name + "'"), std::string::npos) << e.what();
        }
    }
}
