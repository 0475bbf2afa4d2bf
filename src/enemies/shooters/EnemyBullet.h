#pragma once
// Bookkeeping of one pooled enemy shot between its uses. Shooters speed a shot up or slow it down for
// one flight (twice as fast, 70 %, 40 %...); the factor is taken back when the shot returns to the pool,
// so a reused entity flies from the speed it rests at instead of compounding every earlier factor.
// It also clears what a previous flight left on the body (velocity, spin).
#include "platform/Component.h"

namespace engine {
class Rigidbody2D;
}
class BulletMovement;
class HomingMissile;

class EnemyBullet : public engine::Component {
public:
    BulletMovement* movement = nullptr;
    HomingMissile* homing = nullptr;  // optional: the homing template
    engine::Rigidbody2D* rb = nullptr;

    // Multiplies the flight speed of this use of the shot.
    void ScaleSpeed(float factor);
    // Sets the flight speed of this use (pattern shots carry their own speed).
    void SetFlightSpeed(float speed);
    float speedFactor() const { return factor_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SyncHoming();
    float factor_ = 1;
};
