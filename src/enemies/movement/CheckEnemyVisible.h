#pragma once
// The arrow that points at its enemy while the enemy is off screen. It sits on a child of the enemy,
// hides as soon as any part of the enemy's renderer is in view, and otherwise stands where the ray from
// the camera towards the enemy meets the screen-edge colliders (camLayer), turned to point at it.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/LayerMask.h"

namespace engine {
class Camera;
class WorldRenderer;
}  // namespace engine
class Player;

class CheckEnemyVisible : public engine::Component {
public:
    engine::WorldRenderer* ERenderer = nullptr;  // the enemy's (the parent's)
    engine::WorldRenderer* rend = nullptr;       // the arrow's
    Player* player = nullptr;
    engine::LayerMask camLayer;  // the screen-edge colliders
    engine::Camera* cam = nullptr;
    engine::Vector3 localScaleTemp;

    static constexpr float kEdgeRayLength = 20;

    void Start() override;
    void Update() override;
};
