#pragma once
// Owns the audio backend of the process. The app makes one at start-up (real device, or silent when
// headless or when no device opens), pauses it when the window loses focus and updates it once a frame.
// Channels made while no system exists use a process-wide silent one, so game code runs in any test.
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace engine {

enum class AudioMode {
    Auto,    // the SDL2_mixer device; silent, with one log line, when it cannot open
    Silent,  // never touch a device (headless runs, tests)
};

class AudioSystem {
public:
    explicit AudioSystem(AudioMode mode = AudioMode::Auto, int voices = AudioBackend::kDefaultVoices);
    explicit AudioSystem(std::shared_ptr<AudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The most recently made system that still lives, else the process-wide silent one.
    static AudioSystem& Current();

    AudioBackend& backend() { return *backend_; }
    // Channels share the backend, so one outliving the system still talks to a valid object.
    const std::shared_ptr<AudioBackend>& sharedBackend() const { return backend_; }
    bool silent() const { return backend_->silent(); }

    void PauseAll() { backend_->PauseAll(); }
    void ResumeAll() { backend_->ResumeAll(); }
    bool paused() const { return backend_->pausedAll(); }
    // Real (unscaled) seconds of the frame: sound runs on regardless of the game's time scale.
    void Update(float unscaledDt) { backend_->Update(unscaledDt); }
    void Prepare(const AudioClipPtr& clip, float pitch = 1.0f) { backend_->Prepare(clip, pitch); }

private:
    void Register();
    std::shared_ptr<AudioBackend> backend_;
    bool registered_ = false;
};

}  // namespace engine
