#pragma once
// A piece of sound in memory: interleaved PCM at 44100 Hz, mono or stereo, kept as float.
// Clips are made once (synthesised at start-up) and shared: channels, backends and caches hold
// std::shared_ptr<AudioClip>, so a clip lives while anything can still play it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    // Samples are interleaved (L R L R for stereo) in -1..1. Throws std::invalid_argument when the
    // channel count is not 1 or 2 or the sample count is not a whole number of frames.
    AudioClip(std::string name, std::vector<float> samples, int channels);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    static std::shared_ptr<AudioClip> FromFloat(std::string name, std::vector<float> samples, int channels);
    // 16-bit PCM, interleaved; count is in samples (frames * channels).
    static std::shared_ptr<AudioClip> FromInt16(std::string name, const int16_t* samples, size_t count,
                                                int channels);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return kSampleRate; }
    size_t frames() const { return channels_ ? samples_.size() / channels_ : 0; }
    float length() const { return static_cast<float>(frames()) / kSampleRate; }
    const std::vector<float>& samples() const { return samples_; }
    // Never reused within a process, so caches can key on it safely after a clip is gone.
    uint64_t id() const { return id_; }
    // Largest absolute sample value.
    float Peak() const;

private:
    std::string name_;
    std::vector<float> samples_;
    int channels_;
    uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
