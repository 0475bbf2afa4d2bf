/*
 * Drives a ParticleEmitter from an entity, handing it the transform, the clock step and the
 * drawing context. Follow runs first in Play, Emit and Update, so particles are born at the
 * entity's current pose.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/Entity.h"
#include "platform/Time.h"

namespace engine {

ParticleSystem::ParticleSystem() {
    static uint64_t created = 0;
    // The first system gets seed 1. Creating an extra one earlier shifts the seeds of those that
    // follow.
    emitter.Reseed(++created);
}

void ParticleSystem::Follow() {
    Transform* t = transform();
    // Without a transform the emitter keeps its last pose.
    if (!t) return;
    Vector3 p = t->position();
    emitter.SetPosition({p.x, p.y});
    emitter.SetRotation(t->eulerAngles().z);
    Vector3 s = t->lossyScale();
    // The emitter has a single scale, so x stands for both axes and a mirrored entity with x scale
    // -2 gives 2.
    emitter.SetScale(std::fabs(s.x));
}

void ParticleSystem::Play() {
    Follow();
    emitter.Play();
}

void ParticleSystem::Emit(int count) {
    Follow();
    emitter.Emit(count);
}

void ParticleSystem::OnEnable() {
    WorldRenderer::OnEnable();
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    emitter.Stop(true);
    WorldRenderer::OnDisable();
}

void ParticleSystem::Update() {
    Follow();
    emitter.Update(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

Rect ParticleSystem::bounds() const {
    const auto ps = emitter.particles();
    const int n = static_cast<int>(ps.size());
    Vector2 origin = emitter.settings.worldSpace ? Vector2{} : emitter.position();
    if (n == 0) {
        Vector2 p = emitter.position();
        return {p.x, p.y, 0, 0};
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < n; ++i) {
        const auto& p = ps[static_cast<size_t>(i)];
        // The larger of the two size multipliers is used whatever the particle's age, so the box
        // doesn't shrink or grow with the size ramp.
        float r = p.size * std::max(emitter.settings.sizeOverLifetimeStart, emitter.settings.sizeOverLifetimeEnd) * 0.5f;
        Vector2 c = origin + p.pos;
        x0 = std::min(x0, c.x - r);
        y0 = std::min(y0, c.y - r);
        x1 = std::max(x1, c.x + r);
        y1 = std::max(y1, c.y + r);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void ParticleSystem::Draw(const RenderContext& ctx) { emitter.Draw(ctx.renderer, ctx.camera, materialColor); }

}  // namespace engine
