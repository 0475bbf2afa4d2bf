#pragma once
// A swept bullet: each physics step casts a circle from where it was to where it is, so a fast shot
// cannot skip through a thin target; it stops at its first solid hit.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/PhysicsTypes.h"

class Player;

class SweptBullet : public engine::Component {
public:
    int playerLayerMask = 0;  // kept in the template; the sweep uses worldLayerMask only
    int worldLayerMask = engine::kDefaultRaycastLayers;
    float playerScanRadius = 0.1f;
    engine::Vector3 _lastPosition{};
    engine::Rigidbody2D* _rigidbody2D = nullptr;
    bool canDealDamage = true;
    float spawnTime = 0;
    bool check = true;
    int damage = 50;
    Player* player = nullptr;

    static constexpr float kLifetime = 5;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void CheckCollision();
};
