/*
 * Builds clips from samples in memory or from a stream source, and measures their peak. Both
 * constructors validate after the members are set, so a bad clip throws before anyone can hold it.
 * The factories only prepare the sample vector and pass it on to the in-memory constructor.
 */
#include "platform/audio/AudioClip.h"

#include <fmt/format.h>

#include <atomic>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {
// Starts at 1 and is atomic, so clips built on different threads still get distinct ids.
std::atomic<uint64_t> g_nextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), id_(g_nextClipId++) {
    if (channels_ != 1 && channels_ != 2)
        throw std::invalid_argument(fmt::format(
            "AudioClip '{}': {} channels; only mono (1) or stereo (2) are supported", name_, channels_));
    // Needs the channel check above, since a count of 0 would divide by zero here. Five samples in
    // stereo leave a remainder of 1 and throw.
    if (samples_.size() % channels_ != 0)
        throw std::invalid_argument(fmt::format(
            "AudioClip '{}': {} samples is not a whole number of stereo frames", name_, samples_.size()));
    frames_ = samples_.size() / channels_;
}

AudioClip::AudioClip(std::string name, size_t frames, int channels, std::shared_ptr<AudioStreamSource> source)
    : name_(std::move(name)),
      channels_(channels),
      frames_(frames),
      source_(std::move(source)),
      id_(g_nextClipId++) {
    if (channels_ != 1 && channels_ != 2)
        throw std::invalid_argument(fmt::format(
            "AudioClip '{}': {} channels; only mono (1) or stereo (2) are supported", name_, channels_));
    if (!source_)
        throw std::invalid_argument(fmt::format("AudioClip '{}': a streamed clip needs a source", name_));
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> samples, int channels) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels);
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, const int16_t* samples, size_t count,
                                                int channels) {
    std::vector<float> f(count);
    // Maps -32768 to exactly -1 and 32767 to just under 1, so no input leaves the range.
    for (size_t i = 0; i < count; ++i) f[i] = static_cast<float>(samples[i]) / 32768.0f;
    return std::make_shared<AudioClip>(std::move(name), std::move(f), channels);
}

float AudioClip::Peak() const {
    float p = 0.0f;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    // A streamed clip has no samples_, so the loop above leaves p at 0 and the peak comes from
    // reading its own new stream in blocks.
    if (source_ && frames_ > 0) {
        std::unique_ptr<AudioStream> in = source_->Open();
        std::vector<float> block(4096 * static_cast<size_t>(channels_));
        for (size_t at = 0; at < frames_;) {
            // The last block is cut short because Read wraps to the clip's start: 10000 frames are
            // read as 4096, 4096 and 1808.
            const size_t n = std::min<size_t>(4096, frames_ - at);
            in->Read(block.data(), n);
            for (size_t i = 0; i < n * channels_; ++i) p = std::max(p, std::fabs(block[i]));
            at += n;
        }
    }
    return p;
}

}  // namespace engine
