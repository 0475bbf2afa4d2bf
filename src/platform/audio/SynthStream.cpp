/*
 * Mixes a laid-out plan of voices into sound block by block, so a clip plays without being held
 * whole. Read cuts each request at the ends of the ring and the clip, Render starts the voices
 * that fall due and sums them, and Wrap carries unfinished voices into the next pass of the ring.
 * SynthSource first runs one reader over a whole ring to find the loudest sample, then hands out
 * copies of that reader, rewound and with the gain set.
 */
#include "platform/audio/SynthStream.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Fixes the order in which voices are summed. Float addition depends on order, so it must not vary
// with when a voice was admitted.
bool Before(const SynthPlan::Voice& a, const SynthPlan::Voice& b) {
    return a.group != b.group ? a.group < b.group : a.index < b.index;
}
}  // namespace

SynthReader::SynthReader(std::shared_ptr<const SynthPlan> plan, float gain)
    : plan_(std::move(plan)), gain_(gain) {
    Seek(0);
}

void SynthReader::Admit(uint32_t planIndex, size_t skip) {
    const SynthPlan::Voice& v = plan_->voices[planIndex];
    Active a{VoiceRender(plan_->tones[v.tone], v.startHz, v.endHz, v.hold, v.velocity, v.seed), planIndex};
    if (skip) a.voice.Skip(skip);
    auto at = std::upper_bound(
        active_.begin(), active_.end(), v,
        [this](const SynthPlan::Voice& x, const Active& y) { return Before(x, plan_->voices[y.plan]); });
    active_.insert(at, std::move(a));
}

// Relies on the plan's voices being sorted by start. A voice already sounding is admitted with its
// past frames skipped: start 100, 50 frames, seek to 120 skips 20. One starting exactly at the
// position is left for Render.
void SynthReader::Seek(size_t frame) {
    const SynthPlan& p = *plan_;
    pos_ = p.frames ? frame % p.frames : 0;
    ringPos_ = p.ringFrames ? pos_ % p.ringFrames : 0;
    active_.clear();
    const auto r = static_cast<int64_t>(ringPos_);
    next_ = 0;
    for (uint32_t i = 0; i < p.voices.size() && p.voices[i].start < r; ++i) {
        const SynthPlan::Voice& v = p.voices[i];
        if (v.start + static_cast<int64_t>(v.frames) > r) Admit(i, static_cast<size_t>(r - v.start));
        next_ = i + 1;
    }
}

// A voice still sounding at the ring's end goes on, running state intact, as its nextCopy entry;
// those without one are dropped. The new indices may order differently, hence the sort.
void SynthReader::Wrap() {
    std::vector<Active> carried;
    for (Active& a : active_) {
        const int32_t next = plan_->voices[a.plan].nextCopy;
        if (next >= 0 && a.voice.done() < a.voice.frames())
            carried.push_back({std::move(a.voice), static_cast<uint32_t>(next)});
    }
    std::stable_sort(carried.begin(), carried.end(), [this](const Active& x, const Active& y) {
        return Before(plan_->voices[x.plan], plan_->voices[y.plan]);
    });
    active_ = std::move(carried);
    ringPos_ = 0;
    const auto& vs = plan_->voices;
    // Voices with a negative start are tails from the previous pass, already carried over, so
    // admitting resumes at the first start of 0 or later.
    next_ = static_cast<size_t>(
        std::lower_bound(vs.begin(), vs.end(), int64_t{0},
                         [](const SynthPlan::Voice& v, int64_t s) { return v.start < s; }) -
        vs.begin());
}

