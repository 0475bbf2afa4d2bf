#include "enemies/shooters/EnemyBullet.h"

#include "platform/Entity.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/bullets/BulletMovement.h"
#include "player/bullets/HomingMissile.h"

void EnemyBullet::Awake() {
    movement = entity()->GetComponent<BulletMovement>();
    homing = entity()->GetComponent<HomingMissile>();
    rb = entity()->GetComponent<engine::Rigidbody2D>();
}

void EnemyBullet::OnEnable() {
    // A missile steers only when its shooter says so this time, not because an earlier use did.
    if (homing) homing->isFollow = false;
    // The launch sets the velocity a moment after the take; until then the shot keeps still.
    if (rb) {
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
    }
}

void EnemyBullet::ScaleSpeed(float factor) {
    if (!movement || factor <= 0) return;
    movement->speed *= factor;
    factor_ *= factor;
    SyncHoming();
}

void EnemyBullet::SetFlightSpeed(float speed) {
    if (!movement || speed <= 0) return;
    if (movement->speed <= 0) {
        // Nothing to scale from: the pattern's speed becomes the rest speed as well.
        movement->speed = speed;
        SyncHoming();
        return;
    }
    ScaleSpeed(speed / movement->speed);
}

void EnemyBullet::SyncHoming() {
    // The homing steer copies the speed once, at its first frame; a reused missile needs it again.
    if (homing && movement) homing->speed = movement->speed;
}

void EnemyBullet::OnDisable() {
    if (!movement || factor_ == 1) return;
    movement->speed /= factor_;
    factor_ = 1;
    SyncHoming();
}
