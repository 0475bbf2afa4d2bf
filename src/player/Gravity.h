#pragma once
// A second pull that grows with air time (so jumps feel snappy at the top and falls fast), and the
// capture that carries the character into the exit gate once the map is won.
#include "platform/Component.h"

namespace engine {
class Rigidbody2D;
}
class Player;
class PlayerMovement;
class PlayerVelocity;

class Gravity : public engine::Component {
public:
    float gravityForce = 0;
    float exponent = 1;
    PlayerVelocity* rig = nullptr;
    Player* player = nullptr;
    PlayerMovement* playerMovement = nullptr;
    float maxGravity = 0.5f;
    engine::Rigidbody2D* rb2d = nullptr;
    bool isSuckToGate = false;

    // Gate capture, on DisableGravity.
    void DisableGravity();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
};
