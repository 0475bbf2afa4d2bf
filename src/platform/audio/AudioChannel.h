#pragma once
// What game code holds to make a sound: one clip of its own (music, a loop) plus any number of
// overlapping one-shots. Volume, mute and pitch apply at once to everything the channel has sounding,
// one-shots included; Stop and Pause do too.
//
// Pitch is playback rate (1 = as recorded, 2 = an octave up and twice as fast), kept within 0.1..3.
// Position (time) is seconds into the channel's own clip. Set while stopped, it is where the next Play
// starts; set while playing, the clip jumps there. Stop, and the end of a clip that does not loop, bring
// it back to 0. Mute silences without stopping: the position keeps moving.
#include <array>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"

namespace engine {

class AudioChannel {
public:
    static constexpr int kMaxOneShots = 16;  // more at once and the oldest of this channel is cut off
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 3.0f;

    AudioChannel() : AudioChannel(AudioSystem::Current()) {}
    explicit AudioChannel(AudioSystem& system);
    ~AudioChannel();
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    const AudioClipPtr& clip() const { return clip_; }
    // A different clip stops the one playing (and resets the position); the same clip changes nothing.
    void SetClip(AudioClipPtr clip);

    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p);
    bool loop() const { return loop_; }
    void SetLoop(bool on);
    bool mute() const { return mute_; }
    void SetMute(bool on);
    // The player's volume for the channel, 0..1: multiplies the volume (which fades move) and the
    // one-shots, so a fade to 1 ends at the player's level.
    float gain() const { return gain_; }
    void SetGain(float g);

    float time() const;
    void SetTime(float seconds);

    // Starts the clip from the position (0 unless set), replacing its previous playback; one-shots go on.
    void Play();
    // Ends the clip and every one-shot; the position goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    // Fires a clip once on top of whatever sounds, at volume * volumeScale. A null clip logs a warning.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

    // The channel's own clip is sounding (not paused, not finished). One-shots do not count.
    bool isPlaying() const;
    bool isPaused() const { return paused_ && Active(); }
    int oneShotsPlaying() const;

    AudioBackend& backend() const { return *backend_; }

private:
    struct OneShot {
        VoiceId id = 0;
        float scale = 1.0f;
    };
    bool Active() const { return voice_ != 0 && backend_->IsActive(voice_); }
    float Level() const { return mute_ ? 0.0f : volume_ * gain_; }
    void PruneOneShots();
    void ApplyVolume();

    std::shared_ptr<AudioBackend> backend_;
    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    float gain_ = 1.0f;
    bool paused_ = false;
    float startTime_ = 0.0f;
    VoiceId voice_ = 0;
    std::array<OneShot, kMaxOneShots> shots_{};
    int shotCount_ = 0;
};

}  // namespace engine
