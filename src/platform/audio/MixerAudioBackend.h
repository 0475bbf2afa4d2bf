#pragma once
// Sound through SDL2_mixer. Every voice is a mixer channel playing a Mix_Chunk that holds our PCM
// converted to the device's rate, channel count and sample format.
//
// Pitch is playback rate, done by resampling the clip once per distinct pitch (kept in a cache until the
// clip is gone), so a pitched voice costs no more to mix than any other. Changing a playing voice's pitch,
// loop or position restarts its channel at the current position with the matching chunk.
// A looping voice started part-way in plays a copy of the chunk rotated to start there, which loops
// exactly like the original from that point; this keeps position control over long music loops.
// Positions come from the frames the mixer has actually pulled from each channel (counted in a channel
// effect on the audio thread), not from the frame clock.
//
// A streamed clip (long music) is never converted whole: its voice loops a short ring of device frames
// and Update, once a frame, renders the next stretch into the part of the ring already played, a bounded
// amount each time. The ring holds about 0.7 s, so a frame that stalls for less than that is not heard; a
// longer stall is heard as a gap (the channel effect silences frames not yet written) and playback
// carries on at the right position. Resampling is the same per frame as a whole conversion, so a stream
// plays the very samples the converted clip would. A stream whose level pass is not done yet (see
// AudioStreamSource::Prepare) is an active voice that waits, advancing that pass a slice a frame, and
// starts sounding once it is done.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend final : public AudioBackend {
public:
    // Opens the default audio device (SDL_AUDIODRIVER picks the driver). Throws std::runtime_error with
    // SDL's reason when there is no device; only one can be open at a time.
    explicit MixerAudioBackend(int voices = kDefaultVoices);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    const char* name() const override { return "SDL2_mixer"; }
    bool silent() const override { return false; }
    VoiceId Start(const VoiceStart& v) override;
    void Stop(VoiceId id) override;
    void SetPaused(VoiceId id, bool paused) override;
    void SetVolume(VoiceId id, float volume) override;
    void SetPitch(VoiceId id, float pitch) override;
    void SetLoop(VoiceId id, bool loop) override;
    void Seek(VoiceId id, float seconds) override;
    bool IsActive(VoiceId id) const override;
    bool IsPaused(VoiceId id) const override;
    float Position(VoiceId id) const override;
    int ActiveVoices() const override;
    void PauseAll() override;
    void ResumeAll() override;
    bool pausedAll() const override { return pausedAll_; }
    void Update(float dt) override;
    void Prepare(const AudioClipPtr& clip, float pitch = 1.0f) override;

    int deviceRate() const { return rate_; }
    int deviceChannels() const { return channels_; }
    std::string deviceDriver() const;
    size_t cachedChunks() const { return cache_.size(); }

private:
    struct Converted {
        uint64_t clipId = 0;
        long pitchKey = 0;
        std::weak_ptr<const AudioClip> clip;
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    struct Stream;
    struct Slot {
        VoiceId id = 0;
        AudioClipPtr clip;
        Converted* converted = nullptr;
        Mix_Chunk* own = nullptr;  // a rotated or offset chunk only this voice plays
        std::vector<uint8_t> ownBytes;
        double offset = 0;  // clip seconds at the chunk's first frame
        float volume = 1, pitch = 1;
        bool loop = false, paused = false, oneShot = false;
        uint64_t order = 0;
        std::atomic<uint64_t> mixedFrames{0};  // written by the audio thread
        // Streamed clips.
        std::unique_ptr<Stream> stream;
        bool pending = false;  // waiting for the clip's level pass; starts at pendingOffset once done
        double pendingOffset = 0;
        std::atomic<bool> streaming{false};  // the channel plays a stream ring (read by the audio thread)
        std::atomic<uint64_t> written{0};    // frames of the stream ring written since its launch
    };

    Slot* Find(VoiceId id);
    const Slot* Find(VoiceId id) const;
    int Channel(const Slot& s) const { return static_cast<int>(&s - slots_.data()); }
    Converted& Convert(const AudioClipPtr& clip, float pitch);
    // (Re)starts the slot's channel at `offset` seconds with its current pitch and loop.
    void Launch(Slot& s, double offset);
    void Halt(Slot& s);
    void Release(Slot& s);
    double PositionOf(const Slot& s) const;
    // Started and not finished: a waiting stream counts, a stream past its end (not looping) does not.
    bool Live(const Slot& s) const;
    void LaunchStream(Slot& s, double offset);
    // Starts the slot's chunk on its channel (held silent and paused when the slot or all sound is).
    void PlayOnChannel(Slot& s, int ch, Mix_Chunk* chunk, int loops);
    // Renders up to `most` frames of the stream into the ring's free part.
    void FillStream(Slot& s, size_t most);
    static void CountFrames(int channel, void* stream, int len, void* udata);

    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<Converted>> cache_;
    int rate_ = 0;
    int channels_ = 0;
    uint16_t format_ = 0;
    int frameBytes_ = 0;
    uint32_t generation_ = 0;
    uint64_t order_ = 0;
    bool pausedAll_ = false;
    bool warnedFull_ = false;
};

}  // namespace engine
