#pragma once
// Steers an enemy missile toward the character's aim point while following is on.
#include "platform/Component.h"
#include "platform/Entity.h"

namespace engine {
class Rigidbody2D;
}

class HomingMissile : public engine::Component {
public:
    engine::EntityRef target;
    float speed = 5;
    float rotateSpd = 200;
    engine::Rigidbody2D* rb2D = nullptr;
    bool isFollow = false;

    static constexpr float kFollowSeconds = 3;

    // Follows for a few seconds, then flies straight on.
    void StartFollowDelay();

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Routine FollowDelay();
};
