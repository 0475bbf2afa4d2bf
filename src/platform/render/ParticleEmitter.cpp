/*
 * Simulates and draws one effect over an array whose first alive_ entries are the live particles.
 * Update ages and moves those entries, then emits by rate and by burst through Emit and Spawn,
 * while Draw only reads the result. Random picks go through Rand01, so the order of picks in Spawn
 * is part of what a seed reproduces. Position, rotation and scale are taken at birth, so they have
 * to be set before Update or Emit.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera2D.h"
#include "platform/render/Painter.h"

namespace engine {

ParticleEmitter::ParticleEmitter(ParticleSettings s, uint64_t seed) : settings(std::move(s)) {
    Reseed(seed);
    pool_.reserve(static_cast<size_t>(std::max(settings.maxParticles, 0)));
}

void ParticleEmitter::Reseed(uint64_t seed) {
    // Never zero: xorshift would stay at zero.
    rng_ = seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
}

float ParticleEmitter::Rand01() {
    // xorshift64*: cheap, and each emitter has its own so effects never disturb the game's randoms.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    uint64_t v = rng_ * 0x2545F4914F6CDD1Dull;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and can't round up to 1.
    return static_cast<float>(v >> 40) / static_cast<float>(1u << 24);
}

void ParticleEmitter::Play() {
    // Playing again while already playing keeps the clock and the owed fraction; after a stop the
    // cycle restarts, so bursts at time 0 fire again.
    if (!playing_) {
        time_ = 0;
        emitDebt_ = 0;
    }
    playing_ = true;
}

void ParticleEmitter::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

// Only the count is reset: the storage stays and later spawns overwrite the old entries.
void ParticleEmitter::Clear() { alive_ = 0; }

void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleEmitter::Spawn() {
    const int cap = std::max(settings.maxParticles, 0);
    // At the cap a spawn is dropped and draws no random numbers. Lowering maxParticles below
    // alive_ kills nothing, it only refuses new particles.
    if (alive_ >= cap) return;
    // The constructor only reserves, so the first spawn sizes the pool. Raising maxParticles later
    // makes it grow here, which can invalidate a span taken from particles().
    if (pool_.size() < static_cast<size_t>(cap)) pool_.resize(static_cast<size_t>(cap));
    Particle& p = pool_[static_cast<size_t>(alive_++)];
    const float rad = rotation_ * Mathf::Deg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    auto turn = [&](Vector2 v) { return Vector2{v.x * cs - v.y * sn, v.x * sn + v.y * cs}; };
    Vector2 dir, offset{};
    switch (settings.shape) {
        case EmitterShape::Point: {
            float a = Rand01() * 2 * Mathf::PI;
            dir = {std::cos(a), std::sin(a)};
            break;
        }
        case EmitterShape::Circle: {
            float a = Rand01() * 2 * Mathf::PI;
            dir = {std::cos(a), std::sin(a)};
            // The square root spreads births evenly over the area: a pick of 0.25 lands at half
            // the radius, and the inner half-radius disc holds a quarter of the circle. Without it
            // particles would crowd the centre.
            offset = dir * (settings.shapeRadius * std::sqrt(Rand01()));
            break;
        }
        case EmitterShape::Cone: {
            Vector2 base = settings.direction.sqrMagnitude() > 0 ? settings.direction.normalized() : Vector2{0, 1};
            float spread = (Rand01() * 2 - 1) * settings.coneAngle * Mathf::Deg2Rad;
            float c = std::cos(spread), s = std::sin(spread);
            dir = {base.x * c - base.y * s, base.x * s + base.y * c};
            // The offset runs across the cone's axis, so births lie on a line of length 2 *
            // shapeRadius.
            if (settings.shapeRadius > 0) offset = Vector2{-base.y, base.x} * ((Rand01() * 2 - 1) * settings.shapeRadius);
            break;
        }
    }
    dir = turn(dir);
    offset = turn(offset) * scale_;
    // World-space particles take in the emitter's position once, at birth. Local ones stay
    // relative and Draw adds the current position, so both places must agree on this flag.
    p.pos = settings.worldSpace ? position_ + offset : offset;
    p.vel = dir * (Pick(settings.startSpeed) * scale_);
    p.age = 0;
    // The floor keeps age / life in Draw from dividing by zero.
    p.life = std::max(Pick(settings.startLifetime), 1e-3f);
    p.size = Pick(settings.startSize) * scale_;
    p.rotation = Pick(settings.startRotation);
    p.spin = Pick(settings.angularVelocity);
    p.color = Color::Lerp(settings.startColor.a, settings.startColor.b, Rand01());
}

void ParticleEmitter::Update(float dt) {
    if (dt <= 0) return;
    // Age and move; the dead are swapped out of the live range.
    const float dragK = settings.drag > 0 ? std::max(0.0f, 1 - settings.drag * dt) : 1.0f;
    for (int i = 0; i < alive_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.life) {
            // The last live particle fills the hole and i stays put, so the moved one is still
            // aged in this step. This changes the order of the particles.
            p = pool_[static_cast<size_t>(--alive_)];
            continue;
        }
        p.vel += settings.gravity * dt;
        // dragK is held at zero or above so that a long step stops a particle instead of reversing
        // it: drag 2 with dt 0.6 would give -0.2.
        p.vel *= dragK;
        p.pos += p.vel * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    // Particles already born keep moving after a stop; only emission ends here.
    if (!playing_) return;
    emitDebt_ += settings.rateOverTime * dt;
    // The fraction carries over between steps: rate 10 at dt 0.016 adds 0.16 a step, so the
    // seventh step reaches 1.12, emits one and keeps 0.12.
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    // Bursts whose time falls in [t0, t1) of the cycle; a loop carries the rest into the next cycle.
    const float dur = std::max(settings.duration, 1e-3f);
    float t0 = time_, t1 = time_ + dt;
    while (true) {
        // With duration 1, time 0.9 and dt 0.3, the first pass fires bursts in [0.9, 1) and the
        // second those in [0, 0.2), leaving time_ at 0.2. A burst at or past the duration is not
        // reached.
        float end = std::min(t1, dur);
        for (const ParticleBurst& b : settings.bursts)
            if (b.time >= t0 && b.time < end) Emit(b.count);
        if (t1 < dur) {
            time_ = t1;
            break;
        }
        if (!settings.looping) {
            // The clock rests at the end of the cycle, and isAlive stays true until the last
            // particle dies.
            time_ = dur;
            playing_ = false;
            break;
        }
        t1 -= dur;
        t0 = 0;
    }
}

std::shared_ptr<Texture> ParticleEmitter::DotTexture() {
    static std::shared_ptr<Texture> dot = [] {
        Painter p(32, 32, 1);
        // Radius 15 in a 32-pixel picture leaves a one-pixel margin, and the alpha falls to zero
        // at the rim.
        p.FillCircle({16, 16}, 15, Paint::Radial({16, 16}, 15, ColorGradient({{0, Color(1, 1, 1, 1)},
                                                                             {0.45f, Color(1, 1, 1, 0.8f)},
                                                                             {1, Color(1, 1, 1, 0)}})));
        return p.ToTexture("particle-dot");
    }();
    return dot;
}

void ParticleEmitter::Draw(Renderer& r, const Camera2D& cam, Color tint) const {
    if (alive_ == 0) return;
    const std::shared_ptr<Texture> dot = settings.sprite ? nullptr : DotTexture();
    Texture& tex = settings.sprite ? *settings.sprite.texture : *dot;
    const Rect src = settings.sprite ? settings.sprite.source : Rect{};
    const float ppu = cam.pixelsPerUnit();
    const bool gradient = !settings.colorOverLifetime.empty();
    const BlendMode blend = settings.additive ? BlendMode::Additive : BlendMode::Normal;
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = pool_[static_cast<size_t>(i)];
        float t = p.age / p.life;
        Color c = p.color * tint;
        if (gradient) c = c * settings.colorOverLifetime.Evaluate(t);
        if (c.a <= 0.004f) continue;
        float size = p.size * Mathf::LerpUnclamped(settings.sizeOverLifetimeStart, settings.sizeOverLifetimeEnd, t);
        Vector2 world = settings.worldSpace ? p.pos : position_ + p.pos;
        Vector3 s = cam.WorldToScreenPoint(world);
        float px = size * ppu;
        if (px <= 0.1f) continue;
        r.DrawTexture(tex, src, {s.x, s.y}, {px, px}, p.rotation, {0.5f, 0.5f}, kFlipNone, c, blend);
    }
}

}  // namespace engine
