// The music loops of GameSounds. Every piece is written the same way: a chord progression in A minor
// (roots as scale degrees, so each chord comes out with the quality the key gives it), a bass line and
// an accompaniment generated from the chords, a hand-written lead, and drums with a fill every fourth bar.
#include <fmt/format.h>

#include <map>
#include <stdexcept>
#include <string>

#include "services/GameSounds.h"

using engine::Envelope;
using engine::MusicRecipe;
using engine::MusicTrack;
using engine::NoteEvent;
using engine::Pattern;
using engine::PatternSlot;
using engine::Synth;
using engine::Tone;
using engine::Waveform;

namespace {

// Every pattern is this long: Bar() refuses a written bar of another length, so tracks stay
// aligned however their orders repeat.
constexpr float kBar = 4.0f;  // beats: everything is in 4/4

// How BassBar() fills a bar. The switch there has no default, so a new style without its own case
// would give silent bars.
enum class Bass { Held, Walk, Pulse8, Octave8, Gallop16 };
enum class Accomp { None, Pad, Arp8, Arp16, Broken };

// Everything Compose() needs for one loop. It is filled with designated initializers, so fields
// must be given in this order. kick, snare and hat must not be null, as Compose() reads their
// first character.
struct Piece {
    const char* name;
    float bpm;
    // Length of the whole loop. A multiple of four and of the number of chords makes the drum fill
    // and the last chord land on the final bar; the pieces here use 16, 24 or 32.
    int bars;
    std::vector<int> chords;  // chord root per bar as a degree of A minor (0 = Am, 5 = F ...); cycles
    Bass bass;
    Tone bassTone;
    Accomp accomp;
    Tone accompTone;
    int accompRoot;  // MIDI note of degree 0 for the accompaniment (57 = A3)
    Tone leadTone;
    float leadStep;                     // beats per step of the lead bars
    std::vector<const char*> leadBars;  // one bar each
    // In each piece that fills it, its length equals bars, so the lead comes round together with
    // the chords.
    std::vector<int> leadOrder;         // bar per loop bar, -1 = rest; empty: the bars in turn
    const char* kick;                   // one bar of sixteenth steps each, "" = no such drum
    const char* snare;
    const char* hat;
    const char* kickFill;  // the fourth bar of every four ("" = same as the plain bar)
    const char* snareFill;
    float kickGain = 0.9f, snareGain = 0.5f, hatGain = 0.2f;
};

// Chord tones above a root degree: the triad, then the octave and the third above it.
constexpr int kChordSteps[] = {0, 2, 4, 7, 9};

// Steps are added along the scale, not in semitones, and that gives each chord its quality. With
// root 57, degree 0 gives 57, 60, 64 (A minor) and degree 5 gives 65, 69, 72 (F major). tone
// indexes kChordSteps, so it must be 0 to 4.
int ChordNote(int degree, int tone, int root) {
    return Synth::MinorNote(degree + kChordSteps[tone], root);
}

int BassRoot(int degree) {
    // A2 for A; the upper degrees drop an octave so the bass stays low.
    const int n = Synth::MinorNote(degree, 45);
    // Em, F and G would be 52, 53 and 55; lowered they are 40, 41 and 43. Am, C and Dm stay at 45,
    // 48 and 50, so the roots used lie between 40 and 50.
    return degree % 7 >= 4 ? n - 12 : n;
}

Pattern BassBar(Bass style, int degree) {
    const int r = BassRoot(degree);
    // The fifth is taken as a distance in the scale and added to r, because r may already be an
    // octave below MinorNote(degree). For F: 60 - 53 = 7, so 41 + 7 = 48. Only Walk uses it.
    const int fifth = r + (Synth::MinorNote(degree + 4, 45) - Synth::MinorNote(degree, 45));
    Pattern p{kBar, {}};
    switch (style) {
        // Stops 0.2 beats before the bar ends, so a root repeated in the next bar is struck again
        // instead of running on.
        case Bass::Held:
            p.notes.push_back({0, 3.8f, r, 1.0f});
            break;
        case Bass::Walk: {
            // Root, fifth, octave, fifth, one per beat; for Am that is 45, 52, 57, 52. The louder
            // first beat marks the bar.
            const int walk[] = {r, fifth, r + 12, fifth};
            for (int i = 0; i < 4; ++i) p.notes.push_back({float(i), 0.8f, walk[i], i == 0 ? 1.0f : 0.8f});
            break;
        }
        case Bass::Pulse8:
            for (int i = 0; i < 8; ++i) p.notes.push_back({i * 0.5f, 0.4f, r, i % 2 ? 0.75f : 1.0f});
            break;
        case Bass::Octave8:
            for (int i = 0; i < 8; ++i) p.notes.push_back({i * 0.5f, 0.4f, i % 2 ? r + 12 : r, 1.0f});
            break;
        // All sixteen sixteenths are struck; the louder first of each four keeps the beat audible.
        case Bass::Gallop16:
            for (int i = 0; i < 16; ++i) p.notes.push_back({i * 0.25f, 0.2f, r, i % 4 == 0 ? 1.0f : 0.7f});
            break;
    }
    return p;
}

// Unlike the bass, chords are not folded down an octave, so the register climbs with the degree:
// at root 57 the Am chord starts on 57 and the G chord on 67.
Pattern AccompBar(Accomp style, int degree, int root) {
    Pattern p{kBar, {}};
    switch (style) {
        case Accomp::None:
            break;
        case Accomp::Pad:
            for (int t = 0; t < 3; ++t) p.notes.push_back({0, 3.9f, ChordNote(degree, t, root), 1.0f});
            break;
        case Accomp::Arp8: {
            // Climbs through all five chord tones and back, stopping short of the root because the
            // next bar starts on its own. For Am: 57, 60, 64, 69, 72, 69, 64, 60.
            const int order[] = {0, 1, 2, 3, 4, 3, 2, 1};
            for (int i = 0; i < 8; ++i)
                p.notes.push_back({i * 0.5f, 0.45f, ChordNote(degree, order[i], root), 1.0f});
            break;
        }
        case Accomp::Arp16:
            for (int i = 0; i < 16; ++i)
                p.notes.push_back(
                    {i * 0.25f, 0.2f, ChordNote(degree, i % 4, root), i % 4 == 0 ? 1.0f : 0.7f});
            break;
        case Accomp::Broken: {
            // Root, fifth, third, octave, one per beat: 57, 64, 60, 69 for Am at root 57.
            const int order[] = {0, 2, 1, 3};
            for (int i = 0; i < 4; ++i)
                p.notes.push_back({float(i), 0.9f, ChordNote(degree, order[i], root), 1.0f});
            break;
        }
    }
    return p;
}

Pattern Bar(const char* steps, float stepBeats, int hitNote, const char* piece, const char* what) {
    Pattern p = Pattern::Steps(steps, stepBeats, hitNote);
    // A bar one step short would pull the rest of its track ahead of the others. The exact
    // comparison works because 0.25 and 0.5 are exact in binary floating point: 16 x 0.25 and 8 x
    // 0.5 are both exactly 4.
    if (p.beats != kBar)
        throw std::invalid_argument(
            fmt::format("music '{}': {} bar '{}' is {} beats, not {}", piece, what, steps, p.beats, kBar));
    return p;
}

// A track that plays one pattern per chord of the progression.
MusicTrack ChordTrack(const char* name, const Piece& piece, const Tone& tone,
                      const std::function<Pattern(int degree)>& bar) {
    MusicTrack t{name, tone, {}, {}};
    std::map<int, int> patternOf;
    for (int degree : piece.chords) {
        // The size is read before the new bar is added, so it is that bar's future index; a degree
        // seen before keeps its entry. Am Am F F C C G G gives four patterns and the order 0 0 1 1
        // 2 2 3 3.
        auto [it, added] = patternOf.try_emplace(degree, static_cast<int>(t.patterns.size()));
        if (added) t.patterns.push_back(bar(degree));
        t.order.push_back({it->second, 0});
    }
    return t;
}

// Drums: the plain bar three times, then the fill.
MusicTrack DrumTrack(const char* name, const Piece& piece, const Tone& tone, int hitNote, const char* plain,
                     const char* fill) {
    MusicTrack t{name, tone, {Bar(plain, 0.25f, hitNote, piece.name, name)}, {}};
    // The null test must come first. Skipping an empty fill also keeps it away from Bar(), which
    // would reject it for its length; the order then stays empty and the plain bar repeats.
    if (fill && *fill) {
        t.patterns.push_back(Bar(fill, 0.25f, hitNote, piece.name, name));
        // Bars 4, 8, 12 and so on get the fill, so in a loop of whole four-bar groups the last bar
        // leads back to the start.
        t.order = {{0, 0}, {0, 0}, {0, 0}, {1, 0}};
    }
    return t;
}

// Adds the tracks in the order bass, accompaniment, lead, kick, snare, hat. Throws
// std::invalid_argument for a bar of the wrong length or a lead order naming a bar that does not
// exist.
MusicRecipe Compose(const Piece& p, uint32_t seed) {
    MusicRecipe r;
    r.name = p.name;
    r.bpm = p.bpm;
    // Length in beats, the unit of the patterns: MainMenu has 16 x 4 = 64, about 46 s at 84 bpm.
    // Tracks with shorter orders cycle until then.
    r.beats = p.bars * kBar;
    r.peak = GameSounds::kMusicPeak;
    r.seed = seed;

    r.tracks.push_back(ChordTrack("bass", p, p.bassTone, [&](int d) { return BassBar(p.bass, d); }));
    if (p.accomp != Accomp::None)
        r.tracks.push_back(ChordTrack("accompaniment", p, p.accompTone,
                                      [&](int d) { return AccompBar(p.accomp, d, p.accompRoot); }));

    MusicTrack lead{"lead", p.leadTone, {}, {}};
    for (const char* bar : p.leadBars) lead.patterns.push_back(Bar(bar, p.leadStep, 69, p.name, "lead"));
    if (!p.leadOrder.empty()) {
        // Taken before the silent bar is appended, so it is both the number of written bars and
        // the index of the silence: 8 for a piece with eight bars.
        const int rest = static_cast<int>(lead.patterns.size());
        lead.patterns.push_back(Pattern{kBar, {}});
        for (int bar : p.leadOrder) {
            // An index equal to rest would quietly play the silence, so it is refused along with
            // larger ones. Any negative number counts as a rest, not just -1.
            if (bar >= rest)
                throw std::invalid_argument(
                    fmt::format("music '{}': lead order names bar {}, but there are {}", p.name, bar, rest));
            lead.order.push_back({bar < 0 ? rest : bar, 0});
        }
    }
    r.tracks.push_back(std::move(lead));

    // The drum tones are built per piece because their gains come from it.
    const Tone kickTone{.wave = Waveform::Sine,
                        .envelope = {0.001f, 0.12f, 0.0f, 0.05f},
                        .gain = p.kickGain,
                        .slideSemitones = 24,
                        .slideTime = 0.05f};
    const Tone snareTone{.wave = Waveform::Triangle,
                         .noise = 0.7f,
                         .envelope = {0.001f, 0.1f, 0.0f, 0.05f},
                         .gain = p.snareGain,
                         .highPassHz = 400};
    const Tone hatTone{.wave = Waveform::Noise,
                       .envelope = {0.001f, 0.03f, 0.0f, 0.02f},
                       .gain = p.hatGain,
                       .highPassHz = 6000};
    // An empty string has to be skipped here, since Bar() would throw on it. The note numbers are
    // fixed for all pieces; the kick's 33 is A1, the tonic of the key.
    if (*p.kick) r.tracks.push_back(DrumTrack("kick", p, kickTone, 33, p.kick, p.kickFill));
    if (*p.snare) r.tracks.push_back(DrumTrack("snare", p, snareTone, 50, p.snare, p.snareFill));
    if (*p.hat) r.tracks.push_back(DrumTrack("hat", p, hatTone, 127, p.hat, ""));
    return r;
}

Tone Lead(Waveform w, float duty, Envelope env, float gain, float lowPass, float vibratoHz = 0,
          float vibratoSemitones = 0) {
    return {.wave = w,
            .duty = duty,
            .envelope = env,
            .gain = gain,
            .lowPassHz = lowPass,
            .vibratoHz = vibratoHz,
            .vibratoSemitones = vibratoSemitones};
}

// Degrees of the chords used below.
constexpr int Am = 0, Dm = 3, Em = 4, F = 5, C = 2, G = 6;

// Joins runs of bar numbers into one lead order: Bars({kAll8, kRest4, {4, 5, 6, 7}}) gives 0 to 7,
// four times -1, then 4 to 7, 16 entries.
std::vector<int> Bars(std::initializer_list<std::initializer_list<int>> runs) {
    std::vector<int> out;
    for (auto run : runs) out.insert(out.end(), run);
    return out;
}
// Names bars 0 to 7, so a piece using it needs at least eight lead bars or Compose() throws.
const std::initializer_list<int> kAll8 = {0, 1, 2, 3, 4, 5, 6, 7};
const std::initializer_list<int> kRest4 = {-1, -1, -1, -1};

const Tone kSoftBass{.wave = Waveform::Triangle, .envelope = {0.01f, 0.2f, 0.8f, 0.1f}, .gain = 0.7f};
const Tone kPluckBass{.wave = Waveform::Triangle, .envelope = {0.005f, 0.1f, 0.7f, 0.05f}, .gain = 0.75f};

}  // namespace