// Expects n to stay within the current ring and leaves moving the position to Read. Each group is
// summed on its own before joining the mix, which keeps the rounding the same for any block size.
void SynthReader::Render(float* out, size_t n) {
    const SynthPlan& p = *plan_;
    std::fill_n(out, n, 0.0f);
    const auto r = static_cast<int64_t>(ringPos_);
    while (next_ < p.voices.size() && p.voices[next_].start < r + static_cast<int64_t>(n)) {
        Admit(static_cast<uint32_t>(next_), 0);
        ++next_;
    }
    if (group_.size() < n) group_.resize(n);
    for (size_t i = 0; i < active_.size();) {
        const uint32_t g = p.voices[active_[i].plan].group;
        size_t j = i + 1;
        while (j < active_.size() && p.voices[active_[j].plan].group == g) ++j;
        // A lone voice adds straight into the mix: 0 + v is v, so the sum is the same as through its group.
        float* dst = out;
        size_t lo = n, hi = 0;
        if (j - i > 1) {
            dst = group_.data();
            std::fill_n(dst, n, 0.0f);
        }
        for (size_t k = i; k < j; ++k) {
            Active& a = active_[k];
            const int64_t s = p.voices[a.plan].start;
            // A voice due inside this block starts part-way in: start 1000 with the block at 900
            // gives offset 100.
            const size_t off = s > r ? static_cast<size_t>(s - r) : 0;
            const size_t count = std::min(n - off, a.voice.frames() - a.voice.done());
            a.voice.Add(dst + off, count);
            lo = std::min(lo, off);
            hi = std::max(hi, off + count);
        }
        if (dst != out)
            for (size_t f = lo; f < hi; ++f) out[f] += dst[f];
        i = j;
    }
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [](const Active& a) { return a.voice.done() >= a.voice.frames(); }),
                  active_.end());
}

void SynthReader::Read(float* out, size_t frames) {
    const SynthPlan& p = *plan_;
    if (p.frames == 0 || p.ringFrames == 0) {
        std::fill_n(out, frames, 0.0f);
        return;
    }
    while (frames > 0) {
        // No block crosses a ring or clip end. With a ring of 100 and a clip of 250, Wrap runs at
        // 100 and 200, and Seek at 250.
        const size_t n = std::min({frames, p.ringFrames - ringPos_, p.frames - pos_});
        Render(out, n);
        if (gain_ != 1.0f)
            for (size_t i = 0; i < n; ++i) out[i] *= gain_;
        out += n;
        frames -= n;
        pos_ += n;
        ringPos_ += n;
        if (pos_ == p.frames && ringPos_ != p.ringFrames)
            Seek(0);  // a clip that ends part-way through a ring: the loop starts the ring over
        else if (ringPos_ == p.ringFrames)
            Wrap();
        if (pos_ == p.frames) pos_ = 0;
    }
}

SynthSource::SynthSource(std::shared_ptr<const SynthPlan> plan) : plan_(std::move(plan)) {}

// Resumable: returns false when the budget runs out and carries on from scanned_ next time. The
// clock is checked after a block, so even a zero budget makes progress.
bool SynthSource::Prepare(double budgetMs) {
    if (ready_) return true;
    using clock = std::chrono::steady_clock;
    const auto until = clock::now() + std::chrono::duration<double, std::milli>(budgetMs);
    if (!scan_) scan_ = std::make_unique<SynthReader>(plan_, 1.0f);
    // Blocks of ~23 ms of sound: well under a tenth of a millisecond each, so the budget holds closely.
    constexpr size_t kBlock = 1024;
    float block[kBlock];
    const size_t ring = plan_->ringFrames;
    while (scanned_ < ring) {
        const size_t n = std::min(kBlock, ring - scanned_);
        scan_->Read(block, n);
        for (size_t i = 0; i < n; ++i) loudest_ = std::max(loudest_, std::fabs(block[i]));
        scanned_ += n;
        if (scanned_ < ring && clock::now() >= until) return false;
    }
    // As Synth::Normalise: silence stays as it is.
    gain_ = loudest_ < 1e-9f ? 1.0f : plan_->peak / loudest_;
    // Having read one whole ring, the pass stands at the ring's start, which is also the clip's.
    scan_->gain_ = gain_;
    // In a clip longer than its ring, pos_ would otherwise still stand one ring in.
    scan_->pos_ = 0;
    atStart_ = std::move(scan_);
    ready_ = true;
    return true;
}

// Blocks until the level is known. Each stream is a copy, so atStart_ stays at the start for the
// next one.
std::unique_ptr<AudioStream> SynthSource::Open() {
    while (!Prepare(1e9)) {
    }
    return std::make_unique<SynthReader>(*atStart_);
}

}  // namespace engine
