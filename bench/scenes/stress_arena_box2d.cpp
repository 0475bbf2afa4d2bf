// The physics arena written straight against Box2D: the yardstick for stress_arena, which runs the
// same workload through the engine's entities, components and queries.
// Ground and 10 platforms; 200 walkers that keep to their ledge with a ray and a circle probe;
// 1000 bullets that circle-cast ahead every step and count the walkers they hit.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr float kDt = 0.02f;
constexpr int kSteps = 3000;
constexpr int kEnemies = 200;
constexpr int kBullets = 1000;
constexpr uint16_t kStaticBits = 1u << 8;
constexpr uint16_t kEnemyBits = 1u << 9;

// Same generator and seed as stress_arena.
struct Rng {
    uint64_t s;
    uint64_t Next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 2685821657736338717ull;
    }
    float Range(float a, float b) { return a + (b - a) * static_cast<float>(Next() >> 40) / 16777216.0f; }
};

struct Walker {
    b2Body* body;
    float dir;
    int hits;
};

struct Bullet {
    b2Vec2 p, v;
};

struct RayFirst final : b2RayCastCallback {
    uint16_t mask;
    bool hit = false;
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
        if (!(f->GetFilterData().categoryBits & mask)) return -1;
        hit = true;
        return fraction;
    }
};

// A ray starting inside a collider counts as a hit there, as in the engine.
struct PointInside final : b2QueryCallback {
    uint16_t mask;
    b2Vec2 p;
    bool found = false;
    bool ReportFixture(b2Fixture* f) override {
        if ((f->GetFilterData().categoryBits & mask) && f->TestPoint(p)) {
            found = true;
            return false;
        }
        return true;
    }
};

struct OverlapAny final : b2QueryCallback {
    uint16_t mask;
    const b2Shape* shape;
    b2Transform xf;
    bool found = false;
    bool ReportFixture(b2Fixture* f) override {
        if (!(f->GetFilterData().categoryBits & mask)) return true;
        if (b2TestOverlap(f->GetShape(), 0, shape, 0, f->GetBody()->GetTransform(), xf)) {
            found = true;
            return false;
        }
        return true;
    }
};

struct Candidates final : b2QueryCallback {
    uint16_t mask;
    std::vector<b2Fixture*>* out;
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetFilterData().categoryBits & mask) out->push_back(f);
        return true;
    }
};

b2Body* StaticBox(b2World& w, float x, float y, float hw, float hh) {
    b2BodyDef def;
    def.position.Set(x, y);
    b2Body* b = w.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(hw, hh);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.friction = 0.4f;  // the engine colliders' default
    fd.filter.categoryBits = kStaticBits;
    b->CreateFixture(&fd);
    return b;
}

void Respawn(Bullet& b, Rng& rng) {
    float x = rng.Range(-20, 20), y = rng.Range(-1, 20);  // in this order: the engine version's order
    b.p.Set(x, y);
    float a = rng.Range(0, 6.2831853f);
    b.v.Set(20 * std::cos(a), 20 * std::sin(a));
}

}  // namespace

