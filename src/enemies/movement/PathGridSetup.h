#pragma once
// The walkability grid the chasers plan on: built once per run scene from the map's camera bounds and
// its level geometry, the first time a chaser needs it.
namespace engine {
class Scene;
}

class PathGridSetup {
public:
    static constexpr float kCellSize = 0.5f;
    // Cells closer than this to geometry are blocked too, so a body following the path clears corners.
    static constexpr float kClearance = 0.2f;

    // True when the scene's path-finder has a grid, building it from the map when there is none yet.
    static bool EnsureGrid(engine::Scene& scene);
};
