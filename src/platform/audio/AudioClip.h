#pragma once
// A piece of sound: interleaved PCM at 44100 Hz, mono or stereo, kept as float. Most clips hold their
// samples in memory; a streamed clip (long synthesised music) makes them as they are read, so it costs
// next to nothing until it plays and is never held whole. Clips are shared: channels, backends and caches
// hold std::shared_ptr<AudioClip>, so a clip lives while anything can still play it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Reads a streamed clip from a position onwards.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // The next `frames` frames, interleaved, into out; past the clip's end it carries on from its start,
    // as a loop does.
    virtual void Read(float* out, size_t frames) = 0;
    virtual void Seek(size_t frame) = 0;
    virtual size_t position() const = 0;
};

// Where a streamed clip's samples come from.
class AudioStreamSource {
public:
    virtual ~AudioStreamSource() = default;
    // Some sources need a pass over the sound before the first read (a synthesised loop finds its level):
    // this does up to `budgetMs` of that work, continuing where the last call stopped; true once none is
    // left. Only the thread that plays the clip calls it.
    virtual bool Prepare(double budgetMs) = 0;
    virtual bool ready() const = 0;
    // A reader at frame 0; what Prepare has not done yet is done first, all at once.
    virtual std::unique_ptr<AudioStream> Open() = 0;
};

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    // Samples are interleaved (L R L R for stereo) in -1..1. Throws std::invalid_argument when the
    // channel count is not 1 or 2 or the sample count is not a whole number of frames.
    AudioClip(std::string name, std::vector<float> samples, int channels);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // A streamed clip of `frames` frames.
    AudioClip(std::string name, size_t frames, int channels, std::shared_ptr<AudioStreamSource> source);

    static std::shared_ptr<AudioClip> FromFloat(std::string name, std::vector<float> samples, int channels);
    // 16-bit PCM, interleaved; count is in samples (frames * channels).
    static std::shared_ptr<AudioClip> FromInt16(std::string name, const int16_t* samples, size_t count,
                                                int channels);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return kSampleRate; }
    size_t frames() const { return frames_; }
    float length() const { return static_cast<float>(frames()) / kSampleRate; }
    // Empty for a streamed clip.
    const std::vector<float>& samples() const { return samples_; }
    bool streamed() const { return source_ != nullptr; }
    const std::shared_ptr<AudioStreamSource>& source() const { return source_; }
    // Never reused within a process, so caches can key on it safely after a clip is gone.
    uint64_t id() const { return id_; }
    // Largest absolute sample value (a streamed clip is read through for it).
    float Peak() const;

private:
    std::string name_;
    std::vector<float> samples_;
    int channels_;
    size_t frames_ = 0;
    std::shared_ptr<AudioStreamSource> source_;
    uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