int main() {
    Rng rng{0x5eed1234abcdull};
    b2World world(b2Vec2(0, -20));
    StaticBox(world, 0, 0, 20, 0.5f);
    for (int i = 0; i < 10; ++i) StaticBox(world, -18.0f + 4.0f * i, 3.0f + static_cast<float>((i * 7) % 10), 2, 0.25f);

    std::vector<Walker> walkers;
    for (int i = 0; i < kEnemies; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        float x = rng.Range(-19, 19), y = rng.Range(1, 15);
        def.position.Set(x, y);
        b2Body* b = world.CreateBody(&def);
        b2CircleShape c;
        c.m_radius = 0.5f;
        b2FixtureDef fd;
        fd.shape = &c;
        fd.density = 1;
        fd.friction = 0.4f;
        fd.filter.categoryBits = kEnemyBits;
        b->CreateFixture(&fd);
        // Unit mass, as the engine's Rigidbody2D gives by default.
        b2MassData md;
        md.mass = 1;
        md.center.SetZero();
        md.I = 0;
        b->SetMassData(&md);
        walkers.push_back({b, rng.Range(0, 1) < 0.5f ? -1.0f : 1.0f, 0});
        b->GetUserData().pointer = static_cast<uintptr_t>(i);
    }
    std::vector<Bullet> bullets(kBullets);
    for (Bullet& b : bullets) Respawn(b, rng);

    std::vector<b2Fixture*> candidates;
    candidates.reserve(64);
    b2CircleShape probe;
    probe.m_radius = 0.2f;
    b2CircleShape shot;
    shot.m_radius = 0.1f;
    long hits = 0;

    auto t0 = std::chrono::steady_clock::now();
    for (int step = 0; step < kSteps; ++step) {
        for (Walker& w : walkers) {
            b2Body* b = w.body;
            b2Vec2 p = b->GetPosition();
            b->SetLinearVelocity(b2Vec2(2 * w.dir, b->GetLinearVelocity().y));
            PointInside inside;
            inside.mask = kStaticBits;
            inside.p = p;
            b2AABB at;
            at.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
            at.upperBound = p + b2Vec2(1e-4f, 1e-4f);
            world.QueryAABB(&inside, at);
            RayFirst ray;
            ray.mask = kStaticBits;
            ray.hit = inside.found;
            if (!ray.hit) world.RayCast(&ray, p, p + b2Vec2(0, -1.5f));
            OverlapAny ahead;
            ahead.mask = kStaticBits;
            ahead.shape = &probe;
            ahead.xf.Set(p + b2Vec2(0.6f * w.dir, -0.6f), 0);
            b2AABB box;
            probe.ComputeAABB(&box, ahead.xf, 0);
            world.QueryAABB(&ahead, box);
            if ((ray.hit && !ahead.found) || (std::fabs(p.x) > 19 && p.x * w.dir > 0)) w.dir = -w.dir;
        }
        for (Bullet& blt : bullets) {
            float speed = blt.v.Length();
            b2Vec2 d(blt.v.x / speed, blt.v.y / speed);
            b2Vec2 move = 0.25f * d;
            b2Transform xf0;
            xf0.Set(blt.p, 0);
            b2AABB a0, a1, sweep;
            shot.ComputeAABB(&a0, xf0, 0);
            b2Transform xf1 = xf0;
            xf1.p += move;
            shot.ComputeAABB(&a1, xf1, 0);
            sweep.Combine(a0, a1);
            candidates.clear();
            Candidates q;
            q.mask = kEnemyBits;
            q.out = &candidates;
            world.QueryAABB(&q, sweep);
            b2ShapeCastInput in;
            in.proxyB.Set(&shot, 0);
            in.transformB = xf0;
            in.translationB = move;
            float best = 2;
            b2Fixture* hit = nullptr;
            for (b2Fixture* f : candidates) {
                in.proxyA.Set(f->GetShape(), 0);
                in.transformA = f->GetBody()->GetTransform();
                b2ShapeCastOutput out;
                float lambda = 2;
                if (b2ShapeCast(&out, &in) && (out.normal.x != 0 || out.normal.y != 0)) {
                    lambda = out.lambda;
                } else if (b2TestOverlap(a0, f->GetAABB(0))) {
                    // Box2D's cast misses shapes that overlap at the start; the engine reports them at 0.
                    b2DistanceInput di;
                    di.proxyA = in.proxyA;
                    di.proxyB = in.proxyB;
                    di.transformA = in.transformA;
                    di.transformB = xf0;
                    di.useRadii = false;
                    b2SimplexCache cache;
                    cache.count = 0;
                    b2DistanceOutput dout;
                    b2Distance(&dout, &cache, &di);
                    float reach = std::max(in.proxyA.m_radius, b2_polygonRadius) +
                                  std::max(in.proxyB.m_radius, b2_polygonRadius) - 0.5f * b2_linearSlop;
                    if (dout.distance <= reach) lambda = 0;
                }
                if (lambda < best) {
                    best = lambda;
                    hit = f;
                }
            }
            if (hit) {
                ++hits;
                ++walkers[hit->GetBody()->GetUserData().pointer].hits;
                Respawn(blt, rng);
                continue;
            }
            blt.p += kDt * blt.v;
            if (blt.p.x < -20 || blt.p.x > 20 || blt.p.y < -1 || blt.p.y > 20) Respawn(blt, rng);
        }
        world.Step(kDt, 8, 3);
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("steps=%d hits=%ld loop_ms=%.1f\n", kSteps, hits, ms);
    return 0;
}
