/*
 * Describes the short effects as lists of synth layers and turns them into the clip tables the
 * game indexes. The first call to GameSounds::Get() runs MakeSet(), which renders each effect
 * table through Synth::Effect but only stores a maker function for each music loop. A loop's
 * recipe is composed when LazyClip::get() first needs it, and the result sits in a State shared by
 * all copies of that LazyClip. A recipe's position in its vector becomes its index in the table,
 * so a new effect belongs at the end of its list: inserting one earlier renumbers those after it.
 */
#include "services/GameSounds.h"

#include <string>

#include "platform/FrameCost.h"

using engine::AudioClipPtr;
using engine::EffectLayer;
using engine::EffectRecipe;
using engine::Envelope;
using engine::Synth;
using engine::Tone;
using engine::Waveform;

// A ready clip comes without a maker, so Release() leaves it alone: once dropped it could not be
// made again. Wrapping a null pointer gives a slot that is not empty() yet returns null from
// get().
LazyClip::LazyClip(AudioClipPtr ready) : state_(std::make_shared<State>()) {
    state_->clip = std::move(ready);
}

// Only keeps the function; get() calls it later, perhaps long after the caller's scope has ended,
// so whatever it captures must still be valid then.
LazyClip::LazyClip(std::function<AudioClipPtr()> make) : state_(std::make_shared<State>()) {
    state_->make = std::move(make);
}

// Const because only the shared State changes, not the pointer to it. The returned reference
// points into that State, so Release() on any copy can make it null; copy the pointer to hold on
// to the clip.
const AudioClipPtr& LazyClip::get() const {
    static const AudioClipPtr kNone;
    if (!state_) return kNone;
    // If the maker throws or returns null, the clip stays null and the next call tries again.
    if (!state_->clip && state_->make) {
        // The scope sits inside the branch, so just the calls that really make a clip are booked
        // as music work.
        engine::FrameCost::Scope cost(engine::Work::Music);
        state_->clip = state_->make();
    }
    return state_->clip;
}

// Null both for an empty slot and for one whose maker has not run yet; empty() tells the two
// apart.
const AudioClipPtr& LazyClip::peek() const {
    static const AudioClipPtr kNone;
    return state_ ? state_->clip : kNone;
}

namespace {

float Hz(const char* note) {
    return Synth::NoteHz(static_cast<float>(Synth::ParseNote(note)));
}

// One voice held at a fixed pitch.
EffectLayer Note(Tone tone, const char* note, float delay, float duration) {
    const float hz = Hz(note);
    return {.tone = tone, .startHz = hz, .endHz = hz, .delay = delay, .duration = duration};
}

// One voice gliding between two pitches.
EffectLayer Glide(Tone tone, float fromHz, float toHz, float delay, float duration) {
    return {.tone = tone, .startHz = fromHz, .endHz = toHz, .delay = delay, .duration = duration};
}

Tone Square(float duty, Envelope env, float gain = 1.0f, float lowPass = 0.0f) {
    return {.wave = Waveform::Square, .duty = duty, .envelope = env, .gain = gain, .lowPassHz = lowPass};
}
// Leaves duty, filters and vibrato at the Tone defaults; a caller wanting vibrato sets it on the
// returned tone.
Tone Wave(Waveform w, Envelope env, float gain = 1.0f) {
    return {.wave = w, .envelope = env, .gain = gain};
}
Tone NoiseTone(Envelope env, float gain, float lowPass = 0.0f, float highPass = 0.0f) {
    return {
        .wave = Waveform::Noise, .envelope = env, .gain = gain, .lowPassHz = lowPass, .highPassHz = highPass};
}

// A sharp hit that dies away: the shape of most short effects.
constexpr Envelope kHit{0.001f, 0.05f, 0.2f, 0.04f};
// The values add up to 0.026 s, less than the 0.038 s between the closest ticks of SlotSpin, so
// the ticks stay separate.
constexpr Envelope kTick{0.001f, 0.015f, 0.0f, 0.01f};

std::vector<AudioClipPtr> Render(const std::vector<EffectRecipe>& recipes) {
    std::vector<AudioClipPtr> clips;
    clips.reserve(recipes.size());
    for (const EffectRecipe& r : recipes) clips.push_back(Synth::Effect(r));
    return clips;
}

// Effects are rendered here, before the set is first returned, so playing one later costs no
// synthesis.
GameSoundSet MakeSet() {
    GameSoundSet s;
    s.soundEffects = Render(GameSounds::SoundEffectRecipes());
    s.soundUI = Render(GameSounds::SoundUIRecipes());
    s.footSteps = Render(GameSounds::FootStepRecipes());
    s.coinsSound = Render(GameSounds::CoinRecipes());
    s.winLoseSound = Render(GameSounds::WinLoseRecipes());
    s.gunSound = Render(GameSounds::GunRecipes());
    // The recipe is composed inside the lambda, so a mistake in a music bar throws at the first
    // get() of that loop, not while the set is built.
    s.mainMenuBGM = LazyClip([] { return Synth::MusicStream(GameSounds::MainMenuMusic()); });
    s.levelSelectBGM = LazyClip([] { return Synth::MusicStream(GameSounds::LevelSelectMusic()); });
    // The id is captured by value, since the loop variable is gone when the lambda runs. Appending
    // in id order makes ingameBGM[id] the theme of that id.
    for (int id = 0; id < GameSounds::kIngameMusicCount; ++id)
        s.ingameBGM.emplace_back([id] { return Synth::MusicStream(GameSounds::IngameMusic(id)); });
    return s;
}

}  // namespace

