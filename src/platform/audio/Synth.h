#pragma once
// Sound made by code: every clip of the game is rendered from a recipe at start-up, so nothing is shipped
// as an audio file. Building blocks: oscillators (sine, square with duty, triangle, saw, noise), an ADSR
// envelope, pitch glides, vibrato, one-pole low- and high-pass filters, voices mixed together, and a small
// step sequencer for music loops. Clips come out mono at 44100 Hz, peak-normalised so nothing clips.
//
// An effect is a set of layers, each one voice with a delay, a held time and a glide:
//
//   EffectRecipe shot{.name = "Shot", .layers = {
//       {.tone = {.wave = Waveform::Square, .duty = 0.25f, .envelope = {0.002f, 0.04f, 0.3f, 0.05f}},
//        .startHz = 880, .endHz = 220, .duration = 0.08f},
//       {.tone = {.wave = Waveform::Noise, .envelope = {0.001f, 0.03f, 0.0f, 0.02f}, .gain = 0.4f},
//        .startHz = 8000, .endHz = 2000, .duration = 0.05f}}};
//   AudioClipPtr clip = Synth::Effect(shot);
//
// Music is a set of tracks; each track has a tone, patterns and an order in which the patterns play
// (with a transpose per slot). The order repeats until the loop length is filled. Patterns are easiest
// written as steps (see Pattern::Steps). A note's tail that runs past the loop's end wraps to its start,
// so the loop repeats without a seam.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

struct SynthPlan;

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// Linear attack to 1, decay to the sustain level, held while the note is down, then released to 0.
// Attack and release are never shorter than 1 ms and 2 ms, so notes start and end without a click.
struct Envelope {
    float attack = 0.005f;  // seconds
    float decay = 0.05f;    // seconds
    float sustain = 0.7f;   // level 0..1 while held
    float release = 0.08f;  // seconds after the note ends
    // Level t seconds after the note began, for a note held `hold` seconds (releases from wherever it is).
    float Level(float t, float hold) const;
    float Tail() const;  // release time actually used
};

// How one voice sounds.
struct Tone {
    Waveform wave = Waveform::Square;
    float duty = 0.5f;   // square: fraction of the cycle spent high
    float noise = 0.0f;  // blend of white noise over the oscillator, 0..1 (snares, breath)
    Envelope envelope{};
    float gain = 1.0f;
    float lowPassHz = 0.0f;       // one-pole, 0 = off
    float highPassHz = 0.0f;      // one-pole, 0 = off
    float slideSemitones = 0.0f;  // start this far above (or below, negative) the pitch and glide onto it
    float slideTime = 0.0f;       // seconds the glide takes (0: no glide)
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;  // depth of the vibrato
};
// Waveform::Noise is sample-and-hold noise that changes value `pitch` times a second: high notes hiss,
// low notes rumble, as on old sound chips.

// One voice of an effect. The pitch glides exponentially from startHz to endHz while the voice is held.
struct EffectLayer {
    Tone tone{};
    float startHz = 440.0f;
    float endHz = 440.0f;
    float delay = 0.0f;     // seconds after the effect starts
    float duration = 0.1f;  // seconds held; the release follows
};

struct EffectRecipe {
    std::string name{};
    std::vector<EffectLayer> layers{};
    float peak = 0.9f;  // loudest sample after normalising, 0..1 (quieter effects ask for less)
    uint32_t seed = 1;  // the noise; the same recipe always renders the same samples
};

// Notes are MIDI numbers: 69 = A4 = 440 Hz, 57 = A3.
struct NoteEvent {
    float beat = 0.0f;   // start, in beats from the pattern's start
    float beats = 1.0f;  // held length in beats
    int note = 69;
    float velocity = 1.0f;
};

struct Pattern {
    float beats = 4.0f;  // length in beats
    std::vector<NoteEvent> notes{};

    // Builds a pattern from space-separated steps, each `stepBeats` long:
    //   A4, C#5, Bb3   a note (also lower case: a4)
    //   A3+C4+E4       notes sounding together
    //   -              hold the previous step's notes one step longer
    //   .              rest
    //   x / X          a hit on `hitNote`, soft / accented (drum tracks)
    //   |              ignored, for readability between bars
    // Throws std::invalid_argument naming the bad step.
    static Pattern Steps(std::string_view steps, float stepBeats = 0.5f, int hitNote = 45);
};

