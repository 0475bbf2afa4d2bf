#pragma once
// An audio channel attached to an entity: everything AudioChannel offers, tied to the entity's life.
// Deactivating the entity (or disabling the component) stops its sound, as a phone engine does. With
// playOnAwake set, the clip plays at the first frame (so code that builds the entity can set the clip
// first) and again on every later activation.
#include "platform/Component.h"
#include "platform/audio/AudioChannel.h"

namespace engine {

class Tween;

class AudioSource final : public Component, public AudioChannel {
public:
    AudioSource() = default;
    explicit AudioSource(AudioSystem& system) : AudioChannel(system) {}

    bool playOnAwake = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};

// Fades the source's volume to `to` over `duration` seconds (a tween in the source's scene that dies with
// its entity). Chain SetUpdate(true) for a fade that runs while the game is paused.
Tween* TweenVolume(AudioSource& source, float to, float duration);

}  // namespace engine
