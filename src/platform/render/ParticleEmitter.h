#pragma once
// A particle effect as a plain object: emits by rate and bursts, moves particles under gravity,
// fades them through a colour-over-lifetime ramp and draws them as soft dots (or a given sprite).
// Positions are world units; the emitter's position and rotation are set by its owner each frame.
// Particles are kept in a fixed pool of maxParticles: nothing is allocated while it runs.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/Math.h"
#include "platform/render/ColorGradient.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace engine {

class Camera2D;

// A value picked between two ends for every new particle.
struct FloatRange {
    float min = 0, max = 0;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant is a range
    FloatRange(float a, float b) : min(a), max(b) {}
};

// A colour picked between two colours (one blend factor for all channels).
struct ColorRange {
    Color a = Color::white(), b = Color::white();
    ColorRange() = default;
    ColorRange(Color c) : a(c), b(c) {}  // NOLINT
    ColorRange(Color x, Color y) : a(x), b(y) {}
};

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
};

enum class EmitterShape : uint8_t {
    Point,   // from the centre, in any direction
    Circle,  // from inside a circle of `shapeRadius`, outwards
    Cone,    // from the centre, within `coneAngle` degrees either side of the emitter's direction
};

struct ParticleSettings {
    float duration = 1;  // seconds per cycle
    bool looping = true;
    int maxParticles = 200;
    FloatRange startLifetime{1};
    FloatRange startSpeed{2};
    FloatRange startSize{0.2f};
    FloatRange startRotation{0};  // degrees
    FloatRange angularVelocity{0};
    ColorRange startColor{};
    Vector2 gravity{0, 0};  // world units per second squared
    float drag = 0;         // fraction of speed lost per second
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    EmitterShape shape = EmitterShape::Cone;
    float shapeRadius = 0;
    float coneAngle = 25;
    Vector2 direction{0, 1};  // in the emitter's frame
    bool worldSpace = true;   // false: particles move with the emitter
    // Multiplies the start colour over each particle's life (empty: no change).
    ColorGradient colorOverLifetime;
    // Size multiplier from birth to death, eased linearly.
    float sizeOverLifetimeStart = 1, sizeOverLifetimeEnd = 1;
    bool additive = false;
    // The picture of a particle; none: a soft round dot.
    Sprite sprite;
};

class ParticleEmitter {
public:
    ParticleSettings settings;

    explicit ParticleEmitter(ParticleSettings s = {}, uint64_t seed = 0);
    // Restarts the emitter's own random sequence.
    void Reseed(uint64_t seed);

    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool isAlive() const { return playing_ || alive_ > 0; }
    int particleCount() const { return alive_; }
    float time() const { return time_; }

    void SetPosition(Vector2 p) { position_ = p; }
    Vector2 position() const { return position_; }
    void SetRotation(float degrees) { rotation_ = degrees; }
    // World scale of the emitter (multiplies speeds, sizes and the shape).
    void SetScale(float s) { scale_ = s; }

    void Update(float dt);
    void Draw(Renderer& r, const Camera2D& cam, Color tint = Color::white()) const;

    // The shared soft-dot picture (painted once).
    static std::shared_ptr<Texture> DotTexture();

    struct Particle {
        Vector2 pos, vel;
        float age, life, size, rotation, spin;
        Color color;
    };
    // The live particles.
    std::span<const Particle> particles() const { return {pool_.data(), static_cast<size_t>(alive_)}; }

private:
    void Spawn();
    float Rand01();
    float Pick(const FloatRange& r) { return r.min + (r.max - r.min) * Rand01(); }

    std::vector<Particle> pool_;  // live particles first, alive_ of them
    int alive_ = 0;
    bool playing_ = false;
    float time_ = 0, emitDebt_ = 0;
    Vector2 position_{};
    float rotation_ = 0, scale_ = 1;
    uint64_t rng_;
};

}  // namespace engine
