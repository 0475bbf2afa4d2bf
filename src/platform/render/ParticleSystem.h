#pragma once
// A particle effect on an entity: the emitter follows the entity's position, turn and scale, runs on
// the scaled clock (or the real one) and plays when enabled if playOnAwake is set. Disabling the
// entity stops the effect and clears its particles.
#include "platform/render/ParticleEmitter.h"
#include "platform/render/WorldRenderer.h"

namespace engine {

class ParticleSystem : public WorldRenderer {
public:
    // Each effect gets its own random sequence, numbered in creation order, so runs repeat without
    // touching the game's random numbers.
    ParticleSystem();

    ParticleEmitter emitter;
    bool playOnAwake = true;
    bool useUnscaledTime = false;

    ParticleSettings& main() { return emitter.settings; }
    void Play();
    void Stop(bool clear = false) { emitter.Stop(clear); }
    void Clear() { emitter.Clear(); }
    void Emit(int count);
    bool isPlaying() const { return emitter.isPlaying(); }
    bool isAlive() const { return emitter.isAlive(); }
    int particleCount() const { return emitter.particleCount(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    Rect bounds() const override;
    void Draw(const RenderContext& ctx) override;

private:
    void Follow();
};

}  // namespace engine
