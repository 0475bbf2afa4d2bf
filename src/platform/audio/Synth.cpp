/*
 * Turns effect and music recipes into mono sound, either rendered at once or written down as a
 * plan of voices for a streamed clip. Both ways first validate the recipe, which the later steps
 * rely on to divide, index and loop without checks of their own. A voice is one tone run through
 * VoiceRender, which carries oscillator, filter, noise and envelope state from frame to frame.
 * Rendered voices are summed into one buffer and scaled to the recipe's peak only after the last
 * is in. Noise seeds come from the recipe seed and positions in the recipe, so the plan and the
 * direct rendering describe the same voices.
 */
#include "platform/audio/Synth.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "platform/audio/SynthStream.h"

namespace engine {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;
// The shortest attack and release, in seconds. They keep the level from jumping at either end of a
// note and keep the envelope's divisions away from zero.
constexpr float kMinAttack = 0.001f;
constexpr float kMinRelease = 0.002f;

// Hashes two numbers into one seed so that neighbouring inputs give unrelated noise. Nested calls
// such as Mix(Mix(seed, track), note) give a note a value that depends on all three.
uint32_t Mix(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h ? h : 0x6D2B79F5u;  // xorshift must not start at 0
}

using Noise = detail::SynthNoise;

[[noreturn]] void Fail(std::string_view what, std::string_view name, const std::string& detail) {
    throw std::invalid_argument(fmt::format("{} '{}': {}", what, name, detail));
}

// Comparisons with NaN are false, so a test like x < 0 would let NaN through; the checks below
// therefore ask this as well.
bool Finite(float v) {
    return std::isfinite(v);
}

void CheckTone(std::string_view what, std::string_view name, const std::string& where, const Tone& t) {
    const Envelope& e = t.envelope;
    if (!Finite(e.attack) || !Finite(e.decay) || !Finite(e.sustain) || !Finite(e.release) || e.attack < 0 ||
        e.decay < 0 || e.release < 0 || e.sustain < 0 || e.sustain > 1)
        Fail(what, name, where + ": envelope times must be >= 0 and sustain within 0..1");
    if (!Finite(t.gain) || t.gain < 0) Fail(what, name, where + ": gain must be >= 0");
    // The ends are excluded because a square wave with duty 0 or 1 would sit at one value and make
    // no tone.
    if (!Finite(t.duty) || t.duty <= 0 || t.duty >= 1)
        Fail(what, name, where + ": duty must be within (0, 1)");
    if (!Finite(t.noise) || t.noise < 0 || t.noise > 1)
        Fail(what, name, where + ": noise must be within 0..1");
    if (!Finite(t.lowPassHz) || !Finite(t.highPassHz) || t.lowPassHz < 0 || t.highPassHz < 0)
        Fail(what, name, where + ": filter frequencies must be >= 0");
    if (!Finite(t.slideSemitones) || !Finite(t.slideTime) || t.slideTime < 0 || !Finite(t.vibratoHz) ||
        !Finite(t.vibratoSemitones) || t.vibratoHz < 0)
        Fail(what, name, where + ": slide and vibrato must be finite, times and rates >= 0");
}

// Adds src into a ring of `ringSize` frames starting at `at`, wrapping as often as needed.
void AddWrapped(const std::vector<float>& src, std::vector<float>& ring, size_t at) {
    const size_t ringSize = ring.size();
    // With a ring of 10 frames, at = 8 and 5 source frames, two go to 8..9 and the other three to
    // 0..2. The ring must not be empty, as its size is the divisor here.
    size_t dst = at % ringSize, i = 0;
    while (i < src.size()) {
        size_t n = std::min(src.size() - i, ringSize - dst);
        const float* s = src.data() + i;
        float* d = ring.data() + dst;
        for (size_t k = 0; k < n; ++k) d[k] += s[k];
        i += n;
        dst = 0;
    }
}

// The shortest span, in beats, after which every track of the recipe repeats and which divides the loop
// into a whole number of copies, each a whole number of frames; the loop length itself when there is none.
double RepeatBeats(const MusicRecipe& r, double framesPerBeat) {
    // Beats are counted in whole ticks so that lcm and remainder work on integers. A third of a
    // beat is 32 ticks, a sixteenth of a beat 6.
    constexpr double kTicksPerBeat = 96.0;
    auto ticks = [&](double beats, long long& out) {
        // Fails for a length that is not a whole number of ticks, within a small tolerance, or
        // that rounds to 0; the caller then gives up on tiling and uses the full loop.
        out = std::llround(beats * kTicksPerBeat);
        return out > 0 && std::fabs(beats * kTicksPerBeat - static_cast<double>(out)) < 1e-3;
    };
    long long loop = 0, period = 1;
    if (!ticks(r.beats, loop)) return r.beats;
    for (const MusicTrack& tr : r.tracks) {
        // One pass through the track's order, or through its patterns as listed when it has no
        // order. Cycles of 4 and 6 beats are 384 and 576 ticks, whose lcm is 1152 ticks, or 12
        // beats.
        double cycle = 0;
        if (tr.order.empty())
            for (const Pattern& p : tr.patterns) cycle += p.beats;
        else
            for (const PatternSlot& s : tr.order) cycle += tr.patterns[s.pattern].beats;
        long long t = 0;
        if (!ticks(cycle, t)) return r.beats;
        period = std::lcm(period, t);
        // Nothing shorter than the loop can work any more, and stopping here also keeps the lcm
        // from growing with further tracks.
        if (period >= loop) return r.beats;
    }
    // Multiples of the period are tried too, as a longer one may fall on a whole frame where the
    // period does not. At 100.5 frames a beat, a period of 1 beat is refused, but 2 beats make 201
    // frames and are taken if they divide the loop.
    for (long long p = period; p < loop; p += period) {
        if (loop % p != 0) continue;
        const double frames = p / kTicksPerBeat * framesPerBeat;
        if (std::fabs(frames - std::round(frames)) < 1e-6) return p / kTicksPerBeat;
    }
    return r.beats;
}

// A loop's timing. When every track repeats within a period that divides the loop (and the period is a
// whole number of frames), one period is made as a ring and tiled: the result is the same, sample for
// sample. `span` is the beats the ring holds.
struct LoopTiming {
    double secondsPerBeat, framesPerBeat;
    size_t total, ringFrames;
    double span;
};

LoopTiming TimeLoop(const MusicRecipe& r) {
    LoopTiming t{};
    t.secondsPerBeat = 60.0 / r.bpm;
    t.framesPerBeat = t.secondsPerBeat * kRate;
    // At 120 bpm a beat lasts 0.5 s, so 8 beats make 4 s of frames. The minimum of 1 keeps a tiny
    // loop from giving an empty buffer.
    t.total = std::max<size_t>(1, static_cast<size_t>(std::llround(r.beats * t.framesPerBeat)));
    const double ringBeats = RepeatBeats(r, t.framesPerBeat);
    t.ringFrames =
        ringBeats < r.beats ? static_cast<size_t>(std::llround(ringBeats * t.framesPerBeat)) : t.total;
    // When nothing is tiled the span is the loop's own beat count, so that the last pattern is cut
    // exactly where the loop ends.
    t.span = t.ringFrames == t.total ? r.beats : ringBeats;
    return t;
}

// Each pattern slot of the track that starts within `span` beats, in order:
// fn(slot, its pattern, the beat it starts on, the beats of it that fit).
template <class F>
void ForEachSlot(const MusicTrack& tr, double span, F&& fn) {
    // Needs at least one pattern and a positive length for each, which CheckMusic ensures;
    // otherwise the modulo would divide by zero or pos would stop advancing.
    const size_t slots = tr.order.empty() ? tr.patterns.size() : tr.order.size();
    double pos = 0.0;
    for (size_t k = 0; pos < span; ++k) {
        const PatternSlot slot =
            tr.order.empty() ? PatternSlot{static_cast<int>(k % slots), 0} : tr.order[k % slots];
        const Pattern& p = tr.patterns[slot.pattern];
        // The last slot may be cut short: with a span of 10 and patterns of 4 beats, the slots
        // start at 0, 4 and 8 and get 4, 4 and 2 beats.
        fn(slot, p, pos, static_cast<float>(std::min<double>(p.beats, span - pos)));
        pos += p.beats;
    }
}

}  // namespace

