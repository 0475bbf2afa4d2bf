#pragma once
// On the character's collider: turns physical contacts whose normal is close enough to straight up into
// ground contacts for the body.
#include "platform/Component.h"

class Player;

class CollisionChecker : public engine::Component {
public:
    // Steeper than this from straight up is a wall or a ceiling, not ground.
    static constexpr float kMaxGroundAngle = 70.0f;

    Player* player = nullptr;

    void OnCollisionEnter(const engine::Collision2D& c) override;
    void OnCollisionStay(const engine::Collision2D& c) override;

private:
    void Report(const engine::Collision2D& c);
};
