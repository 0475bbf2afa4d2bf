/*
 * Launches a dynamic body and keeps its picture turned along its real velocity. Until Shoot sets
 * flying, the physics step only counts time. Removal comes either from leaving the bounds or from
 * a delayed destroy requested on the first step that finds the body moving.
 */
#include "player/bullets/Bullet.h"

#include <cmath>

#include "core/GameUtils.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody2D.h"

void Bullet::Shoot(Player* shooterIn, engine::Vector3 position, engine::Vector2 direction, float maxVelocity,
                   float multiplier, float damageIn) {
    // Normalized so the launch speed is exactly maxVelocity times multiplier, however long the
    // given vector is.
    direction = direction.normalized();
    shooter = shooterIn;
    damage = damageIn;
    transform()->SetPosition(position);
    transform()->SetEulerAngles(
        engine::Vector3(0, 0, std::atan2(direction.y, direction.x) * engine::Mathf::Rad2Deg));
    if (auto* rb = entity()->GetComponent<engine::Rigidbody2D>()) {
        rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
        rb->SetVelocity(direction * maxVelocity * multiplier);
    }
    flying = true;
}

void Bullet::FixedUpdate() {
    aliveTime += engine::Time::deltaTime;
    if (!flying) return;
    engine::Vector2 screen = GameUtils::GetPlayWorldSize();
    engine::Vector3 p = transform()->position();
    // The top is left out, so a lobbed shot may rise out of view and fall back in.
    bool outside = std::fabs(p.x) > 1.5f * screen.x || p.y < -1.5f * screen.y;
    if (outside && aliveTime > 1) {
        scene()->Destroy(entity());
        flying = false;
        return;
    }
    auto* rb = entity()->GetComponent<engine::Rigidbody2D>();
    if (!rb) return;
    engine::Vector2 v = rb->velocity();
    // A zero velocity has no direction; atan2 would give 0 and snap the picture to the right.
    if (v.x == 0 && v.y == 0) return;
    transform()->SetEulerAngles(engine::Vector3(0, 0, std::atan2(v.y, v.x) * engine::Mathf::Rad2Deg));
    if (!removalScheduled_) {
        // A later destroy request would keep the first time anyway; ask once.
        scene()->Destroy(entity(), 2);
        removalScheduled_ = true;
    }
}
