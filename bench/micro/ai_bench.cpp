// Path-finding micro benchmarks: A* across a 200 x 60 grid with scattered pillars and long walls,
// a whole search in one go and the path-finder answering a stream of requests under its frame budget.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/App.h"
#include "platform/Debug.h"
#include "platform/SceneManager.h"
#include "platform/ai/PathFinder.h"
#include "platform/ai/PathSearch.h"

using namespace engine;

namespace {

// A level-like grid: walls with gaps every 25 columns and random 2 x 2 pillars.
PathGrid ObstacleGrid() {
    PathGrid g({0, 0}, 0.5f, 200, 60);
    for (int x = 20; x < 200; x += 25) {
        const int gap = (x / 25) % 2 == 0 ? 50 : 5;  // alternate top and bottom gaps: a winding route
        g.MarkBox({x * 0.5f, 0, 0.5f, 30}, false);
        for (int y = gap; y < gap + 5; ++y) g.SetWalkable(x, y, true);
    }
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> px(0, 198), py(0, 58);
    for (int i = 0; i < 300; ++i) g.MarkBox({px(rng) * 0.5f, py(rng) * 0.5f, 1.0f, 1.0f}, false);
    g.SetWalkable(1, 1, true);
    g.SetWalkable(198, 58, true);
    return g;
}

void BM_AStarAcrossGrid(benchmark::State& state) {
    PathGrid g = ObstacleGrid();
    g.allowDiagonal = state.range(0) != 0;
    PathSearch search;
    std::vector<GridCell> cells;
    for (auto _ : state) {
        search.Begin(g, {1, 1}, {198, 58});
        benchmark::DoNotOptimize(search.Run());
        search.ExtractCells(cells);
        benchmark::DoNotOptimize(cells.data());
    }
    state.counters["expansions"] = static_cast<double>(search.expansions());
    state.counters["found"] = search.status() == PathSearch::Status::Found ? 1 : 0;
}
BENCHMARK(BM_AStarAcrossGrid)->Arg(1)->Arg(0)->ArgNames({"diagonal"});

void BM_LineOfSightSmoothing(benchmark::State& state) {
    PathGrid g = ObstacleGrid();
    PathSearch search;
    search.Begin(g, {1, 1}, {198, 58});
    search.Run();
    std::vector<GridCell> cells;
    search.ExtractCells(cells);
    for (auto _ : state) {
        int kept = 0;
        size_t anchor = 0;
        for (size_t i = 2; i < cells.size(); ++i)
            if (!g.LineOfSight(cells[anchor], cells[i])) {
                anchor = i - 1;
                ++kept;
            }
        benchmark::DoNotOptimize(kept);
    }
}
BENCHMARK(BM_LineOfSightSmoothing);

// Twenty chasers re-planning at once, answered by the service over frames.
void BM_PathFinderRequestBurst(benchmark::State& state) {
    Debug::SetConsole(false);
    AppOptions o;
    o.headless = true;
    o.fixedDt = 1.0f / 60.0f;
    o.seedGiven = true;
    App app(o);
    Scene& scene = SceneManager::Get().CreateEmptyActive("Bench");
    PathFinder& pf = PathFinder::Of(scene);
    pf.SetGrid(ObstacleGrid());
    int answered = 0;
    int frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i)
            pf.RequestPath({0.75f + i * 0.5f, 0.75f, 0}, {99.25f, 29.25f, 0},
                           [&answered](const PathResult& r) { answered += r.error ? 0 : 1; });
        while (pf.pendingCount() > 0) {
            app.Frame(1.0f / 60.0f);
            ++frames;
        }
    }
    state.counters["frames_per_burst"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(answered);
}
BENCHMARK(BM_PathFinderRequestBurst)->Unit(benchmark::kMillisecond);

}  // namespace