const GameSoundSet& GameSounds::Get() {
    // A function-local static is built once even if several threads arrive together. If MakeSet()
    // throws, nothing is kept and the next call builds the set again.
    static const GameSoundSet set = MakeSet();
    return set;
}

std::vector<EffectRecipe> GameSounds::SoundEffectRecipes() {
    std::vector<EffectRecipe> r;
    // Enemy shot: a thin downward zap, quieter than the character's guns because many fire at once.
    r.push_back({.name = "EnemyShot",
                 .layers = {Glide(Square(0.5f, kHit, 1.0f, 4000), Hz("E5"), Hz("E4"), 0, 0.07f),
                            Glide(NoiseTone({0.001f, 0.02f, 0.0f, 0.02f}, 0.3f), 3000, 1500, 0, 0.03f)},
                 .peak = 0.4f,
                 .seed = 11});
    // Gravity off (the gate pulls the character up): a rising, wavering whoosh.
    Tone rise = Wave(Waveform::Sine, {0.02f, 0.1f, 0.7f, 0.08f});
    // Set before the layers are built, because Glide() takes the tone by value; a change after
    // push_back would not reach the recipe.
    rise.vibratoHz = 8;
    rise.vibratoSemitones = 0.3f;
    r.push_back({.name = "GravityOff",
                 .layers = {Glide(rise, Hz("A4"), Hz("A6"), 0, 0.35f),
                            Glide(Wave(Waveform::Triangle, {0.02f, 0.1f, 0.6f, 0.08f}, 0.4f), Hz("E5"),
                                  Hz("E7"), 0.05f, 0.3f)},
                 .peak = 0.6f,
                 .seed = 12});
    // Death: the A minor chord falling an octave, each voice a little later, over a dull thud.
    const Tone fall = Square(0.5f, {0.002f, 0.1f, 0.6f, 0.05f}, 0.6f, 2500);
    // The later a voice starts the shorter it is, so the three end almost together, at 0.38, 0.39
    // and 0.40 s.
    r.push_back({.name = "Death",
                 .layers = {Glide(fall, Hz("E5"), Hz("E4"), 0.0f, 0.38f),
                            Glide(fall, Hz("C5"), Hz("C4"), 0.03f, 0.36f),
                            Glide(fall, Hz("A4"), Hz("A3"), 0.06f, 0.34f),
                            Glide(NoiseTone({0.001f, 0.12f, 0.0f, 0.05f}, 0.7f, 900), 400, 120, 0, 0.1f)},
                 .peak = 0.7f,
                 .seed = 13});
    // Revive: the chord climbing back up, with a shimmer on top.
    const Tone up = Wave(Waveform::Triangle, {0.003f, 0.04f, 0.6f, 0.06f});
    Tone shimmer = Wave(Waveform::Sine, {0.01f, 0.1f, 0.5f, 0.08f}, 0.4f);
    shimmer.vibratoHz = 9;
    shimmer.vibratoSemitones = 0.2f;
    r.push_back(
        {.name = "Revive",
         .layers = {Note(up, "A4", 0.0f, 0.07f), Note(up, "C5", 0.07f, 0.07f), Note(up, "E5", 0.14f, 0.07f),
                    Note(up, "A5", 0.21f, 0.15f), Note(shimmer, "A6", 0.21f, 0.15f)},
         .peak = 0.65f,
         .seed = 14});
    // The perk roll or gift panel closes: a wooden clunk and a bell.
    const Tone bell = Wave(Waveform::Sine, {0.001f, 0.25f, 0.0f, 0.1f});
    // The bell enters at 0.05 s, while the 0.06 s clunk is still sounding, so the two join into
    // one event.
    r.push_back({.name = "RollClose",
                 .layers = {Glide(Wave(Waveform::Sine, {0.001f, 0.06f, 0.0f, 0.03f}), 220, 80, 0, 0.06f),
                            Glide(NoiseTone({0.001f, 0.04f, 0.0f, 0.02f}, 0.4f, 1200), 600, 200, 0, 0.04f),
                            Note(bell, "E6", 0.05f, 0.2f),
                            Note({.wave = Waveform::Sine, .envelope = bell.envelope, .gain = 0.3f}, "E7",
                                 0.05f, 0.15f)},
                 .peak = 0.6f,
                 .seed = 15});
    // Angel: a high sparkling arpeggio over a soft held note.
    Tone sparkle = Wave(Waveform::Sine, {0.002f, 0.08f, 0.3f, 0.1f});
    sparkle.vibratoHz = 7;
    sparkle.vibratoSemitones = 0.15f;
    r.push_back({.name = "Angel",
                 .layers = {Note(Wave(Waveform::Triangle, {0.05f, 0.1f, 0.7f, 0.08f}, 0.4f), "A5", 0, 0.3f),
                            Note(sparkle, "E6", 0.0f, 0.05f), Note(sparkle, "A6", 0.06f, 0.05f),
                            Note(sparkle, "C7", 0.12f, 0.05f), Note(sparkle, "E7", 0.18f, 0.1f)},
                 .peak = 0.55f,
                 .seed = 16});
    // An enemy dies: a pop of noise with a short falling blip.
    r.push_back({.name = "EnemyDie",
                 .layers = {Glide(NoiseTone({0.001f, 0.1f, 0.0f, 0.05f}, 0.8f, 3000), 4000, 500, 0, 0.12f),
                            Glide(Square(0.25f, kHit, 0.5f), Hz("C5"), Hz("A3"), 0, 0.1f)},
                 .peak = 0.55f,
                 .seed = 17});
    return r;
}