// The eight chord entries cover half the loop. After the rest, lead bars 4 to 7 fall on loop bars
// 12 to 15, counted from 0, over C C G G again, the chords they had the first time. The empty kick
// and snare strings leave out both tracks.
MusicRecipe GameSounds::MainMenuMusic() {
    // Calm: slow, no drums but a soft tick, a gentle arpeggio under a singing lead.
    return Compose(
        {.name = "MainMenu",
         .bpm = 84,
         .bars = 16,
         .chords = {Am, Am, F, F, C, C, G, G},
         .bass = Bass::Held,
         .bassTone = kSoftBass,
         .accomp = Accomp::Arp8,
         .accompTone = {.wave = Waveform::Triangle, .envelope = {0.01f, 0.2f, 0.5f, 0.2f}, .gain = 0.3f},
         .accompRoot = 57,
         .leadTone = Lead(Waveform::Square, 0.5f, {0.04f, 0.2f, 0.6f, 0.3f}, 0.35f, 1800, 5, 0.12f),
         .leadStep = 0.5f,
         .leadBars = {"E5 - - - D5 C5 D5 E5", "C5 - A4 - - - . .", "F5 - - - E5 D5 C5 -", "A4 - - - - - . .",
                      "G5 - - - E5 - C5 -", "E5 - D5 - C5 - . .", "D5 - - - B4 - G4 -", "B4 - - - D5 - - ."},
         .leadOrder = Bars({kAll8, kRest4, {4, 5, 6, 7}}),
         .kick = "",
         .snare = "",
         .hat = "x . . . x . . . x . . . x . . .",
         .kickFill = "",
         .snareFill = "",
         .hatGain = 0.08f},
        101);
}

