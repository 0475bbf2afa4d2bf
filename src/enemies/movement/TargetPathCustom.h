#pragma once
// The chaser: pushed by forces along a grid path towards the character, planned again every 0.5 s.
// A failed plan keeps the previous path. Needs a Seeker and a Rigidbody2D on its entity; when the scene's
// path-finder has no grid yet, one is built from the map's geometry (PathGridSetup).
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"

namespace engine {
class Rigidbody2D;
class Seeker;
struct PathResult;
}  // namespace engine

class TargetPathCustom : public engine::Component {
public:
    engine::EntityRef target;  // the character's aim side
    float speed = 200;
    float nextWaypointDistance = 3;
    std::vector<engine::Vector3> path;  // the last good path
    int currentWaypoint = 0;
    bool reachEndOfPath = false;
    engine::Seeker* seeker = nullptr;
    engine::Rigidbody2D* rb = nullptr;

    static constexpr float kReplanSeconds = 0.5f;

    void UpdatePath();
    void OnPathComplete(const engine::PathResult& p);

    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    engine::Routine Replan();
    engine::Vector3 BodyPosition() const;
    bool hasPath_ = false;
};
