// Enemy movement cost per frame of one physics step: pacing walkers on kinematic bodies, hovering
// shooters and flyers gliding between their waypoints, each with its touch-damage cast every step.
#include <benchmark/benchmark.h>

#include <memory>

#include "enemies/movement/EnemyFlying.h"
#include "enemies/movement/EnemyMovementHV.h"
#include "enemies/movement/EnemyPatrol.h"
#include "platform/App.h"
#include "platform/Debug.h"
#include "platform/SceneManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace engine;

namespace {
// Times whole app frames in a scene filled with three kinds of moving enemy. Field does the set-up
// in its constructor: app first, then the active scene, the floor and the enemies, and finally one
// untimed frame. The benchmark then only calls Frame on the app that Field owns. The layer numbers
// below are used both to place entities and, shifted into bits, to build the masks that the
// movement components receive.
constexpr int kGround = 8, kPlayer = 9, kEnemies = 12;

struct Field {
    std::unique_ptr<App> app;
    // The count is per kind, so 40 creates 120 enemies.
    explicit Field(int each) {
        Debug::SetConsole(false);
        AppOptions o;
        o.headless = true;
        // This matches the 0.02 passed to Frame; change both together to keep one physics step per
        // frame.
        o.fixedDt = 0.02f;
        o.seedGiven = true;
        app = std::make_unique<App>(o);
        Scene& s = SceneManager::Get().CreateEmptyActive("Bench");
        Entity* floor = s.CreateEntity("Floor");
        floor->SetLayer(kGround);
        floor->AddComponent<BoxCollider2D>()->SetSize({400, 1});
        for (int i = 0; i < each; ++i) {
            // Columns stand 3 apart from -150: with 40 per kind the last is at -33. The kinds
            // share a column at heights 1, 5 and 9.
            const float x = static_cast<float>(i) * 3 - 150;
            Entity* w = s.CreateEntity("Pacer");
            w->SetLayer(kEnemies);
            w->transform().SetPosition({x, 1, 0});
            w->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
            w->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
            auto* p = w->AddComponent<EnemyPatrol>();
            p->isMoveAroundNShot = true;
            p->walkSpeed = 100;
            p->ScanRadius = 0.4f;
            // Masks hold one bit per layer, here 1 << 9, or 512. Field puts no entity on that
            // layer, so the timings cover movement without a player present.
            p->playerLayerMask = 1 << kPlayer;
            p->groundLayer = 1 << kGround;

            Entity* h = s.CreateEntity("Hover");
            h->SetLayer(kEnemies);
            h->transform().SetPosition({x, 5, 0});
            auto* hv = h->AddComponent<EnemyMovementHV>();
            hv->speed = 3;
            hv->ScanRadius = 0.5f;
            hv->playerLayerMask = 1 << kPlayer;

            Entity* f = s.CreateEntity("Flyer");
            f->SetLayer(kEnemies);
            f->transform().SetPosition({x, 9, 0});
            auto* fl = f->AddComponent<EnemyFlying>();
            fl->speed = 3;
            fl->ScanRadius = 0.5f;
            fl->playerLayerMask = 1 << kPlayer;
        }
        app->Frame(0.02f);
    }
};
}  // namespace

// Frames of one physics step each; the argument is the number of enemies of each of the three kinds.
static void BM_EnemyMovementFrame(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    for (auto _ : state) field.app->Frame(0.02f);
    state.counters["enemies"] = static_cast<double>(3 * state.range(0));
}
BENCHMARK(BM_EnemyMovementFrame)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);
