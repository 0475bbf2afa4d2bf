// Engine core micro benchmarks: an empty frame over many entities, routine resumes, pool traffic, tweens.
#include <benchmark/benchmark.h>

#include "platform/App.h"
#include "platform/Debug.h"
#include "platform/ObjectPool.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Tween.h"

using namespace engine;

namespace {
// Times four engine paths in isolation: whole frames, routine resumes, pool round trips and tween
// steps. Each benchmark silences the console, builds an app from the shared headless options,
// creates an active scene and fills it before its timed loop starts. Spinner gives entities a
// minimal per-frame update, while Waiter keeps one endless routine alive. Only the first benchmark
// times App::Frame; the others call the scene's routines, pool or tween manager directly.
class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += Time::deltaTime; }
};

class Waiter : public Component {
public:
    int resumes = 0;
    // The loop has no exit, so the co_await is what hands control back; without it the first
    // resume would spin forever.
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            ++resumes;
        }
    }
    void Start() override { StartRoutine(Loop()); }
};

AppOptions Headless() {
    AppOptions o;
    o.headless = true;
    o.fixedDt = 1.0f / 60.0f;
    o.seedGiven = true;
    return o;
}
}  // namespace

static void BM_FrameWith1000Entities(benchmark::State& state) {
    Debug::SetConsole(false);
    App app(Headless());
    Scene& s = SceneManager::Get().CreateEmptyActive("Bench");
    for (int i = 0; i < 1000; ++i) s.CreateEntity("e")->AddComponent<Spinner>();
    // One frame runs untimed, keeping first-frame work out of the measurement.
    app.Frame(1.0f / 60.0f);
    for (auto _ : state) app.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000Entities);

static void BM_RoutineResume1000(benchmark::State& state) {
    Debug::SetConsole(false);
    App app(Headless());
    Scene& s = SceneManager::Get().CreateEmptyActive("Bench");
    for (int i = 0; i < 1000; ++i) s.CreateEntity("w")->AddComponent<Waiter>();
    app.Frame(1.0f / 60.0f);
    // RunFrame is called without App::Frame, so the loop advances the frame count itself, once per
    // pass.
    for (auto _ : state) s.routines().RunFrame(), ++Time::frameCount;
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResume1000);

static void BM_PoolTakeGive(benchmark::State& state) {
    Debug::SetConsole(false);
    App app(Headless());
    Scene& s = SceneManager::Get().CreateEmptyActive("Bench");
    Resources::RegisterTemplate("Bench/Bullet", [](Entity& e) { e.AddComponent<Spinner>(); });
    const EntityTemplate* tpl = Resources::Load("Bench/Bullet");
    ObjectPool& pool = ObjectPool::Of(s);
    // One untimed round trip leaves an entity in the pool, so the loop measures reuse and not the
    // first creation.
    pool.GiveBack(pool.Take(tpl));
    for (auto _ : state) {
        Entity* e = pool.Take(tpl, {1, 2, 0});
        pool.GiveBack(e);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_PoolTakeGive);

static void BM_TweenStep1000(benchmark::State& state) {
    Debug::SetConsole(false);
    App app(Headless());
    Scene& s = SceneManager::Get().CreateEmptyActive("Bench");
    std::vector<Entity*> es;
    for (int i = 0; i < 1000; ++i) es.push_back(s.CreateEntity("t"));
    TweenManager& tm = TweenManager::Of(s);
    // The huge duration keeps all 1000 tweens unfinished while timing runs, so later passes have
    // as much to step as early ones.
    for (Entity* e : es) TweenLocalPosition(e->transform(), {100, 0, 0}, 1e9f)->SetEase(Ease::OutCubic);
    for (auto _ : state) tm.OnLateUpdate();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TweenStep1000);