float Envelope::Tail() const {
    return std::max(release, kMinRelease);
}

// The level t seconds into a note held for `hold` seconds. With attack 0.1, decay 0.2, sustain
// 0.5, release 0.4 and hold 1, it is 0.5 at 0.05 s, 0.75 at 0.2 s and 0.25 at 1.2 s, halfway
// through the release.
float Envelope::Level(float t, float hold) const {
    auto held = [this](float x) {
        const float a = std::max(attack, kMinAttack);
        if (x < a) return x / a;
        x -= a;
        // With a decay of 0 this test fails for every x that gets here, so the division by decay
        // is not reached.
        if (x < decay) return 1.0f - (1.0f - sustain) * (x / decay);
        return sustain;
    };
    if (t < 0) return 0.0f;
    if (t < hold) return held(t);
    const float r = Tail();
    const float x = t - hold;
    if (x >= r) return 0.0f;
    // The release fades from the level the note had when let go, not from sustain, so a note
    // released in mid-attack does not jump.
    return held(hold) * (1.0f - x / r);
}

// A voice's full length, hold plus release, rounded up. Buffer sizes, plans and VoiceRender all
// use this one calculation, so a voice cannot run past the room made for it. The minimum release
// makes it at least one frame.
size_t Synth::VoiceFrames(const Tone& tone, float hold) {
    return static_cast<size_t>(std::ceil((std::max(hold, 0.0f) + tone.envelope.Tail()) * kRate));
}

// sin(2 pi p) for p in [0, 1): a parabola with one correction step, within 0.1% of the true curve.
inline float FastSine(float p) {
    const float t = 1.0f - 2.0f * p;  // sin(2 pi p) = sin(pi t)
    // For p = 1/12, t is 5/6 and the parabola gives 0.5556; the correction on the next line takes
    // off 0.0556, leaving 0.5, the sine of 30 degrees.
    float y = 4.0f * t * (1.0f - std::fabs(t));
    return y + 0.225f * (y * std::fabs(y) - y);
}