// With no lead order the eight lead bars run in turn, twice in 16 bars, each time over the same
// eight chords. Snare steps 4 and 12, counted from 0, are beats 2 and 4; the fill adds the last
// two sixteenths.
MusicRecipe GameSounds::LevelSelectMusic() {
    return Compose({.name = "LevelSelect",
                    .bpm = 96,
                    .bars = 16,
                    .chords = {Am, Dm, Em, Am, F, G, Em, Am},
                    .bass = Bass::Walk,
                    .bassTone = kPluckBass,
                    .accomp = Accomp::Arp16,
                    .accompTone = Lead(Waveform::Square, 0.125f, {0.002f, 0.08f, 0.3f, 0.05f}, 0.18f, 3000),
                    .accompRoot = 57,
                    .leadTone = Lead(Waveform::Square, 0.25f, {0.005f, 0.1f, 0.5f, 0.1f}, 0.4f, 4000),
                    .leadStep = 0.5f,
                    .leadBars = {"A4 . C5 . E5 - D5 C5", "D5 - F5 - E5 D5 C5 -", "B4 - E5 - G5 - E5 -",
                                 "A4 - - - . . E4 .", "F4 A4 C5 - F5 - E5 -", "D5 - B4 - G4 - B4 D5",
                                 "E5 - - G5 - - E5 -", "A5 - - - . . . ."},
                    .leadOrder = {},
                    .kick = "X . . . . . . . x . . . . . . .",
                    .snare = ". . . . x . . . . . . . x . . .",
                    .hat = "x . x . x . x . x . x . x . x .",
                    .kickFill = "",
                    .snareFill = ". . . . x . . . . . . . x . x x",
                    .kickGain = 0.7f,
                    .snareGain = 0.35f,
                    .hatGain = 0.12f},
                   102);
}

