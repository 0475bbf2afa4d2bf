// The reference arena through the engine: walkers are entities whose components probe with Physics2D
// queries in FixedUpdate, the bullets are one component casting circles, and the app's fixed step
// drives it all (walkers, then bullets, then the physics step). stress_arena_box2d runs the same
// workload the plain way straight against Box2D; stress_arena_common.h holds what both share.
// Also counts heap allocations over the last 1000 steps, which must stay at zero.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/App.h"
#include "platform/Debug.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "stress_arena_common.h"

// Every heap allocation of the process goes through malloc; count them while asked to.
#if !defined(__SANITIZE_ADDRESS__)
#define ARENA_COUNTS_ALLOCATIONS 1
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
void Count() {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* malloc(size_t n) {
    Count();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t s) {
    Count();
    return __libc_calloc(n, s);
}
void* realloc(void* p, size_t n) {
    Count();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
}
#endif

using namespace engine;

namespace {

constexpr int kStaticLayer = 8;
constexpr int kEnemyLayer = 9;

arena::Counters g_counters;

class Walker final : public Component {
public:
    explicit Walker(float dir) : dir_(dir) {}
    void Start() override {
        rb_ = entity()->GetComponent<Rigidbody2D>();
        staticMask_ = LayerMask::GetMask({"Static"});
    }
    void FixedUpdate() override {
        const Vector2 p = rb_->position();
        const Vector2 v = rb_->velocity();
        const bool grounded = Physics2D::RaycastAny(p, Vector2::down(), arena::kRayLength, staticMask_);
        const bool ahead =
            Physics2D::OverlapCircle(p + Vector2(dir_ * arena::kProbeAhead, -arena::kProbeDrop), arena::kProbeRadius,
                                     staticMask_) != nullptr;
        dir_ = g_counters.Steer(p.x, dir_, grounded, ahead);
        rb_->SetVelocity({arena::kWalkSpeed * dir_, v.y});
    }
    int hits = 0;

private:
    Rigidbody2D* rb_ = nullptr;
    float dir_;
    int staticMask_ = 0;
};

class BulletField final : public Component {
public:
    BulletField(arena::Rng* rng, int count) : rng_(rng), bullets_(static_cast<size_t>(count)) {
        for (arena::Bullet& b : bullets_) arena::RespawnBullet(b, *rng_);
    }
    void Start() override { enemyMask_ = LayerMask::GetMask({"Enemy"}); }
    void FixedUpdate() override {
        for (arena::Bullet& b : bullets_) {
            RaycastHit2D hit =
                Physics2D::CircleCast({b.x, b.y}, arena::kBulletRadius, {b.dx, b.dy}, arena::kCastLength, enemyMask_);
            if (hit) {
                ++g_counters.hits;
                if (auto* w = hit.entity->GetComponent<Walker>()) ++w->hits;
                arena::RespawnBullet(b, *rng_);
                continue;
            }
            arena::MoveBullet(b, *rng_);
        }
    }

private:
    arena::Rng* rng_;
    std::vector<arena::Bullet> bullets_;
    int enemyMask_ = 0;
};

void StaticBox(Scene& s, const arena::Box& box) {
    Entity* e = s.CreateEntity("Static");
    e->SetLayer(kStaticLayer);
    e->transform().SetPosition({box.x, box.y, 0});
    auto* c = e->AddComponent<BoxCollider2D>();
    c->SetSize({box.w, box.h});
    c->SetFriction(arena::kFriction);
}

}  // namespace

int main() {
    const arena::Config cfg = arena::Config::FromEnv();
    Debug::SetConsole(false);
    AppOptions options;
    options.headless = true;
    options.fixedDt = arena::kDt;
    options.seed = 1;
    options.seedGiven = true;
    App app(options);
    Time::fixedDeltaTime = arena::kDt;
    LayerMask::SetLayerName(kStaticLayer, "Static");
    LayerMask::SetLayerName(kEnemyLayer, "Enemy");
    Physics2D::defaultGravity = {0, arena::kGravity};
    if (!cfg.enemyCollide) Physics2D::IgnoreLayerCollision(kEnemyLayer, kEnemyLayer);
    // Walkers at 2 units a second cannot pass through a ledge in a step.
    Physics2D::continuousCollision = false;
    Scene& scene = SceneManager::Get().CreateEmptyActive("Arena");

    arena::Rng rng(cfg.seed);
    for (const arena::Box& box : arena::StaticLayer()) StaticBox(scene, box);
    PhysicsWorld::Of(scene).SyncTransforms();  // level bodies first, as the direct version makes them

    for (int i = 0; i < cfg.enemies; ++i) {
        const arena::Spawn s = arena::SpawnEnemy(rng);
        Entity* e = scene.CreateEntity("Walker");
        e->SetLayer(kEnemyLayer);
        e->transform().SetPosition({s.x, s.y, 0});
        auto* rb = e->AddComponent<Rigidbody2D>();
        rb->SetFreezeRotation(true);
        rb->SetMass(3.14159265359f * arena::kEnemyRadius * arena::kEnemyRadius);  // density 1
        auto* c = e->AddComponent<CircleCollider2D>();
        c->SetRadius(arena::kEnemyRadius);
        c->SetFriction(arena::kFriction);
        e->AddComponent<Walker>(s.dir);
    }
    scene.CreateEntity("Bullets")->AddComponent<BulletField>(&rng, cfg.bullets);
    const uint32_t rngAfterSetup = rng.state();

    auto t0 = std::chrono::steady_clock::now();
    for (int step = 0; step < arena::kSteps; ++step) {
#ifdef ARENA_COUNTS_ALLOCATIONS
        if (step == arena::kSteps - 1000) g_counting = true;
#endif
        app.Frame(arena::kDt);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
#ifdef ARENA_COUNTS_ALLOCATIONS
    g_counting = false;
    const long allocations = g_allocations.load();
#else
    const long allocations = -1;  // not counted under the address sanitizer
#endif
    g_counters.Print(ms, rngAfterSetup);
    std::printf("# steady_allocs=%ld\n", allocations);
    return allocations > 0 ? 1 : 0;
}