VoiceRender::VoiceRender(const Tone& tone, float startHz, float endHz, float hold, float velocity,
                         uint32_t seed)
    : tone_(tone), rng_{Mix(seed, 0x51ED270Bu)} {
    hold = std::max(hold, 0.0f);
    frames_ = Synth::VoiceFrames(tone, hold);
    // Rounded down while the total is rounded up, so the release gets the spare fraction of a
    // frame.
    holdFrames_ = std::min(frames_, static_cast<size_t>(hold * kRate));
    const Envelope& env = tone.envelope;
    amp_ = tone.gain * velocity;
    constexpr double invRate = 1.0 / kRate;

    freq_ = startHz;
    // The pitch glides by a constant factor per frame, which sounds even to the ear. From 440 to
    // 880 Hz over 1000 frames the factor is 2^(1/1000), and multiplying it in 1000 times arrives
    // at 880. A zero startHz would break the division; CheckEffect refuses it.
    glideStep_ =
        (holdFrames_ > 0 && startHz != endHz) ? std::pow(double(endHz) / startHz, 1.0 / holdFrames_) : 1.0;
    // The slide starts slideSemitones away from the note and returns to it. At -12 the factor
    // begins at 0.5 and climbs to 1 over slideFrames_. A slide time shorter than one frame counts
    // as no slide.
    slideFrames_ = tone.slideSemitones != 0.0f ? static_cast<size_t>(tone.slideTime * kRate) : 0;
    slide_ = slideFrames_ ? std::exp2(tone.slideSemitones / 12.0) : 1.0;
    slideStep_ = slideFrames_ ? std::exp2(-tone.slideSemitones / 12.0 / slideFrames_) : 1.0;
    vibrato_ = tone.vibratoHz > 0.0f && tone.vibratoSemitones != 0.0f;
    vibratoInc_ = static_cast<float>(tone.vibratoHz * invRate);
    vibratoDepth_ = tone.vibratoSemitones / 12.0f;
    // Coefficients of one-pole filters: the share of the distance to the input that the filter
    // covers in a frame. A cutoff of 0 turns a filter off, and Run then skips it.
    lpA_ = tone.lowPassHz > 0 ? static_cast<float>(1.0 - std::exp(-kTwoPi * tone.lowPassHz * invRate)) : 1.0f;
    hpA_ =
        tone.highPassHz > 0 ? static_cast<float>(1.0 - std::exp(-kTwoPi * tone.highPassHz * invRate)) : 0.0f;
    // Takes the generator's first value, so the noise waveform has something to hold before the
    // first cycle ends. Moving this draw would shift all the noise that follows.
    held_ = rng_.Next();  // sample-and-hold value of the noise waveform

    // The envelope as straight pieces: attack, decay (skipped when it has no length), hold, release.
    const size_t attackFrames =
        std::max<size_t>(1, static_cast<size_t>(std::max(env.attack, kMinAttack) * kRate));
    const size_t decayFrames = static_cast<size_t>(env.decay * kRate);
    // Asked at the very moment of release, Level returns the height reached by then. It uses the
    // hold as rounded to frames, so it agrees with where the release piece begins.
    const float releaseFrom =
        env.Level(static_cast<float>(holdFrames_ * invRate), static_cast<float>(holdFrames_ * invRate));
    const size_t releaseFrames = std::max<size_t>(1, frames_ - holdFrames_);
    pieceCount_ = 0;
    // A piece is its end frame, its starting level and its slope per frame. Ends are capped at the
    // hold: with an attack of 100 frames and a hold of 40, attack, decay and hold all end at frame
    // 40, and the release starts from about 0.4.
    pieces_[pieceCount_++] = {std::min(attackFrames, holdFrames_), 0.0f, 1.0f / attackFrames};
    if (decayFrames > 0)
        pieces_[pieceCount_++] = {std::min(attackFrames + decayFrames, holdFrames_), 1.0f,
                                  -(1.0f - env.sustain) / decayFrames};
    pieces_[pieceCount_++] = {holdFrames_, env.sustain, 0.0f};
    pieces_[pieceCount_++] = {frames_, releaseFrom, -releaseFrom / releaseFrames};
    level_ = pieces_[0].level;
}

// Adds the voice's next frames on top of what `out` holds, with out[0] being the frame where the
// last call stopped. It writes fewer than `count` frames once the voice ends, and nothing after
// that.
void VoiceRender::Add(float* out, size_t count) {
    // The count is limited to what is left before it is added, so that a huge count cannot
    // overflow the sum.
    const size_t target = std::min(frames_, done_ + std::min(count, frames_ - done_));
    const size_t base = done_;
    while (done_ < target) {
        // A piece that ends before where the voice is has nothing left to run (a hold shorter than the
        // attack, say): the next piece starts from its own level.
        while (piece_ + 1 < pieceCount_ && pieces_[piece_].end <= done_) {
            ++piece_;
            level_ = pieces_[piece_].level;
        }
        const size_t end = std::min(pieces_[piece_].end, target);
        Run(out, base, end, pieces_[piece_].slope);
        // Each piece starts from its stored level instead of the sum of the slopes so far, so
        // rounding errors do not carry over from one piece to the next.
        if (end == pieces_[piece_].end && piece_ + 1 < pieceCount_) {
            ++piece_;
            level_ = pieces_[piece_].level;
        }
        if (end >= target) break;
    }
}

