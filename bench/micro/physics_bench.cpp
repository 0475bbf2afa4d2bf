// Physics query micro benchmarks in a populated world: level boxes on one layer, 300 circles on another.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/App.h"
#include "platform/Debug.h"
#include "platform/SceneManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

using namespace engine;

namespace {
// Times single physics queries and whole simulation steps against one reproducible arena. Arena
// builds the app, a scene of boxes and circles on two layers, and a table of query origins, then
// runs one frame before timing. The query benchmarks walk that table with a running index and take
// a direction from the same index, so successive passes ask different questions. The step
// benchmark instead reaches the physics world through the active scene that Arena created.
constexpr int kLevel = 8, kActors = 9;

struct Arena {
    std::unique_ptr<App> app;
    std::vector<Vector2> points;  // query origins spread over the arena
    Arena() {
        Debug::SetConsole(false);
        AppOptions o;
        o.headless = true;
        o.fixedDt = 0.02f;
        o.seedGiven = true;
        app = std::make_unique<App>(o);
        Scene& s = SceneManager::Get().CreateEmptyActive("Bench");
        // A fixed seed gives the same arena on every run, so timings stay comparable.
        uint32_t r = 12345;
        auto rnd = [&r](float a, float b) {
            r = r * 1664525u + 1013904223u;
            // Dropping the low 8 bits leaves 24, which a float holds exactly; dividing by 2^24
            // gives a fraction from 0 to just under 1. A shifted value of 8388608 gives 0.5, so
            // rnd(-20, 20) returns 0.
            return a + (b - a) * static_cast<float>(r >> 8) / 16777216.0f;
        };
        for (int i = 0; i < 40; ++i) {
            Entity* e = s.CreateEntity("Box");
            e->SetLayer(kLevel);
            // Braced lists evaluate left to right, so x is drawn before y. Reordering or adding
            // draws changes everything placed afterwards.
            e->transform().SetPosition({rnd(-20, 20), rnd(0, 20), 0});
            e->AddComponent<BoxCollider2D>()->SetSize({rnd(1, 4), rnd(0.3f, 1)});
        }
        for (int i = 0; i < 300; ++i) {
            Entity* e = s.CreateEntity("Actor");
            e->SetLayer(kActors);
            e->transform().SetPosition({rnd(-20, 20), rnd(0, 20), 0});
            // Without gravity the actors do not fall away from the area the queries cover.
            e->AddComponent<Rigidbody2D>()->SetGravityScale(0);
            e->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        }
        // The count must stay 256, since the benchmarks wrap their index with & 255: 256 becomes 0
        // again.
        for (int i = 0; i < 256; ++i) points.push_back({rnd(-20, 20), rnd(0, 20)});
        app->Frame(0.02f);
    }
    // Gives a unit vector. The index is not wrapped here, so an origin used again 256 passes later
    // gets a new direction.
    Vector2 Dir(size_t i) const {
        float a = static_cast<float>(i) * 2.39996f;
        return {std::cos(a), std::sin(a)};
    }
};
}  // namespace

static void BM_Raycast(benchmark::State& state) {
    Arena arena;
    size_t i = 0;
    const int mask = 1 << static_cast<int>(state.range(0));
    for (auto _ : state) {
        RaycastHit2D h = Physics2D::Raycast(arena.points[i & 255], arena.Dir(i), 5, mask);
        benchmark::DoNotOptimize(h);
        ++i;
    }
}
BENCHMARK(BM_Raycast)->Arg(kLevel)->Arg(kActors);

static void BM_RaycastAll(benchmark::State& state) {
    Arena arena;
    std::vector<RaycastHit2D> hits;
    size_t i = 0;
    for (auto _ : state) {
        Physics2D::RaycastAll(arena.points[i & 255], arena.Dir(i), hits, 10, kAllLayers);
        benchmark::DoNotOptimize(hits.data());
        ++i;
    }
}
BENCHMARK(BM_RaycastAll);

static void BM_CircleCast(benchmark::State& state) {
    Arena arena;
    size_t i = 0;
    const int mask = 1 << static_cast<int>(state.range(0));
    for (auto _ : state) {
        RaycastHit2D h = Physics2D::CircleCast(arena.points[i & 255], 0.1f, arena.Dir(i), 0.5f, mask);
        benchmark::DoNotOptimize(h);
        ++i;
    }
}
BENCHMARK(BM_CircleCast)->Arg(kLevel)->Arg(kActors);

static void BM_OverlapCircle(benchmark::State& state) {
    Arena arena;
    size_t i = 0;
    for (auto _ : state) {
        // Shifts bind tighter than |, so the mask is 256 | 512, or 768, covering both layers.
        Collider2D* c = Physics2D::OverlapCircle(arena.points[i & 255], 0.3f, 1 << kLevel | 1 << kActors);
        benchmark::DoNotOptimize(c);
        ++i;
    }
}
BENCHMARK(BM_OverlapCircle);

static void BM_PhysicsStep300(benchmark::State& state) {
    Arena arena;
    // Arena must exist first, because its constructor makes the scene that is active here.
    PhysicsWorld& w = PhysicsWorld::Of(*SceneManager::Get().GetActiveScene());
    for (auto _ : state) w.Simulate(0.02f);
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_PhysicsStep300);