std::vector<EffectRecipe> GameSounds::SoundUIRecipes() {
    std::vector<EffectRecipe> r;
    r.push_back({.name = "Click",
                 .layers = {Note(Square(0.25f, {0.001f, 0.02f, 0.0f, 0.02f}, 1.0f, 6000), "A5", 0, 0.02f),
                            Note(Wave(Waveform::Sine, {0.001f, 0.02f, 0.0f, 0.015f}, 0.4f), "A6", 0, 0.015f)},
                 .peak = 0.45f,
                 .seed = 21});
    // Paid: a two-note "ka-ching" with a glint.
    const Envelope ring{0.001f, 0.12f, 0.3f, 0.08f};
    r.push_back({.name = "Purchase",
                 .layers = {Note(Square(0.5f, kHit, 0.8f, 5000), "E5", 0, 0.06f),
                            Note(Square(0.5f, ring, 1.0f, 5000), "A5", 0.06f, 0.15f),
                            Note(Wave(Waveform::Sine, ring, 0.3f), "E7", 0.06f, 0.1f)},
                 .peak = 0.55f,
                 .seed = 22});
    // A perk taken: a rising chord.
    const Tone chord = Wave(Waveform::Triangle, {0.005f, 0.1f, 0.6f, 0.12f});
    // Each voice that joins later is shorter by the same amount: 0 + 0.25, 0.04 + 0.21 and 0.08 +
    // 0.17 all end at 0.25 s, so the chord lets go as one.
    r.push_back(
        {.name = "PerkChosen",
         .layers = {Note(chord, "C5", 0.0f, 0.25f), Note(chord, "E5", 0.04f, 0.21f),
                    Note(chord, "A5", 0.08f, 0.17f),
                    Note(Square(0.125f, {0.005f, 0.1f, 0.5f, 0.12f}, 0.3f, 5000), "A5", 0.08f, 0.17f)},
         .peak = 0.6f,
         .seed = 23});
    // The slot machine starts: a ratchet of ticks speeding up a little.
    EffectRecipe spin{.name = "SlotSpin", .peak = 0.45f, .seed = 24};
    float t = 0;
    for (int i = 0; i < 9; ++i) {
        spin.layers.push_back(
            Note(Square(0.5f, kTick, i % 2 ? 0.7f : 1.0f, 7000), i % 2 ? "A5" : "E6", t, 0.015f));
        // The gap shrinks by 0.002 s per tick: 0.052 s after the first, 0.038 s before the last,
        // which starts at 0.36 s. A much longer run would bring the gap to zero at i = 26.
        t += 0.052f - 0.002f * static_cast<float>(i);
    }
    r.push_back(std::move(spin));
    return r;
}

