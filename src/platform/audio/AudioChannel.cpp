/*
 * Drives one clip voice and a list of one-shot voices on a shared backend. Setters store a value
 * and push it to voices already started, while Play and PlayOneShot read the stored values for new
 * ones. A nonzero voice_ may name a voice that has already ended, so time, SetTime and Pause go
 * through Active(), which asks the backend. The first shotCount_ entries of shots_ are the
 * one-shots, oldest first; finished ones stay until PruneOneShots runs.
 */
#include "platform/audio/AudioChannel.h"

#include <algorithm>
#include <cmath>

#include "platform/Debug.h"

namespace engine {

AudioChannel::AudioChannel(AudioSystem& system) : backend_(system.sharedBackend()) {}

AudioChannel::~AudioChannel() {
    Stop();
}

void AudioChannel::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    if (voice_) backend_->Stop(voice_);
    voice_ = 0;
    paused_ = false;
    startTime_ = 0.0f;
    clip_ = std::move(clip);
}

void AudioChannel::ApplyVolume() {
    if (voice_) backend_->SetVolume(voice_, Level());
    // Each shot keeps its own unclamped scale, so its level can be worked out afresh: scale 3 at
    // level 1 is capped to 1, and at level 0.25 becomes 0.75.
    for (int i = 0; i < shotCount_; ++i)
        backend_->SetVolume(shots_[i].id, std::min(Level() * shots_[i].scale, 1.0f));
}

void AudioChannel::SetVolume(float v) {
    volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    ApplyVolume();
}

void AudioChannel::SetGain(float g) {
    // A non-finite gain falls back to 1, whereas a non-finite volume falls back to 0.
    g = std::isfinite(g) ? std::clamp(g, 0.0f, 1.0f) : 1.0f;
    if (g == gain_) return;
    gain_ = g;
    ApplyVolume();
}

void AudioChannel::SetMute(bool on) {
    if (mute_ == on) return;
    mute_ = on;
    ApplyVolume();
}

void AudioChannel::SetPitch(float p) {
    p = std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.0f;
    if (p == pitch_) return;
    pitch_ = p;
    if (voice_) backend_->SetPitch(voice_, p);
    for (int i = 0; i < shotCount_; ++i) backend_->SetPitch(shots_[i].id, p);
}

void AudioChannel::SetLoop(bool on) {
    loop_ = on;
    if (voice_) backend_->SetLoop(voice_, on);
}

float AudioChannel::time() const {
    return Active() ? backend_->Position(voice_) : startTime_;
}

void AudioChannel::SetTime(float seconds) {
    const float length = clip_ ? clip_->length() : 0.0f;
    // Without a clip the length is 0, so the position becomes 0; set the clip first, then the
    // time, then play.
    seconds = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, length) : 0.0f;
    if (Active())
        backend_->Seek(voice_, seconds);
    else
        startTime_ = seconds;
}

void AudioChannel::Play() {
    if (!clip_) {
        Debug::LogWarning("AudioChannel: Play() without a clip");
        return;
    }
    if (voice_) backend_->Stop(voice_);
    paused_ = false;
    voice_ = backend_->Start({clip_, startTime_, Level(), pitch_, loop_, false});
    // The start position is used once. Clearing it makes time() report 0 when this voice ends, and
    // the next Play begin at the start.
    startTime_ = 0.0f;
}

void AudioChannel::Stop() {
    if (voice_) backend_->Stop(voice_);
    voice_ = 0;
    for (int i = 0; i < shotCount_; ++i) backend_->Stop(shots_[i].id);
    shotCount_ = 0;
    paused_ = false;
    startTime_ = 0.0f;
}

void AudioChannel::Pause() {
    PruneOneShots();
    // An idle or finished clip does not set paused_, so a later Play or isPlaying is unaffected.
    if (Active()) {
        paused_ = true;
        backend_->SetPaused(voice_, true);
    }
    for (int i = 0; i < shotCount_; ++i) backend_->SetPaused(shots_[i].id, true);
}

void AudioChannel::UnPause() {
    if (voice_) backend_->SetPaused(voice_, false);
    paused_ = false;
    for (int i = 0; i < shotCount_; ++i) backend_->SetPaused(shots_[i].id, false);
}

void AudioChannel::PruneOneShots() {
    int n = 0;
    // Compacts in place and keeps the order, which PlayOneShot relies on to find the oldest shot
    // at index 0.
    for (int i = 0; i < shotCount_; ++i)
        if (backend_->IsActive(shots_[i].id)) shots_[n++] = shots_[i];
    shotCount_ = n;
}

void AudioChannel::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("AudioChannel: PlayOneShot() without a clip");
        return;
    }
    PruneOneShots();
    if (shotCount_ == kMaxOneShots) {
        backend_->Stop(shots_[0].id);
        // With 16 shots, entries 1..15 move to 0..14 and the count drops to 15, leaving the last
        // place for the new one.
        std::move(shots_.begin() + 1, shots_.end(), shots_.begin());
        --shotCount_;
    }
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    const VoiceId id = backend_->Start({clip, 0.0f, std::min(Level() * scale, 1.0f), pitch_, false, true});
    // Id 0 means the backend started nothing, so no entry is kept.
    if (id) shots_[shotCount_++] = {id, scale};
}

bool AudioChannel::isPlaying() const {
    return !paused_ && Active();
}

int AudioChannel::oneShotsPlaying() const {
    int n = 0;
    for (int i = 0; i < shotCount_; ++i) n += backend_->IsActive(shots_[i].id);
    return n;
}

}  // namespace engine
