#pragma once
// The test projectile the held gun fires on the test key: a plain dynamic body with no hit detection,
// turned along its flight and removed a little later or once it leaves the play area.
#include "platform/Component.h"
#include "platform/Math.h"

class Player;

class Bullet : public engine::Component {
public:
    float damage = 0;
    Player* shooter = nullptr;
    bool flying = false;
    float aliveTime = 0;

    void Shoot(Player* shooterIn, engine::Vector3 position, engine::Vector2 direction, float maxVelocity,
               float multiplier, float damageIn);
    void FixedUpdate() override;

private:
    bool removalScheduled_ = false;
};
