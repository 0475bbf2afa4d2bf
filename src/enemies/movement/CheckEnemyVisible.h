#pragma once
// The arrow that points at its enemy while the enemy is off screen. It sits on a child of the enemy,
// hides as soon as any part of the enemy's renderer is in view, and otherwise stands where the line from
// the view's centre towards the enemy leaves the view (inset by edgeInset), turned to point at it. The view
// follows the character through maps larger than itself, so the edge is the view's, not a collider's.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class Camera;
class Camera2D;
class WorldRenderer;
}  // namespace engine
class Player;
class ScreenKeepOut;

class CheckEnemyVisible : public engine::Component {
public:
    engine::WorldRenderer* ERenderer = nullptr;  // the enemy's (the parent's)
    engine::WorldRenderer* rend = nullptr;       // the arrow's
    Player* player = nullptr;
    engine::Camera* cam = nullptr;
    engine::Vector3 localScaleTemp;
    float edgeInset = 0;  // world units inside the view's edge, so the whole arrow shows

    void Start() override;
    void Update() override;

    // Where the arrow for a target out of view stands: on the line from the view's middle to the target,
    // edgeInset inside the view's edge, and moved in along that line off the heads-up layer's parts (the
    // arrow is about edgeInset across each way).
    static engine::Vector2 EdgePlace(const engine::Camera2D& view, engine::Vector2 target, float edgeInset,
                                     const ScreenKeepOut* keepOut);
};