// Moves ahead by rendering into a throwaway buffer. The phase, the filters and the noise generator
// depend on every frame before them, so there is no shortcut, and skipping costs as much as
// playing.
void VoiceRender::Skip(size_t count) {
    float scratch[1024];
    while (count > 0 && done_ < frames_) {
        const size_t n = std::min<size_t>({count, 1024, frames_ - done_});
        std::fill_n(scratch, n, 0.0f);
        Add(scratch, n);
        count -= n;
    }
}

// Frames [done_, end) of one envelope piece into out[k - base]. The state is copied into locals so the
// stores to `out` cannot force it back through memory.
void VoiceRender::Run(float* out, size_t base, size_t end, float slope) {
    constexpr double invRate = 1.0 / kRate;
    double ph = phase_, fr = freq_, sl = slide_;
    float lpv = lp_, hpv = hpLow_, hold = held_, vph = vibratoPhase_, level = level_;
    Noise gen = rng_;
    float* __restrict dst = out;
    const bool vib = vibrato_, lowP = tone_.lowPassHz > 0, highP = tone_.highPassHz > 0;
    // The depth is in octaves, so 0.25 is 3 semitones. A deeper vibrato uses the real exponential
    // below.
    const bool smallVib = std::fabs(vibratoDepth_) <= 0.25f;  // within 3 semitones the series is exact enough
    const float vInc = vibratoInc_, vDepth = vibratoDepth_, a = amp_, nMix = tone_.noise, d = tone_.duty,
                la = lpA_, ha = hpA_;
    const double gStep = glideStep_, sStep = slideStep_;
    const size_t gEnd = holdFrames_, sEnd = slideFrames_;
    const Waveform w = tone_.wave;
    for (size_t k = done_; k < end; ++k, level += slope) {
        double f = fr * sl;
        if (vib) {
            const float y = vDepth * FastSine(vph) * 0.6931472f;  // 2^x = e^(x ln 2)
            f *= smallVib ? 1.0f + y * (1.0f + y * (0.5f + y * (1.0f / 6.0f + y * (1.0f / 24.0f))))
                          : std::exp(y);
            vph += vInc;
            if (vph >= 1.0f) vph -= 1.0f;
        }
        ph += f * invRate;
        // A finished cycle also draws the next value for the noise waveform, so that noise follows
        // the note's pitch. All whole cycles are removed, since a very high frequency can pass
        // more than one in a frame: 2.3 becomes 0.3.
        if (ph >= 1.0) {
            ph -= static_cast<double>(static_cast<long>(ph));
            hold = gen.Next();
        }
        const float p = static_cast<float>(ph);
        float x;
        switch (w) {
            case Waveform::Sine:
                x = FastSine(p);
                break;
            case Waveform::Square:
                // The duty is the part of the cycle spent high: at 0.25 the wave is +1 for the
                // first quarter and -1 for the rest.
                x = p < d ? 1.0f : -1.0f;
                break;
            case Waveform::Triangle:
                // Rises from -1 at p = 0 through 0 at 0.25 to 1 at 0.5, then falls back the same
                // way.
                x = 1.0f - 4.0f * std::fabs(p - 0.5f);
                break;
            case Waveform::Saw:
                x = 2.0f * p - 1.0f;
                break;
            case Waveform::Noise:
            default:
                x = hold;
                break;
        }
        // Crossfades towards fresh white noise: at 0.25 the result is three quarters wave and one
        // quarter noise. This draws a value every frame, from the same generator as the held
        // noise.
        if (nMix > 0.0f) x += (gen.Next() - x) * nMix;
        if (lowP) {
            lpv += la * (x - lpv);
            x = lpv;
        }
        // The high-pass follows the slow part of the signal with a low-pass of its own and
        // subtracts it. It runs after the low-pass, so with both set a band between them remains.
        if (highP) {
            hpv += ha * (x - hpv);
            x -= hpv;
        }
        dst[k - base] += x * level * a;
        // The glide stops with the hold, so the release rings on at the end frequency. The slide
        // factor is set to exactly 1 once its frames are over, which drops the rounding left by
        // the repeated multiplication.
        if (k < gEnd) fr *= gStep;
        if (k < sEnd)
            sl *= sStep;
        else
            sl = 1.0;
    }
    // When the piece had no frames left, `end` may lie behind the voice's position, which must not
    // move back.
    if (end > done_) done_ = end;
    phase_ = ph, freq_ = fr, slide_ = sl;
    lp_ = lpv, hpLow_ = hpv, held_ = hold, vibratoPhase_ = vph, level_ = level;
    rng_ = gen;
}

