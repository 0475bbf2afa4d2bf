// The physics arena through the engine: walkers are entities whose components work in FixedUpdate,
// bullets are one component, every probe is a Physics2D query, and the app's fixed step drives it all.
// stress_arena_box2d runs the same workload straight against Box2D.
// Also counts heap allocations over the last 1000 steps, which must stay at zero.
#include <atomic>
#include <chrono>
#include <cmath>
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

constexpr float kDt = 0.02f;
constexpr int kSteps = 3000;
constexpr int kCountedSteps = 1000;
constexpr int kEnemies = 200;
constexpr int kBullets = 1000;
constexpr int kStaticLayer = 8;
constexpr int kEnemyLayer = 9;

// Same generator and seed as stress_arena_box2d.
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

class Walker final : public Component {
public:
    explicit Walker(float dir) : dir_(dir) {}
    void Start() override {
        rb_ = entity()->GetComponent<Rigidbody2D>();
        staticMask_ = LayerMask::GetMask({"Static"});
    }
    void FixedUpdate() override {
        Vector2 p = rb_->position();
        rb_->SetVelocity({2 * dir_, rb_->velocity().y});
        bool grounded = static_cast<bool>(Physics2D::Raycast(p, Vector2::down(), 1.5f, staticMask_));
        bool ahead = Physics2D::OverlapCircle(p + Vector2(0.6f * dir_, -0.6f), 0.2f, staticMask_) != nullptr;
        if ((grounded && !ahead) || (std::fabs(p.x) > 19 && p.x * dir_ > 0)) dir_ = -dir_;
    }
    int hits = 0;

private:
    Rigidbody2D* rb_ = nullptr;
    float dir_;
    int staticMask_ = 0;
};

class BulletField final : public Component {
public:
    explicit BulletField(Rng* rng) : rng_(rng), bullets_(kBullets) {
        for (Bullet& b : bullets_) Respawn(b);
    }
    void Start() override { enemyMask_ = LayerMask::GetMask({"Enemy"}); }
    void FixedUpdate() override {
        const float dt = Time::fixedDeltaTime;
        for (Bullet& b : bullets_) {
            RaycastHit2D hit = Physics2D::CircleCast(b.p, 0.1f, b.v, 0.25f, enemyMask_);
            if (hit) {
                ++hits;
                if (auto* w = hit.entity->GetComponent<Walker>()) ++w->hits;
                Respawn(b);
                continue;
            }
            b.p += b.v * dt;
            if (b.p.x < -20 || b.p.x > 20 || b.p.y < -1 || b.p.y > 20) Respawn(b);
        }
    }
    long hits = 0;

private:
    struct Bullet {
        Vector2 p, v;
    };
    void Respawn(Bullet& b) {
        b.p = {rng_->Range(-20, 20), rng_->Range(-1, 20)};
        float a = rng_->Range(0, 6.2831853f);
        b.v = {20 * std::cos(a), 20 * std::sin(a)};
    }
    Rng* rng_;
    std::vector<Bullet> bullets_;
    int enemyMask_ = 0;
};

void StaticBox(Scene& s, Vector2 at, Vector2 size) {
    Entity* e = s.CreateEntity("Static");
    e->SetLayer(kStaticLayer);
    e->transform().SetPosition({at.x, at.y, 0});
    e->AddComponent<BoxCollider2D>()->SetSize(size);
}

}  // namespace

int main() {
    Debug::SetConsole(false);
    AppOptions options;
    options.headless = true;
    options.fixedDt = kDt;
    options.seed = 1;
    options.seedGiven = true;
    App app(options);
    Time::fixedDeltaTime = kDt;
    LayerMask::SetLayerName(kStaticLayer, "Static");
    LayerMask::SetLayerName(kEnemyLayer, "Enemy");
    Physics2D::defaultGravity = {0, -20};
    Scene& scene = SceneManager::Get().CreateEmptyActive("Arena");

    Rng rng{0x5eed1234abcdull};
    StaticBox(scene, {0, 0}, {40, 1});
    for (int i = 0; i < 10; ++i)
        StaticBox(scene, {-18.0f + 4.0f * i, 3.0f + static_cast<float>((i * 7) % 10)}, {4, 0.5f});
    PhysicsWorld::Of(scene).SyncTransforms();  // level bodies first, as the direct version makes them

    for (int i = 0; i < kEnemies; ++i) {
        Entity* e = scene.CreateEntity("Walker");
        e->SetLayer(kEnemyLayer);
        float x = rng.Range(-19, 19), y = rng.Range(1, 15);
        e->transform().SetPosition({x, y, 0});
        auto* rb = e->AddComponent<Rigidbody2D>();
        rb->SetFreezeRotation(true);
        e->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        e->AddComponent<Walker>(rng.Range(0, 1) < 0.5f ? -1.0f : 1.0f);
    }
    auto* field = scene.CreateEntity("Bullets")->AddComponent<BulletField>(&rng);

    auto t0 = std::chrono::steady_clock::now();
    for (int step = 0; step < kSteps; ++step) {
#ifdef ARENA_COUNTS_ALLOCATIONS
        if (step == kSteps - kCountedSteps) g_counting = true;
#endif
        app.Frame(kDt);
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
#ifdef ARENA_COUNTS_ALLOCATIONS
    g_counting = false;
    long allocations = g_allocations.load();
#else
    long allocations = -1;  // not counted under the address sanitizer
#endif
    std::printf("steps=%d hits=%ld loop_ms=%.1f\n", kSteps, field->hits, ms);
    std::printf("steady_allocs=%ld\n", allocations);
    return allocations > 0 ? 1 : 0;
}
