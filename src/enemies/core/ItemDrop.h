#pragma once
// The coin or shard an enemy drops: pops up with a random launch, settles when it reaches the ground
// and, once the map is won, flies to the character and vanishes on touching it. It credits nothing:
// the kill already did.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/LayerMask.h"

namespace engine {
class Rigidbody2D;
}
class GameManager;
class Player;
class PlayerMovement;

class ItemDrop : public engine::Component {
public:
    static constexpr float kForceX = 100;     // launch x in [-kForceX, kForceX]
    static constexpr float kForceYMin = 800;  // launch y in [kForceYMin, kForceYMax]
    static constexpr float kForceYMax = 1000;
    static constexpr float kGroundProbe = 0.5f;  // ray length straight down
    static constexpr float kSettleSeconds = 0.1f;
    static constexpr float kPickupCast = 0.25f;  // circle cast distance toward the character

    engine::Rigidbody2D* rb2d = nullptr;  // found at first frame
    engine::Vector2 force;                // the launch force last applied
    engine::LayerMask layerGround;
    engine::LayerMask playerLayer;
    bool once = false;  // landed
    GameManager* gameManager = nullptr;
    Player* player = nullptr;
    PlayerMovement* playerMovement = nullptr;
    float speed = 10;  // units per second toward the character after the win
    float radius = 0.1f;
    engine::Vector3 _lastPosition;

    void AddRandomForce();

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine SetRbKinematic();
    void Launch();
};