// Renders a voice from first to last frame. `out` needs room for VoiceFrames(tone, hold) frames,
// and they are added to its contents, so overlapping voices can share a buffer.
void Synth::RenderVoice(const Tone& tone, float startHz, float endHz, float hold, float velocity,
                        uint32_t seed, float* out) {
    VoiceRender v(tone, startHz, endHz, hold, velocity, seed);
    v.Add(out, v.frames());
}

// Scales the buffer so its loudest sample, of either sign, lands on `peak`. A maximum of 2 with a
// peak of 0.5 gives a factor of 0.25; a mix that is too quiet is raised in the same way.
void Synth::Normalise(std::vector<float>& samples, float peak) {
    float m = 0.0f;
    for (float s : samples) m = std::max(m, std::fabs(s));
    // Silence stays as it is, as dividing by almost nothing would blow it up.
    if (m < 1e-9f) return;
    const float k = peak / m;
    for (float& s : samples) s *= k;
}

// Throws for a bad recipe; the effect's length in frames.
static size_t CheckEffect(const EffectRecipe& r) {
    constexpr std::string_view what = "Effect recipe";
    if (r.layers.empty()) Fail(what, r.name, "has no layers");
    if (!Finite(r.peak) || r.peak <= 0 || r.peak > 1) Fail(what, r.name, "peak must be within (0, 1]");
    size_t total = 0;
    for (size_t i = 0; i < r.layers.size(); ++i) {
        const EffectLayer& l = r.layers[i];
        const std::string where = fmt::format("layer {}", i);
        CheckTone(what, r.name, where, l.tone);
        if (!Finite(l.startHz) || !Finite(l.endHz) || l.startHz <= 0 || l.endHz <= 0)
            Fail(what, r.name, where + ": startHz and endHz must be > 0");
        if (!Finite(l.delay) || !Finite(l.duration) || l.delay < 0 || l.duration < 0)
            Fail(what, r.name, where + ": delay and duration must be >= 0");
        if (l.delay + l.duration + l.tone.envelope.Tail() > Synth::kMaxSeconds)
            Fail(what, r.name, fmt::format("{}: longer than {} s", where, Synth::kMaxSeconds));
        // The effect ends where its last-ending layer does. Effect rounds the delay in the same
        // way when it places a layer, so each layer fits within this total.
        total = std::max(total, static_cast<size_t>(std::lround(l.delay * kRate)) +
                                    Synth::VoiceFrames(l.tone, l.duration));
    }
    return total;
}

AudioClipPtr Synth::Effect(const EffectRecipe& r) {
    const size_t total = CheckEffect(r);
    std::vector<float> mix(total, 0.0f);
    for (size_t i = 0; i < r.layers.size(); ++i) {
        const EffectLayer& l = r.layers[i];
        // The layer's index goes into the seed, so two otherwise equal layers get different noise.
        RenderVoice(l.tone, l.startHz, l.endHz, l.duration, 1.0f, Mix(r.seed, static_cast<uint32_t>(i)),
                    mix.data() + std::lround(l.delay * kRate));
    }
    Normalise(mix, r.peak);
    return AudioClip::FromFloat(r.name, std::move(mix), 1);
}

static void CheckMusic(const MusicRecipe& r) {
    constexpr std::string_view what = "Music recipe";
    if (!Finite(r.bpm) || r.bpm <= 0) Fail(what, r.name, "bpm must be > 0");
    if (!Finite(r.beats) || r.beats <= 0) Fail(what, r.name, "beats must be > 0");
    if (r.length() > Synth::kMaxSeconds)
        Fail(what, r.name, fmt::format("{} s is longer than {} s", r.length(), Synth::kMaxSeconds));
    if (!Finite(r.peak) || r.peak <= 0 || r.peak > 1) Fail(what, r.name, "peak must be within (0, 1]");
    if (r.tracks.empty()) Fail(what, r.name, "has no tracks");

    for (size_t ti = 0; ti < r.tracks.size(); ++ti) {
        const MusicTrack& tr = r.tracks[ti];
        const std::string where = fmt::format("track {} '{}'", ti, tr.name);
        CheckTone(what, r.name, where, tr.tone);
        if (tr.patterns.empty()) Fail(what, r.name, where + ": has no patterns");
        for (size_t pi = 0; pi < tr.patterns.size(); ++pi) {
            const Pattern& p = tr.patterns[pi];
            // A pattern without length would leave ForEachSlot stepping by 0 beats for good.
            if (!Finite(p.beats) || p.beats <= 0)
                Fail(what, r.name, fmt::format("{}: pattern {} beats must be > 0", where, pi));
            for (size_t ni = 0; ni < p.notes.size(); ++ni) {
                const NoteEvent& n = p.notes[ni];
                if (!Finite(n.beat) || !Finite(n.beats) || !Finite(n.velocity) || n.beat < 0 || n.beats < 0 ||
                    n.velocity < 0 || n.note < 0 || n.note > 127)
                    Fail(what, r.name,
                         fmt::format(
                             "{}: pattern {} note {}: beat and length >= 0, velocity >= 0, note 0..127",
                             where, pi, ni));
            }
        }
        for (size_t si = 0; si < tr.order.size(); ++si) {
            // Later code indexes the patterns with this number directly, so a bad one has to be
            // stopped here.
            int pi = tr.order[si].pattern;
            if (pi < 0 || pi >= static_cast<int>(tr.patterns.size()))
                Fail(what, r.name,
                     fmt::format("{}: order slot {} names pattern {}, but there are {}", where, si, pi,
                                 tr.patterns.size()));
        }
    }
}

