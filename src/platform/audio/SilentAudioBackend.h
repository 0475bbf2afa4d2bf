#pragma once
// Plays nothing, but keeps every voice's state as a real device would: positions advance with the
// frame time at the voice's pitch, loops wrap, ends end, pauses hold. Used headless and in tests.
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
public:
    explicit SilentAudioBackend(int voices = kDefaultVoices);

    const char* name() const override { return "silent"; }
    bool silent() const override { return true; }
    VoiceId Start(const VoiceStart& v) override;
    void Stop(VoiceId id) override;
    void SetPaused(VoiceId id, bool paused) override;
    void SetVolume(VoiceId id, float volume) override;
    void SetPitch(VoiceId id, float pitch) override;
    void SetLoop(VoiceId id, bool loop) override;
    void Seek(VoiceId id, float seconds) override;
    bool IsActive(VoiceId id) const override { return Find(id) != nullptr; }
    bool IsPaused(VoiceId id) const override;
    float Position(VoiceId id) const override;
    int ActiveVoices() const override;
    void PauseAll() override { pausedAll_ = true; }
    void ResumeAll() override { pausedAll_ = false; }
    bool pausedAll() const override { return pausedAll_; }
    void Update(float dt) override;

    // What tests look at beyond the common interface.
    float Volume(VoiceId id) const;
    float Pitch(VoiceId id) const;
    const AudioClip* Clip(VoiceId id) const;
    std::vector<VoiceId> ActiveIds() const;

private:
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        double position = 0;  // seconds
        float volume = 1, pitch = 1;
        bool loop = false, paused = false, oneShot = false;
        uint64_t order = 0;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    std::vector<Voice> voices_;
    uint32_t generation_ = 0;
    uint64_t order_ = 0;
    bool pausedAll_ = false;
    bool warnedFull_ = false;
};

}  // namespace engine