std::vector<EffectRecipe> GameSounds::FootStepRecipes() {
    // Soft and low: a muffled scuff over a small thump, at four pitches so a walk does not drone.
    std::vector<EffectRecipe> r;
    // Paired by index with thump, in hertz: step 2 takes its scuff from 240 to 168 and its thump
    // from 135 to 67.5. Both arrays need an entry for each pass of the loop.
    const float scuff[] = {180, 210, 240, 160};
    const float thump[] = {120, 110, 135, 100};
    for (int i = 0; i < 4; ++i) {
        r.push_back({.name = "FootStep" + std::to_string(i),
                     .layers = {Glide(NoiseTone({0.002f, 0.05f, 0.0f, 0.03f}, 0.7f, 700), scuff[i],
                                      scuff[i] * 0.7f, 0, 0.03f),
                                Glide(Wave(Waveform::Sine, {0.002f, 0.05f, 0.0f, 0.03f}, 0.6f), thump[i],
                                      thump[i] * 0.5f, 0, 0.04f)},
                     .peak = 0.25f,
                     .seed = 31u + static_cast<uint32_t>(i)});
    }
    return r;
}

std::vector<EffectRecipe> GameSounds::CoinRecipes() {
    // Two quick notes up; three pairs so a shower of coins shimmers instead of repeating.
    std::vector<EffectRecipe> r;
    // The jumps are seven, five and seven semitones, so the middle pair differs in shape and not
    // just in pitch.
    const char* pairs[][2] = {{"A5", "E6"}, {"B5", "E6"}, {"C6", "G6"}};
    for (int i = 0; i < 3; ++i) {
        r.push_back({.name = "Coin" + std::to_string(i),
                     .layers = {Note(Square(0.5f, kHit, 0.8f, 6000), pairs[i][0], 0, 0.05f),
                                Note(Square(0.5f, {0.001f, 0.1f, 0.3f, 0.06f}, 1.0f, 6000), pairs[i][1],
                                     0.05f, 0.1f)},
                     .peak = 0.35f,
                     .seed = 41u + static_cast<uint32_t>(i)});
    }
    return r;
}