AudioClipPtr Synth::Music(const MusicRecipe& r) {
    CheckMusic(r);
    const LoopTiming t = TimeLoop(r);
    const double secondsPerBeat = t.secondsPerBeat, framesPerBeat = t.framesPerBeat;
    const size_t total = t.total, ringFrames = t.ringFrames;

    // Notes that ring past the end are added to the start of this ring, so the loop's seam carries
    // its own tails and repeats without a gap.
    std::vector<float> ring(ringFrames, 0.0f);
    struct Rendered {
        int pattern, transpose;
        float cut;
        std::vector<float> samples;
    };
    std::vector<Rendered> cache;
    for (size_t ti = 0; ti < r.tracks.size(); ++ti) {
        const MusicTrack& tr = r.tracks[ti];
        // The cache key does not name the track, and another track has another tone, so entries
        // must not outlive their track.
        cache.clear();
        // A distinct (pattern, transpose, cut) is rendered once and copied to every slot that plays it.
        auto render = [&](int pi, int transpose, float cut) -> const std::vector<float>& {
            for (const Rendered& c : cache)
                if (c.pattern == pi && c.transpose == transpose && c.cut == cut) return c.samples;
            const Pattern& p = tr.patterns[pi];
            // At least the length of the cut pattern, and longer if a note rings past it. Notes
            // that start at or after the cut are left out; those that start before it keep their
            // full length.
            size_t len = static_cast<size_t>(std::llround(cut * framesPerBeat));
            for (const NoteEvent& n : p.notes)
                if (n.beat < cut)
                    len =
                        std::max(len, static_cast<size_t>(std::llround(n.beat * framesPerBeat)) +
                                          VoiceFrames(tr.tone, static_cast<float>(n.beats * secondsPerBeat)));
            Rendered out{pi, transpose, cut, std::vector<float>(len, 0.0f)};
            for (size_t ni = 0; ni < p.notes.size(); ++ni) {
                const NoteEvent& n = p.notes[ni];
                if (n.beat >= cut) continue;
                const float hz = NoteHz(static_cast<float>(n.note + transpose));
                // The seed depends on the track and the note's index but not on the slot, so each
                // repeat of a pattern sounds the same. Both the cache and the tiling of one period
                // rely on that.
                const uint32_t seed = Mix(Mix(r.seed, static_cast<uint32_t>(ti)), static_cast<uint32_t>(ni));
                RenderVoice(tr.tone, hz, hz, static_cast<float>(n.beats * secondsPerBeat), n.velocity, seed,
                            out.samples.data() + std::llround(n.beat * framesPerBeat));
            }
            cache.push_back(std::move(out));
            // This reference holds only until the next push_back, which may move the entries, so
            // the caller adds the samples to the ring straight away.
            return cache.back().samples;
        };

        ForEachSlot(tr, t.span, [&](const PatternSlot& slot, const Pattern&, double pos, float cut) {
            AddWrapped(render(slot.pattern, slot.transpose, cut), ring,
                       static_cast<size_t>(std::llround(pos * framesPerBeat)));
        });
    }
    // Scaling one period is enough, as every copy has the same loudest sample.
    Normalise(ring, r.peak);
    if (ringFrames == total) return AudioClip::FromFloat(r.name, std::move(ring), 1);
    std::vector<float> mix(total);
    for (size_t at = 0; at < total; at += ringFrames)
        std::copy_n(ring.begin(), std::min(ringFrames, total - at), mix.begin() + at);
    return AudioClip::FromFloat(r.name, std::move(mix), 1);
}

// Writes down the voices Effect would render, with the same seeds, start frames and lengths, so
// the two must be changed together.
std::shared_ptr<const SynthPlan> Synth::PlanEffect(const EffectRecipe& r) {
    const size_t total = CheckEffect(r);
    auto plan = std::make_shared<SynthPlan>();
    plan->name = r.name;
    plan->peak = r.peak;
    // An effect does not wrap: its ring is as long as the effect itself.
    plan->ringFrames = plan->frames = total;
    for (size_t i = 0; i < r.layers.size(); ++i) {
        const EffectLayer& l = r.layers[i];
        plan->tones.push_back(l.tone);
        SynthPlan::Voice v;
        v.tone = static_cast<uint32_t>(i);
        v.startHz = l.startHz;
        v.endHz = l.endHz;
        v.hold = l.duration;
        v.velocity = 1.0f;
        v.seed = Mix(r.seed, static_cast<uint32_t>(i));
        v.start = std::lround(l.delay * kRate);
        v.frames = VoiceFrames(l.tone, l.duration);
        v.group = 0;
        v.index = static_cast<uint32_t>(i);
        plan->voices.push_back(v);
    }
    // The stable sort keeps layers that start on the same frame in recipe order.
    std::stable_sort(plan->voices.begin(), plan->voices.end(),
                     [](const SynthPlan::Voice& a, const SynthPlan::Voice& b) { return a.start < b.start; });
    return plan;
}

