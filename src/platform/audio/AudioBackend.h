#pragma once
// What plays sound: a fixed set of voices, each one clip playing at a volume, a pitch, looping or not.
// AudioChannel drives it; MixerAudioBackend plays through SDL2_mixer, SilentAudioBackend only keeps
// the state (headless runs, tests). Both behave the same, down to which voice is taken when all are busy.
//
// Voices are one of two kinds: a channel's own clip (music, loops) or a one-shot. When every voice is
// busy, a new voice takes the oldest one-shot's place; a channel's own clip is never cut off for it.
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace engine {

// 0 is "no voice". An id names one playback; once it ends the id never comes back to life.
using VoiceId = uint32_t;

struct VoiceStart {
    AudioClipPtr clip;
    float offset = 0.0f;  // seconds into the clip
    float volume = 1.0f;  // 0..1, mute already applied
    float pitch = 1.0f;   // playback rate: 2 = an octave up and half as long
    bool loop = false;
    bool oneShot = false;
};

class AudioBackend {
public:
    static constexpr int kDefaultVoices = 32;
    static constexpr int kMaxVoices = 64;

    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual bool silent() const = 0;

    // 0 when the clip is empty or no voice could be had (a warning is logged the first time).
    virtual VoiceId Start(const VoiceStart& v) = 0;
    virtual void Stop(VoiceId id) = 0;
    virtual void SetPaused(VoiceId id, bool paused) = 0;
    virtual void SetVolume(VoiceId id, float volume) = 0;
    virtual void SetPitch(VoiceId id, float pitch) = 0;
    virtual void SetLoop(VoiceId id, bool loop) = 0;
    virtual void Seek(VoiceId id, float seconds) = 0;
    // Started and not yet ended or stopped; a paused voice is still active.
    virtual bool IsActive(VoiceId id) const = 0;
    virtual bool IsPaused(VoiceId id) const = 0;
    // Seconds into the clip (0 for an id that is not active).
    virtual float Position(VoiceId id) const = 0;
    virtual int ActiveVoices() const = 0;

    // Everything stops advancing (the app went to the background); voices paused one by one stay paused
    // after ResumeAll. Voices started meanwhile begin paused.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
    virtual bool pausedAll() const = 0;

    // Once per frame with the real (unscaled) frame time: ends finished voices, advances the model.
    virtual void Update(float dt) = 0;
    // Converts a clip for the device ahead of its first play, so that play does not stall a frame.
    virtual void Prepare(const AudioClipPtr& /*clip*/, float /*pitch*/ = 1.0f) {}
};

namespace detail {
// Voice ids carry their slot in the low bits and a generation above it.
constexpr uint32_t kVoiceSlotBits = 6;
inline VoiceId MakeVoiceId(int slot, uint32_t generation) {
    return (generation << kVoiceSlotBits) | static_cast<uint32_t>(slot);
}
inline int VoiceSlot(VoiceId id) {
    return static_cast<int>(id & ((1u << kVoiceSlotBits) - 1));
}

// The slot for a new voice: a free one, else the oldest one-shot, else -1.
template <typename Slot>
int PickVoiceSlot(const Slot* slots, int count, bool (*active)(const Slot&)) {
    int oldest = -1;
    for (int i = 0; i < count; ++i) {
        if (!active(slots[i])) return i;
        if (slots[i].oneShot && (oldest < 0 || slots[i].order < slots[oldest].order)) oldest = i;
    }
    return oldest;
}
}  // namespace detail

}  // namespace engine
