/*
 * Turns component lifecycle calls into Play and Stop on the inherited channel, and builds volume
 * fades as tweens.
 */
#include "platform/audio/AudioSource.h"

#include "platform/Entity.h"
#include "platform/Tween.h"

namespace engine {

void AudioSource::Start() {
    if (playOnAwake && clip() && !isPlaying()) Play();
}

void AudioSource::OnEnable() {
    // Before Start has run, playing is left to Start, so the first activation does not launch the
    // clip twice.
    if (started() && playOnAwake && clip()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

Tween* TweenVolume(AudioSource& source, float to, float duration) {
    AudioSource* s = &source;
    Tween* t = TweenFloat([s] { return s->volume(); }, [s](const float& v) { s->SetVolume(v); }, to, duration,
                          source.scene());
    return t->SetTarget(source.entity())->SetLifetime(source.LifeToken());
}

}  // namespace engine