// The same walk over tracks and pattern slots as Music, writing down each voice instead of rendering it.
std::shared_ptr<const SynthPlan> Synth::PlanMusic(const MusicRecipe& r) {
    CheckMusic(r);
    const LoopTiming t = TimeLoop(r);
    const double secondsPerBeat = t.secondsPerBeat, framesPerBeat = t.framesPerBeat;
    const size_t total = t.total, ringFrames = t.ringFrames;
    const auto ring = static_cast<int64_t>(ringFrames);

    auto plan = std::make_shared<SynthPlan>();
    plan->name = r.name;
    plan->peak = r.peak;
    plan->ringFrames = ringFrames;
    plan->frames = total;
    std::vector<SynthPlan::Voice>& voices = plan->voices;
    uint32_t group = 0;
    for (size_t ti = 0; ti < r.tracks.size(); ++ti) {
        const MusicTrack& tr = r.tracks[ti];
        plan->tones.push_back(tr.tone);
        ForEachSlot(tr, t.span, [&](const PatternSlot& slot, const Pattern& p, double pos, float cut) {
            // Where the slot's rendering lands in the ring; it wraps past the end as often as it is long.
            const auto at =
                static_cast<int64_t>(static_cast<size_t>(std::llround(pos * framesPerBeat)) % ringFrames);
            // The number of passes round the ring this slot reaches into, at least 1 even if it
            // has no notes.
            int64_t copies = 1;
            for (size_t ni = 0; ni < p.notes.size(); ++ni) {
                const NoteEvent& n = p.notes[ni];
                if (n.beat >= cut) continue;
                const float hold = static_cast<float>(n.beats * secondsPerBeat);
                const auto begin = at + std::llround(n.beat * framesPerBeat);
                const auto frames = static_cast<int64_t>(VoiceFrames(tr.tone, hold));
                SynthPlan::Voice v;
                v.tone = static_cast<uint32_t>(ti);
                v.startHz = v.endHz = NoteHz(static_cast<float>(n.note + slot.transpose));
                v.hold = hold;
                v.velocity = n.velocity;
                v.seed = Mix(Mix(r.seed, static_cast<uint32_t>(ti)), static_cast<uint32_t>(ni));
                v.frames = static_cast<size_t>(frames);
                v.index = static_cast<uint32_t>(ni);
                // A voice gets one copy for each pass it touches. With a ring of 1000, a voice
                // beginning at 900 and lasting 300 frames touches passes 0 and 1.
                const int64_t first = begin / ring, last = (begin + frames - 1) / ring;
                for (int64_t c = first; c <= last; ++c) {
                    // In that example the copies start at 900 and -100. A negative start means the
                    // voice is already 100 frames in when the ring begins.
                    v.start = begin - c * ring;
                    v.group = group + static_cast<uint32_t>(c);
                    // The next copy is pushed right after this one, so its index is known in
                    // advance; -1 ends the chain.
                    v.nextCopy = c < last ? static_cast<int32_t>(voices.size() + 1) : -1;
                    voices.push_back(v);
                }
                copies = std::max(copies, last + 1);
            }
            // Moves past all the group numbers this slot may have used, so voices share a group
            // only if they belong to the same slot and the same pass.
            group += static_cast<uint32_t>(copies);
        });
    }
    // By start; the links to next copies follow the voices to their new places.
    std::vector<uint32_t> order(voices.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return voices[a].start < voices[b].start; });
    std::vector<int32_t> where(voices.size());
    // Inverts the order, from old index to new place: if the order is 2, 0, 1, then old voice 2 is
    // now at 0, voice 0 at 1 and voice 1 at 2. The links are translated through this table below.
    for (uint32_t i = 0; i < order.size(); ++i) where[order[i]] = static_cast<int32_t>(i);
    std::vector<SynthPlan::Voice> sorted;
    sorted.reserve(voices.size());
    for (uint32_t i : order) {
        sorted.push_back(voices[i]);
        if (sorted.back().nextCopy >= 0) sorted.back().nextCopy = where[sorted.back().nextCopy];
    }
    voices = std::move(sorted);
    return plan;
}

AudioClipPtr Synth::EffectStream(const EffectRecipe& recipe) {
    auto plan = PlanEffect(recipe);
    // Read before the plan is moved into the source; the arguments of one call have no fixed
    // order, so reading it there could find the pointer already empty.
    const size_t frames = plan->frames;
    return std::make_shared<AudioClip>(recipe.name, frames, 1,
                                       std::make_shared<SynthSource>(std::move(plan)));
}

