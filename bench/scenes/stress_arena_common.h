#pragma once
// The reference arena shared by stress_arena (through the engine) and stress_arena_box2d (plain Box2D):
// generator, static layer, spawn rules, the walkers' steering and the printed counters. Keeping them in
// one place is what makes the two programs' figures comparable.
//
// Fixed step 0.02 s, 3000 steps. Ground 40x1 and ten 4x0.5 platforms; walkers (circles r 0.5) probe
// the ground below with a ray and the ledge ahead with a small circle and turn at ledge ends and at
// the arena's sides; bullets (script points) circle-cast 0.25 ahead against the walkers each step.
// Env: SEED (default 12345), SCALE (walkers and bullets times this, default 1), ENEMY_COLLIDE=1 lets
// walkers collide with each other.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace arena {

constexpr float kDt = 0.02f;
constexpr int kSteps = 3000;
constexpr int kEnemies = 200;
constexpr int kBullets = 1000;
constexpr float kGravity = -20;
constexpr float kFriction = 0.2f;
constexpr float kEnemyRadius = 0.5f;
constexpr float kRayLength = 1.5f;
constexpr float kProbeRadius = 0.2f;
constexpr float kProbeAhead = 0.6f;
constexpr float kProbeDrop = 0.6f;
constexpr float kWalkSpeed = 2;
constexpr float kBulletRadius = 0.1f;
constexpr float kBulletSpeed = 20;
constexpr float kCastLength = 0.25f;

// xorshift32, uniform in [0, 1) as the state over 2^32.
class Rng {
public:
    explicit Rng(uint32_t seed) : x_(seed ? seed : 1u) {}
    double Next() {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 17;
        x_ ^= x_ << 5;
        return x_ / 4294967296.0;
    }
    float Range(float a, float b) { return static_cast<float>(a + (b - a) * Next()); }
    uint32_t state() const { return x_; }

private:
    uint32_t x_;
};

struct Box {
    float x, y, w, h;  // centre and full size
};

inline std::vector<Box> StaticLayer() {
    static const float xs[10] = {-16, -12.5f, -9, -5.5f, -2, 2, 5.5f, 9, 12.5f, 16};
    static const float ys[10] = {3, 10, 7, 4, 11, 8, 5, 12, 9, 6};
    std::vector<Box> boxes{{0, -0.5f, 40, 1}};
    for (int i = 0; i < 10; ++i) boxes.push_back({xs[i], ys[i], 4, 0.5f});
    return boxes;
}

struct Spawn {
    float x, y, dir;
};

// Uniform over the arena, never inside (or just under) a platform; then the walking direction.
inline Spawn SpawnEnemy(Rng& rng) {
    const std::vector<Box> layer = StaticLayer();
    Spawn s{};
    for (;;) {
        s.x = rng.Range(-18, 18);
        s.y = rng.Range(1, 19);
        bool clear = true;
        for (size_t i = 1; i < layer.size(); ++i)
            if (std::fabs(s.x - layer[i].x) < 2.6f && std::fabs(s.y - layer[i].y) < 0.85f) clear = false;
        if (clear) break;
    }
    s.dir = rng.Next() < 0.5 ? -1.0f : 1.0f;
    return s;
}

struct Bullet {
    float x, y;
    float dx, dy;  // unit direction
};

inline void RespawnBullet(Bullet& b, Rng& rng) {
    b.x = rng.Range(-20, 20);
    b.y = rng.Range(-1, 20);
    const float a = rng.Range(0, 6.2831853f);
    b.dx = std::cos(a);
    b.dy = std::sin(a);
}

// A bullet that hit nothing flies on one step; out of the arena it starts again somewhere.
inline void MoveBullet(Bullet& b, Rng& rng) {
    b.x += b.dx * kBulletSpeed * kDt;
    b.y += b.dy * kBulletSpeed * kDt;
    if (b.x < -20 || b.x > 20 || b.y < -1 || b.y > 20) RespawnBullet(b, rng);
}

struct Config {
    uint32_t seed = 12345;
    int scale = 1;
    int enemies = kEnemies;
    int bullets = kBullets;
    bool enemyCollide = false;

    static Config FromEnv() {
        Config c;
        if (const char* s = std::getenv("SEED")) c.seed = static_cast<uint32_t>(std::strtoul(s, nullptr, 10));
        if (const char* s = std::getenv("SCALE")) c.scale = std::max(1, std::atoi(s));
        if (const char* s = std::getenv("ENEMY_COLLIDE")) c.enemyCollide = std::atoi(s) == 1;
        c.enemies = kEnemies * c.scale;
        c.bullets = kBullets * c.scale;
        return c;
    }
};

struct Counters {
    long hits = 0;
    long grounded = 0;
    long edgeFree = 0;  // probes ahead that found nothing
    long turns = 0;

    // The walker's new direction: back from the arena's sides, back at a ledge's end.
    float Steer(float x, float dir, bool onGround, bool ahead) {
        grounded += onGround;
        edgeFree += !ahead;
        float next = dir;
        if (x > 19) next = -1;
        else if (x < -19) next = 1;
        else if (onGround && !ahead) next = -dir;
        turns += next != dir;
        return next;
    }

    void Print(double loopMs, uint32_t rngAfterSetup) const {
        std::printf("steps=%d hits=%ld loop_ms=%.1f\n", kSteps, hits, loopMs);
        std::printf("# rng_after_setup=%u grounded=%ld edge_free=%ld turns=%ld\n", rngAfterSetup, grounded,
                    edgeFree, turns);
    }
};

}  // namespace arena