// Composes the recipe anew on each call. A new theme needs a case here and a larger
// kIngameMusicCount, or the set will not hold it.
MusicRecipe GameSounds::IngameMusic(int id) {
    const Tone drive = Lead(Waveform::Square, 0.25f, {0.005f, 0.1f, 0.55f, 0.1f}, 0.42f, 4500, 5, 0.1f);
    switch (id) {
        // The lead rests for the first four and the last four bars, so the repeat passes through
        // eight bars of backing alone. Lead runs begin on multiples of four bars, where the Am F C
        // G round starts.
        case 0:  // forest dusk: adventurous, steady
            return Compose(
                {.name = "Wave1",
                 .bpm = 112,
                 .bars = 24,
                 .chords = {Am, F, C, G},
                 .bass = Bass::Octave8,
                 .bassTone = Lead(Waveform::Square, 0.5f, {0.005f, 0.08f, 0.6f, 0.05f}, 0.55f, 900),
                 .accomp = Accomp::Pad,
                 .accompTone = Lead(Waveform::Saw, 0.5f, {0.15f, 0.3f, 0.6f, 0.3f}, 0.2f, 1400),
                 .accompRoot = 57,
                 .leadTone = drive,
                 .leadStep = 0.5f,
                 .leadBars = {"A4 - C5 - E5 - A5 -", "G5 - F5 - E5 - C5 -", "E5 - - - G5 - E5 C5",
                              "D5 - - - B4 - - -", "C5 - B4 - A4 - E5 -", "F5 - A5 - G5 - F5 -",
                              "E5 - C5 - G4 - C5 -", "B4 - - - - - . ."},
                 .leadOrder = Bars({kRest4, kAll8, kAll8, kRest4}),
                 .kick = "X . . . . . . . X . . . . . . .",
                 .snare = ". . . . X . . . . . . . X . . .",
                 .hat = "x . x . x . x . x . x . x . x .",
                 .kickFill = "X . . . . . . . X . . . X . X .",
                 .snareFill = ". . . . X . . . . . x . X x X X"},
                201);
        // The lead step of 0.25 calls for sixteen steps in each lead bar. The closing eight bars
        // run straight into the opening ones, so the lead has a single rest, loop bars 8 to 11.
        case 1:  // desert: a winding saw lead over a pulsing bass
            return Compose(
                {.name = "Wave2",
                 .bpm = 118,
                 .bars = 24,
                 .chords = {Am, G, F, Em},
                 .bass = Bass::Pulse8,
                 .bassTone = Lead(Waveform::Saw, 0.5f, {0.005f, 0.08f, 0.6f, 0.05f}, 0.55f, 700),
                 .accomp = Accomp::Broken,
                 .accompTone = Lead(Waveform::Square, 0.5f, {0.005f, 0.2f, 0.3f, 0.15f}, 0.18f, 2000),
                 .accompRoot = 57,
                 .leadTone = Lead(Waveform::Saw, 0.5f, {0.01f, 0.1f, 0.6f, 0.12f}, 0.38f, 2600, 6, 0.2f),
                 .leadStep = 0.25f,
                 .leadBars = {"A4 - - - B4 C5 B4 A4 E5 - - - - - . .",
                              "D5 - - - C5 D5 C5 B4 G4 - - - - - . .",
                              "C5 - - - D5 E5 D5 C5 A4 - - - F4 - A4 -", "B4 - - - - - - - E4 - - - . . . .",
                              "E5 - D5 - E5 - F5 E5 D5 - C5 - B4 - A4 -",
                              "B4 - - - G4 - - - D5 - - - B4 - - -",
                              "A4 - C5 - F5 - E5 - D5 - C5 - A4 - F4 -", "E4 - - - - - - - . . . . . . . ."},
                 .leadOrder = Bars({kAll8, kRest4, {4, 5, 6, 7}, kAll8}),
                 .kick = "X . . x . . X . . . X . . . . .",
                 .snare = ". . . . X . . . . . . . X . . x",
                 .hat = ". . x . . . x . . . x . . . x .",
                 .kickFill = "",
                 .snareFill = ". . . . X . . . . . X . X . X X"},
                202);
        // The accompaniment root of 69 lifts the arpeggio an octave: Am is 69, 72, 76, 81. In
        // plain bars the snare hits just once, on beat 3, which makes the drums feel half as fast
        // as in the other themes.
        case 2:  // ice caves: sparse and glassy, bells high up
            return Compose(
                {.name = "Wave3",
                 .bpm = 108,
                 .bars = 24,
                 .chords = {Am, Em, F, C},
                 .bass = Bass::Held,
                 .bassTone = kSoftBass,
                 .accomp = Accomp::Arp16,
                 .accompTone = {.wave = Waveform::Sine,
                                .envelope = {0.002f, 0.15f, 0.2f, 0.15f},
                                .gain = 0.22f},
                 .accompRoot = 69,
                 .leadTone = Lead(Waveform::Triangle, 0.5f, {0.03f, 0.2f, 0.7f, 0.25f}, 0.5f, 0, 4.5f, 0.18f),
                 .leadStep = 0.5f,
                 .leadBars = {"E5 - - - - - A5 -", "G5 - - - B5 - G5 -", "A5 - - - - - F5 -",
                              "E5 - - - - - . .", "C6 - B5 - A5 - E5 -", "G5 - - - E5 - B4 -",
                              "C5 - F5 - A5 - G5 -", "E5 - - - - - . ."},
                 .leadOrder = Bars({kRest4, kAll8, kRest4, kAll8}),
                 .kick = "X . . . . . . . . . x . . . . .",
                 .snare = ". . . . . . . . X . . . . . . .",
                 .hat = "x . x x x . x x x . x x x . x x",
                 .kickFill = "",
                 .snareFill = ". . . . . . . . X . . . X . X .",
                 .kickGain = 0.8f,
                 .snareGain = 0.4f,
                 .hatGain = 0.12f},
                203);
        // The progression is eight bars long, so a full lead run has to start on a multiple of
        // eight to meet its chords. The two kRest4 in a row silence exactly one round.
        case 3:  // lava works: heavy, driving, four on the floor
            return Compose({.name = "Wave4",
                            .bpm = 126,
                            .bars = 32,
                            .chords = {Am, Am, F, G, Dm, Dm, F, Em},
                            .bass = Bass::Pulse8,
                            .bassTone = Lead(Waveform::Square, 0.5f, {0.003f, 0.08f, 0.7f, 0.04f}, 0.6f, 800),
                            .accomp = Accomp::Pad,
                            .accompTone = Lead(Waveform::Saw, 0.5f, {0.08f, 0.3f, 0.6f, 0.2f}, 0.2f, 1000),
                            .accompRoot = 57,
                            .leadTone = Lead(Waveform::Square, 0.5f, {0.005f, 0.1f, 0.6f, 0.08f}, 0.4f, 3500),
                            .leadStep = 0.5f,
                            .leadBars = {"A4 - A4 - C5 - A4 -", "E5 - D5 - C5 - B4 -", "C5 - - - A4 - F4 -",
                                         "G4 - B4 - D5 - G5 -", "F5 - - - E5 - D5 -", "A4 - - - D5 - F5 -",
                                         "E5 - - - C5 - A4 -", "B4 - - - E5 - - -"},
                            .leadOrder = Bars({kAll8, kAll8, kRest4, kRest4, kAll8}),
                            .kick = "X . . . X . . . X . . . X . . .",
                            .snare = ". . . . X . . . . . . . X . . .",
                            .hat = "x x X x x x X x x x X x x x X x",
                            .kickFill = "X . . . X . . . X . X . X . X X",
                            .snareFill = ". . . . X . . . . . . . X X X X"},
                           204);
        // The middle run repeats lead bars 0 to 3 on loop bars 12 to 15, where the chord round
        // starts again, so they meet the same four chords. The hat falls halfway between the
        // beats.
        case 4:  // the void: dark, floating lead with a wide vibrato
            return Compose(
                {.name = "Wave5",
                 .bpm = 120,
                 .bars = 24,
                 .chords = {Am, F, Dm, Em},
                 .bass = Bass::Octave8,
                 .bassTone = kPluckBass,
                 .accomp = Accomp::Arp8,
                 .accompTone = Lead(Waveform::Square, 0.125f, {0.003f, 0.1f, 0.4f, 0.1f}, 0.18f, 2500),
                 .accompRoot = 57,
                 .leadTone = Lead(Waveform::Triangle, 0.5f, {0.02f, 0.15f, 0.7f, 0.2f}, 0.5f, 0, 5, 0.35f),
                 .leadStep = 0.5f,
                 .leadBars = {"A5 - - - G5 - E5 -", "F5 - - - - - C5 -", "D5 - F5 - A5 - G5 F5",
                              "E5 - - - - - . .", "C5 - E5 - A5 - B5 -", "C6 - - - A5 - F5 -",
                              "F5 - E5 - D5 - A4 -", "B4 - - - - - . ."},
                 .leadOrder = Bars({kAll8, kRest4, {0, 1, 2, 3}, kAll8}),
                 .kick = "X . . . . . X . . . X . . . . .",
                 .snare = ". . . . X . . . . . . . X . . .",
                 .hat = ". . x . . . x . . . x . . . x .",
                 .kickFill = "",
                 .snareFill = ". . . . X . . . . . . . X . X x"},
                205);
        // Bass, arpeggio and hat all play sixteenths, about 0.1 s each at 152 bpm. With two bars
        // to a chord, eight lead bars make one round, and the double rest is one full round of
        // backing.
        case kBossTheme:  // boss maps: fast, galloping, relentless
            return Compose(
                {.name = "Boss",
                 .bpm = 152,
                 .bars = 32,
                 .chords = {Am, Am, G, G, F, F, Em, Em},
                 .bass = Bass::Gallop16,
                 .bassTone = Lead(Waveform::Saw, 0.5f, {0.002f, 0.06f, 0.6f, 0.03f}, 0.55f, 900),
                 .accomp = Accomp::Arp16,
                 .accompTone = Lead(Waveform::Square, 0.25f, {0.002f, 0.06f, 0.3f, 0.04f}, 0.15f, 3000),
                 .accompRoot = 57,
                 .leadTone = Lead(Waveform::Square, 0.25f, {0.004f, 0.08f, 0.6f, 0.06f}, 0.42f, 4000),
                 .leadStep = 0.5f,
                 .leadBars = {"A5 - E5 - A5 - C6 -", "B5 - A5 - G5 - E5 -", "G5 - D5 - G5 - B5 -",
                              "A5 - G5 - F5 - D5 -", "F5 - C5 - F5 - A5 -", "G5 - F5 - E5 - C5 -",
                              "E5 - B4 - E5 - G5 -", "B5 - - - - - . ."},
                 .leadOrder = Bars({kAll8, kAll8, kRest4, kRest4, kAll8}),
                 .kick = "X . . . X . . . X . . . X . X .",
                 .snare = ". . . . X . . . . . . . X . . .",
                 .hat = "x x x x x x x x x x x x x x x x",
                 .kickFill = "",
                 .snareFill = ". . . . X . . . X . X . X X X X"},
                206);
        // Catches negative ids as well. MakeSet() stores makers for 0 to kIngameMusicCount - 1, so
        // raising the count without adding a case throws here at that loop's first get().
        default:
            throw std::out_of_range(
                fmt::format("music id {} is outside the map music ids 0 to {}", id, kIngameMusicCount - 1));
    }
}
