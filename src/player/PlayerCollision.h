#pragma once
// Keeps the character out of level geometry: a swept circle every physics step pushes it back out of
// what it overlaps, reports walls it pushes into and, when enabled, bounces it off surfaces. A ray from
// the last position catches a step that went clean through a thin wall.
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {
class Collider2D;
}
class Player;
class PlayerMovement;
class PlayerVelocity;

class PlayerCollision : public engine::Component {
public:
    int mask = 0;
    engine::Vector2 lastPos;
    bool checkForGoThroughWall = true;
    int ignoreWallFor = 0;
    engine::Collider2D* cirCol = nullptr;
    PlayerVelocity* vel = nullptr;
    Player* player = nullptr;
    std::function<void(engine::Vector2, engine::Vector2, Player*)> collideWithPlayerAction;
    float bounceTreshold = 1;
    bool isBounce = false;
    engine::Vector2 playerSize{1, 1};
    PlayerMovement* playerMovement = nullptr;

    void IgnoreWallForFrames(int n) { ignoreWallFor = n; }

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    engine::Vector2 Position() const;
    bool IsOwn(const engine::RaycastHit2D& hit) const;
    void Bounce(engine::Vector2 normal);
    engine::Routine BounceRoutine(engine::Vector2 v, engine::Vector2 normal);

    std::vector<engine::RaycastHit2D> hits_;  // reused every step
};
