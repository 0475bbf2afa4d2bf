/*
 * Builds a scene's path-finding grid from the outline of its map and the ground colliders within
 * it. EnsureGrid returns early when the finder has a grid; otherwise it measures the outline in
 * world space, has the cells tested for ground and hands the result over. A failure stores
 * nothing, so a later call tries again.
 */
#include "enemies/movement/PathGridSetup.h"

#include <algorithm>
#include <cmath>

#include "platform/Debug.h"
#include "platform/Scene.h"
#include "platform/ai/PathFinder.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "core/RunContext.h"
#include "core/MapLayers.h"

using engine::Vector2;

bool PathGridSetup::EnsureGrid(engine::Scene& scene) {
    engine::PathFinder& finder = engine::PathFinder::Of(scene);
    if (finder.hasGrid()) return true;
    RunContext* run = RunContext::Find(&scene);
    auto* bounds = run ? dynamic_cast<engine::EdgeCollider2D*>(run->confiner.get()) : nullptr;
    if (!bounds || bounds->points().empty()) {
        engine::Debug::LogWarning("Path grid: no map bounds in this scene; chasers stay put");
        return false;
    }
    const engine::Transform& t = bounds->entity()->transform();
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (Vector2 p : bounds->points()) {
        Vector2 w = t.TransformPoint(p);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    // Rounded up so that a partial cell at the far edge is covered: 10.2 units across make 21
    // cells of 0.5.
    int width = static_cast<int>(std::ceil((hi.x - lo.x) / kCellSize));
    int height = static_cast<int>(std::ceil((hi.y - lo.y) / kCellSize));
    engine::PathGrid grid(lo, kCellSize, width, height);
    if (grid.empty()) {
        engine::Debug::LogWarning("Path grid: the map bounds are empty; chasers stay put");
        return false;
    }
    const int ground = 1 << MapLayers::kGround;
    // The cell grown by the clearance on both sides: 0.5 plus twice 0.2 makes a box 0.9 units
    // square.
    const Vector2 probe{kCellSize + 2 * kClearance, kCellSize + 2 * kClearance};
    grid.Build(
        [&](Vector2 centre) { return engine::Physics2D::OverlapBox(centre, probe, 0, ground) == nullptr; });
    finder.SetGrid(std::move(grid));
    return true;
}