struct PatternSlot {
    int pattern = 0;    // index into the track's patterns
    int transpose = 0;  // semitones
};

struct MusicTrack {
    std::string name{};  // "lead", "bass", "kick", ... (for error messages)
    Tone tone{};
    std::vector<Pattern> patterns{};
    std::vector<PatternSlot> order{};  // played in turn, repeated to fill the loop; empty: patterns in turn
};

struct MusicRecipe {
    std::string name{};
    float bpm = 120.0f;
    float beats = 64.0f;  // loop length in beats
    std::vector<MusicTrack> tracks{};
    float peak = 0.9f;
    uint32_t seed = 1;

    float length() const { return bpm > 0.0f ? beats * 60.0f / bpm : 0.0f; }  // seconds
};

namespace detail {
// xorshift32 in -1..1: the synth's noise.
struct SynthNoise {
    uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) * (2.0f / 4294967296.0f) - 1.0f;
    }
};
}  // namespace detail

// One voice rendered a piece at a time: the frames come out exactly as Synth::RenderVoice makes them,
// in order, however the calls split them. Long music is made this way as it plays.
class VoiceRender {
public:
    VoiceRender(const Tone& tone, float startHz, float endHz, float hold, float velocity, uint32_t seed);

    size_t frames() const { return frames_; }  // the whole voice, release included
    size_t done() const { return done_; }
    // Adds the next frames, at most `count` (fewer when the voice ends), into out[0 ..).
    void Add(float* out, size_t count);
    // Moves on `count` frames without writing them anywhere.
    void Skip(size_t count);

private:
    struct Piece {
        size_t end;   // frame where the piece ends
        float level;  // envelope level at its first frame
        float slope;  // level change per frame
    };
    void Run(float* out, size_t base, size_t end, float slope);

    Tone tone_;
    size_t frames_ = 0, holdFrames_ = 0, done_ = 0, slideFrames_ = 0;
    float amp_ = 1.0f, vibratoInc_ = 0.0f, vibratoDepth_ = 0.0f, lpA_ = 1.0f, hpA_ = 0.0f;
    double glideStep_ = 1.0, slideStep_ = 1.0;
    bool vibrato_ = false;
    Piece pieces_[4]{};
    int pieceCount_ = 0, piece_ = 0;
    // Running state.
    double phase_ = 0.0, freq_ = 0.0, slide_ = 1.0;
    float lp_ = 0.0f, hpLow_ = 0.0f, held_ = 0.0f, vibratoPhase_ = 0.0f, level_ = 0.0f;
    detail::SynthNoise rng_;
};

class Synth {
public:
    // Longest clip a recipe may ask for; a guard against a typo allocating gigabytes.
    static constexpr float kMaxSeconds = 600.0f;

    // Both throw std::invalid_argument naming the recipe and the bad field.
    static AudioClipPtr Effect(const EffectRecipe& recipe);
    static AudioClipPtr Music(const MusicRecipe& recipe);
    // The same sound as a streamed clip: made as it is read, never held whole (see SynthStream.h).
    // Only the recipe is laid out here; the one pass that finds the level runs when it is first needed.
    static AudioClipPtr EffectStream(const EffectRecipe& recipe);
    static AudioClipPtr MusicStream(const MusicRecipe& recipe);
    // Every voice of the recipe with its place in time, nothing rendered.
    static std::shared_ptr<const SynthPlan> PlanEffect(const EffectRecipe& recipe);
    static std::shared_ptr<const SynthPlan> PlanMusic(const MusicRecipe& recipe);

    static float NoteHz(float note);
    // "A4", "c#5", "Bb3" -> MIDI number; throws std::invalid_argument.
    static int ParseNote(std::string_view name);
    // Degree of the natural minor scale on `root` (A3 by default, so the key is A minor); degrees past 6 or
    // below 0 move by octaves: MinorNote(7) is A4, MinorNote(-1) is G3.
    static int MinorNote(int degree, int root = 57);

    // Adds one voice into out[0 .. VoiceFrames(tone, hold)), gliding from startHz to endHz over `hold`.
    static void RenderVoice(const Tone& tone, float startHz, float endHz, float hold, float velocity,
                            uint32_t seed, float* out);
    static size_t VoiceFrames(const Tone& tone, float hold);
    // Scales so the loudest sample is exactly `peak` (silence stays silence).
    static void Normalise(std::vector<float>& samples, float peak);
};

}  // namespace engine
