#pragma once
// Synthesised sound made as it plays. A recipe is first laid out as a plan: every voice with its start,
// nothing rendered (microseconds, a few hundred kilobytes for a minute of music). A reader then renders
// the plan a block at a time, keeping only the voices sounding at the read position, and gives exactly
// the samples the whole render (Synth::Music, Synth::Effect) would, in the same order, loop point included.
//
// Sums are kept in the whole render's order, since float addition is not associative: the voices of one
// pattern slot (a group) are added together first, in note order, then groups join the mix in order.
//
// The level is the one thing a reader cannot know from the start: the loudest sample sets the gain. The
// source finds it by one pass over the loop, done in slices (Prepare) before the first read.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

namespace engine {

struct SynthPlan {
    struct Voice {
        uint32_t tone = 0;  // index into tones
        float startHz = 440.0f, endHz = 440.0f, hold = 0.0f, velocity = 1.0f;
        uint32_t seed = 0;
        // Ring frame of the voice's first frame: negative for a tail carried over the ring's end, which
        // also sounds (as its own copy) at the end of the ring.
        int64_t start = 0;
        size_t frames = 0;
        uint32_t group = 0;  // voices of a group are summed together (by index) before joining the mix
        uint32_t index = 0;
        int32_t nextCopy = -1;  // the same voice one ring later (its tail wrapped to the start), if any
    };
    std::string name;
    std::vector<Tone> tones;
    std::vector<Voice> voices;  // by start
    size_t ringFrames = 0;      // the mix repeats every ringFrames
    size_t frames = 0;          // the clip: the ring tiled, a whole number of times
    float peak = 0.9f;          // loudest sample wanted
};

// Renders a plan from any position, wrapping at the clip's end.
class SynthReader final : public AudioStream {
public:
    // gain 1 reads the mix as summed, before levelling.
    SynthReader(std::shared_ptr<const SynthPlan> plan, float gain);

    void Read(float* out, size_t frames) override;
    void Seek(size_t frame) override;
    size_t position() const override { return pos_; }

private:
    friend class SynthSource;
    struct Active {
        VoiceRender voice;
        uint32_t plan;  // index into the plan's voices
    };
    void Admit(uint32_t planIndex, size_t skip);
    void Render(float* out, size_t n);  // n frames from ringPos_, not past the ring's end
    void Wrap();                        // the ring starts over: tails carry on as their next copies

    std::shared_ptr<const SynthPlan> plan_;
    float gain_;
    size_t pos_ = 0, ringPos_ = 0, next_ = 0;
    std::vector<Active> active_;  // by (group, index)
    std::vector<float> group_;
};

// The source of a streamed synth clip: the plan and, once found, its gain.
class SynthSource final : public AudioStreamSource {
public:
    explicit SynthSource(std::shared_ptr<const SynthPlan> plan);

    bool Prepare(double budgetMs) override;
    bool ready() const override { return ready_; }
    std::unique_ptr<AudioStream> Open() override;
    const SynthPlan& plan() const { return *plan_; }
    float gain() const { return gain_; }

private:
    std::shared_ptr<const SynthPlan> plan_;
    std::unique_ptr<SynthReader> scan_;  // the level pass, while it runs
    // A reader at frame 0 as the level pass leaves it: tails from the loop's end already sounding, so an
    // Open costs a copy instead of rendering those tails up to the start again.
    std::unique_ptr<SynthReader> atStart_;
    size_t scanned_ = 0;
    float loudest_ = 0.0f;
    float gain_ = 1.0f;
    bool ready_ = false;
};

}  // namespace engine
