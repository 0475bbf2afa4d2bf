// The reference arena written the plain way against Box2D: the yardstick for stress_arena, which runs
// the same workload through the engine's physics API. Both share the generator, layout and counters in
// stress_arena_common.h, so their printed figures can be compared line by line.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "stress_arena_common.h"

using namespace arena;

namespace {

constexpr uint16_t kStaticBits = 1u << 0;
constexpr uint16_t kEnemyBits = 1u << 1;

struct Enemy {
    b2Body* body;
    float dir;
    int hits;
};

// Box2D ray casts and box queries don't apply the collision filters, so the callbacks here check
// category bits themselves. Returning -1 skips a fixture, such as the walker's own circle, and
// lets the ray carry on. Returning the fraction clips the ray there, so later reports can only be
// nearer.
struct NearestStatic final : b2RayCastCallback {
    bool hit = false;
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
        if (!(f->GetFilterData().categoryBits & kStaticBits)) return -1;
        hit = true;
        return fraction;
    }
};

// The caller must set shape and xf before the query, as neither has a default. The query matches
// bounding boxes only, so b2TestOverlap settles whether the shapes really touch. Returning false
// ends the query at the first overlap.
struct OverlapStatic final : b2QueryCallback {
    const b2Shape* shape;
    b2Transform xf;
    bool found = false;
    bool ReportFixture(b2Fixture* f) override {
        if (!(f->GetFilterData().categoryBits & kStaticBits)) return true;
        if (b2TestOverlap(f->GetShape(), 0, shape, 0, f->GetBody()->GetTransform(), xf)) {
            found = true;
            return false;
        }
        return true;
    }
};

// Appends to a list the caller owns and must clear between queries; returning true keeps the query
// going through every fixture in the box.
struct EnemyCandidates final : b2QueryCallback {
    std::vector<b2Fixture*>* out;
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetFilterData().categoryBits & kEnemyBits) out->push_back(f);
        return true;
    }
};

void StaticBox(b2World& w, const Box& box) {
    b2BodyDef def;
    def.position.Set(box.x, box.y);
    b2Body* b = w.CreateBody(&def);
    b2PolygonShape shape;
    // SetAsBox takes half extents: a box 4 wide and 1 high is passed as 2 and 0.5.
    shape.SetAsBox(box.w * 0.5f, box.h * 0.5f);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.friction = kFriction;
    fd.filter.categoryBits = kStaticBits;
    b->CreateFixture(&fd);
}

}  // namespace

int main() {
    const Config cfg = Config::FromEnv();
    Rng rng(cfg.seed);
    b2World world(b2Vec2(0, kGravity));
    for (const Box& box : StaticLayer()) StaticBox(world, box);

    std::vector<Enemy> enemies;
    enemies.reserve(cfg.enemies);
    for (int i = 0; i < cfg.enemies; ++i) {
        Spawn s = SpawnEnemy(rng);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        def.position.Set(s.x, s.y);
        b2Body* b = world.CreateBody(&def);
        b2CircleShape c;
        c.m_radius = kEnemyRadius;
        b2FixtureDef fd;
        fd.shape = &c;
        fd.density = 1;
        fd.friction = kFriction;
        fd.filter.categoryBits = kEnemyBits;
        // Two fixtures collide only if each one's mask accepts the other's category. Without the
        // enemy bit walkers pass through each other but still stand on the level.
        fd.filter.maskBits = cfg.enemyCollide ? (kStaticBits | kEnemyBits) : kStaticBits;
        b->CreateFixture(&fd);
        // The body carries its index in enemies, which a bullet hit uses to find the walker, so
        // bodies and entries must be added in the same order.
        b->GetUserData().pointer = static_cast<uintptr_t>(i);
        enemies.push_back({b, s.dir, 0});
    }
    std::vector<Bullet> bullets(cfg.bullets);
    // Bullets draw from the generator after all the walkers; another order would change both
    // layouts.
    for (Bullet& b : bullets) RespawnBullet(b, rng);
    const uint32_t rngAfterSetup = rng.state();

    std::vector<b2Fixture*> candidates;
    candidates.reserve(64);
    b2CircleShape probe;
    probe.m_radius = kProbeRadius;
    b2CircleShape shot;
    shot.m_radius = kBulletRadius;
    Counters n;

    auto t0 = std::chrono::steady_clock::now();
    for (int step = 0; step < kSteps; ++step) {
        for (Enemy& e : enemies) {
            b2Body* b = e.body;
            const b2Vec2 p = b->GetPosition();
            const b2Vec2 v = b->GetLinearVelocity();
            NearestStatic ray;
            world.RayCast(&ray, p, p + b2Vec2(0, -kRayLength));
            OverlapStatic ahead;
            ahead.shape = &probe;
            ahead.xf.Set(p + b2Vec2(e.dir * kProbeAhead, -kProbeDrop), 0);
            b2AABB box;
            probe.ComputeAABB(&box, ahead.xf, 0);
            world.QueryAABB(&ahead, box);
            e.dir = n.Steer(p.x, e.dir, ray.hit, ahead.found);
            // Only the horizontal speed is replaced; keeping v.y lets falling continue.
            b->SetLinearVelocity(b2Vec2(kWalkSpeed * e.dir, v.y));
        }
        for (Bullet& blt : bullets) {
            const b2Vec2 p(blt.x, blt.y);
            const b2Vec2 move(blt.dx * kCastLength, blt.dy * kCastLength);
            b2Transform xf0;
            xf0.Set(p, 0);
            b2AABB sweep;
            // The box covers the bullet's whole path in either direction. From x = 1 moving -0.5,
            // it spans 0.5 to 1, widened by the radius at both ends.
            sweep.lowerBound.Set(std::fmin(p.x, p.x + move.x) - kBulletRadius, std::fmin(p.y, p.y + move.y) - kBulletRadius);
            sweep.upperBound.Set(std::fmax(p.x, p.x + move.x) + kBulletRadius, std::fmax(p.y, p.y + move.y) + kBulletRadius);
            candidates.clear();
            EnemyCandidates q;
            q.out = &candidates;
            world.QueryAABB(&q, sweep);
            b2ShapeCastInput in;
            in.proxyB.Set(&shot, 0);
            in.transformB = xf0;
            in.translationB = move;
            // A cast's lambda runs from 0 to 1, so 2 means no hit and can't pass the strict
            // comparison below. Lambdas of 2, 0.6 and 0.3 leave the third candidate as the hit; on
            // a tie the first stays.
            float best = 2;
            b2Fixture* hit = nullptr;
            for (b2Fixture* f : candidates) {
                const b2Transform& xfA = f->GetBody()->GetTransform();
                float lambda = 2;
                // b2ShapeCast returns false for shapes that overlap at the start, so that case is
                // tested first and counts as a hit at distance 0.
                if (b2TestOverlap(f->GetShape(), 0, &shot, 0, xfA, xf0)) {
                    lambda = 0;
                } else {
                    in.proxyA.Set(f->GetShape(), 0);
                    in.transformA = xfA;
                    b2ShapeCastOutput out;
                    if (b2ShapeCast(&out, &in)) lambda = out.lambda;
                }
                if (lambda < best) {
                    best = lambda;
                    hit = f;
                }
            }
            if (hit) {
                ++n.hits;
                ++enemies[hit->GetBody()->GetUserData().pointer].hits;
                RespawnBullet(blt, rng);
                continue;
            }
            MoveBullet(blt, rng);
        }
        // Stepping comes last, so all the probes and casts above see the positions left by the
        // previous step.
        world.Step(kDt, 8, 3);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    n.Print(ms, rngAfterSetup);
    return 0;
}