AudioClipPtr Synth::MusicStream(const MusicRecipe& recipe) {
    auto plan = PlanMusic(recipe);
    // Taken out first for the same reason as in EffectStream.
    const size_t frames = plan->frames;
    return std::make_shared<AudioClip>(recipe.name, frames, 1,
                                       std::make_shared<SynthSource>(std::move(plan)));
}

float Synth::NoteHz(float note) {
    // Note 69 is 440 Hz and 12 notes double the frequency, so 81 gives 880. Fractions of a note
    // work too.
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

// Reads a note name into a MIDI number, counting C-1 as 0. C#5 is 12 * 6 + 1 = 73 and Bb3 is 12 *
// 4 + 10 = 58. Any malformed name throws.
int Synth::ParseNote(std::string_view name) {
    auto bad = [&](const char* why) -> int {
        throw std::invalid_argument(
            fmt::format("note '{}': {} (expected a letter A-G, optional # or b, "
                        "and an octave, e.g. A4, C#5, Bb3)",
                        name, why));
    };
    if (name.empty()) return bad("empty");
    static constexpr int kPitch[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return bad("not a note letter");
    int pc = kPitch[letter - 'A'];
    size_t i = 1;
    // A flat on C or a sharp on B goes beyond the octave, and the sum below carries it over: Cb4
    // comes out as 59, the same as B3.
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) pc += name[i++] == '#' ? 1 : -1;
    bool negative = false;
    if (i < name.size() && name[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= name.size()) return bad("no octave");
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return bad("octave is not a number");
        octave = octave * 10 + (name[i] - '0');
        // Checked digit by digit, so a long run of digits cannot overflow the int.
        if (octave > 20) return bad("octave out of range");
    }
    if (negative) octave = -octave;
    const int note = 12 * (octave + 1) + pc;
    if (note < 0 || note > 127) return bad("outside MIDI notes 0..127");
    return note;
}

int Synth::MinorNote(int degree, int root) {
    static constexpr int kSteps[7] = {0, 2, 3, 5, 7, 8, 10};
    // Division rounded down, also for negative degrees, so that idx stays within 0..6. Degree -1
    // gives octave -1 and idx 6, which is root - 2; degree 7 gives root + 12.
    int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int idx = degree - octave * 7;
    return root + 12 * octave + kSteps[idx];
}

// Builds a pattern from tokens separated by spaces, one per step. With steps of 0.5 beats, "x - .
// C4+E4" makes a hit at beat 0 lasting 1 beat, a rest, and two notes at beat 1.5, in a pattern of
// 2 beats.
Pattern Pattern::Steps(std::string_view steps, float stepBeats, int hitNote) {
    if (!std::isfinite(stepBeats) || stepBeats <= 0)
        throw std::invalid_argument(fmt::format("pattern '{}': step length must be > 0 beats", steps));
    Pattern p;
    std::vector<size_t> sounding;  // indices of the notes the previous step started or held
    int step = 0;
    size_t i = 0;
    while (i < steps.size()) {
        while (i < steps.size() && std::isspace(static_cast<unsigned char>(steps[i]))) ++i;
        if (i >= steps.size()) break;
        size_t j = i;
        while (j < steps.size() && !std::isspace(static_cast<unsigned char>(steps[j]))) ++j;
        const std::string_view tok = steps.substr(i, j - i);
        i = j;
        // A bar line is there for the reader and takes no time.
        if (tok == "|") continue;
        // Multiplied from the step number instead of summed up, so rounding does not build up over
        // a long pattern.
        const float beat = step * stepBeats;
        if (tok == ".") {
            // After a rest there is nothing left to hold, so a "-" that follows is an error.
            sounding.clear();
        } else if (tok == "-") {
            if (sounding.empty())
                throw std::invalid_argument(
                    fmt::format("pattern '{}': step {} holds '-' but no note is sounding", steps, step + 1));
            // A hold lengthens every note of a chord.
            for (size_t k : sounding) p.notes[k].beats += stepBeats;
        } else {
            sounding.clear();
            if (tok == "x" || tok == "X") {
                sounding.push_back(p.notes.size());
                p.notes.push_back({beat, stepBeats, hitNote, tok == "X" ? 1.0f : 0.6f});
            } else {
                size_t a = 0;
                // The bound includes the size itself so that a trailing '+', as in "C4+", yields
                // an empty last name, which ParseNote rejects.
                while (a <= tok.size()) {
                    size_t b = tok.find('+', a);
                    if (b == std::string_view::npos) b = tok.size();
                    int note;
                    try {
                        note = Synth::ParseNote(tok.substr(a, b - a));
                    } catch (const std::invalid_argument& e) {
                        throw std::invalid_argument(
                            fmt::format("pattern '{}': step {} '{}': {}", steps, step + 1, tok, e.what()));
                    }
                    sounding.push_back(p.notes.size());
                    p.notes.push_back({beat, stepBeats, note, 1.0f});
                    a = b + 1;
                }
            }
        }
        ++step;
    }
    // Text made only of spaces and bar lines gets here; refusing it keeps a pattern's length above
    // 0.
    if (step == 0) throw std::invalid_argument("pattern: no steps");
    p.beats = step * stepBeats;
    return p;
}

}  // namespace engine