std::vector<EffectRecipe> GameSounds::WinLoseRecipes() {
    std::vector<EffectRecipe> r;
    // Win: a climb to the relative major, resolving on a held C major chord.
    const Tone lead = Square(0.5f, {0.004f, 0.08f, 0.6f, 0.1f}, 0.8f, 4500);
    const Tone under = Wave(Waveform::Triangle, {0.01f, 0.2f, 0.6f, 0.25f}, 0.6f);
    // The under voices hold F and A from 0.36 s and stop at 0.86 s, just before G, C and E enter
    // with the final C6 at 0.9 s. The last notes run to 1.45 s.
    r.push_back({.name = "Win",
                 .layers = {Note(lead, "C5", 0.0f, 0.1f), Note(lead, "E5", 0.12f, 0.1f),
                            Note(lead, "G5", 0.24f, 0.1f), Note(lead, "A5", 0.36f, 0.24f),
                            Note(lead, "G5", 0.66f, 0.1f), Note(lead, "A5", 0.78f, 0.1f),
                            Note(lead, "C6", 0.9f, 0.55f), Note(under, "F4", 0.36f, 0.5f),
                            Note(under, "A4", 0.36f, 0.5f), Note(under, "C5", 0.9f, 0.55f),
                            Note(under, "E5", 0.9f, 0.55f), Note(under, "G4", 0.9f, 0.55f)},
                 .peak = 0.7f,
                 .seed = 51});
    // Lose: a slow step down to the tonic, the last note sagging.
    Tone sad = Square(0.5f, {0.01f, 0.1f, 0.6f, 0.15f}, 0.8f, 3000);
    sad.vibratoHz = 5;
    sad.vibratoSemitones = 0.15f;
    // The four steps start every 0.18 s and last 0.16 s, leaving a small gap. The final A4 glides
    // to 0.94 of its frequency, a little over a semitone down, above a held A3 and E4.
    r.push_back({.name = "Lose",
                 .layers = {Note(sad, "E5", 0.0f, 0.16f), Note(sad, "D5", 0.18f, 0.16f),
                            Note(sad, "C5", 0.36f, 0.16f), Note(sad, "B4", 0.54f, 0.16f),
                            Glide(sad, Hz("A4"), Hz("A4") * 0.94f, 0.72f, 0.6f),
                            Note(under, "A3", 0.72f, 0.6f), Note(under, "E4", 0.72f, 0.6f)},
                 .peak = 0.65f,
                 .seed = 52});
    return r;
}

// The position is the gun type, so a new type needs its recipe at the matching place. The longest
// layer is 0.07 s for the pistol, 0.18 s for the shotgun and 0.04 s for the rifle.
std::vector<EffectRecipe> GameSounds::GunRecipes() {
    std::vector<EffectRecipe> r;
    // Pistol: a snappy zap with a crack and a low kick.
    r.push_back(
        {.name = "GunPistol",
         .layers = {Glide(Square(0.5f, kHit, 0.7f, 5000), 880, 180, 0, 0.07f),
                    Glide(NoiseTone({0.001f, 0.04f, 0.0f, 0.03f}, 0.7f), 6000, 1500, 0, 0.05f),
                    Glide(Wave(Waveform::Sine, {0.001f, 0.06f, 0.0f, 0.03f}, 0.8f), 160, 50, 0, 0.06f)},
         .peak = 0.5f,
         .seed = 61});
    // Shotgun: a broad burst of low noise and a heavy boom.
    r.push_back(
        {.name = "GunShotgun",
         .layers = {Glide(NoiseTone({0.001f, 0.15f, 0.1f, 0.08f}, 1.0f, 2500), 3000, 400, 0, 0.18f),
                    Glide(Wave(Waveform::Sine, {0.001f, 0.12f, 0.1f, 0.06f}, 1.0f), 120, 40, 0, 0.15f),
                    Glide(Square(0.5f, kHit, 0.4f, 2000), 300, 80, 0, 0.08f)},
         .peak = 0.55f,
         .seed = 62});
    // Rifle: short and bright, made to repeat fast.
    r.push_back(
        {.name = "GunRifle",
         .layers = {Glide(Wave(Waveform::Saw, {0.001f, 0.03f, 0.2f, 0.03f}, 0.7f), 1200, 300, 0, 0.04f),
                    Glide(NoiseTone({0.001f, 0.03f, 0.0f, 0.02f}, 0.8f, 0, 1500), 8000, 3000, 0, 0.035f),
                    Glide(Wave(Waveform::Sine, {0.001f, 0.04f, 0.0f, 0.03f}, 0.6f), 200, 70, 0, 0.04f)},
         .peak = 0.45f,
         .seed = 63});
    return r;
}
