/*
 * Moves no bullet itself but checks the path it has covered: each physics step casts a circle from
 * the last stored position to the present one. The first solid hit places the bullet at the
 * contact, stops it, deals the damage and ends further checks through the check flag. Awake must
 * run before the first step, as it sets the time the lifetime is counted from.
 */
#include "player/bullets/SweptBullet.h"

#include <string>

#include "core/GameInterfaces.h"
#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Player.h"

void SweptBullet::Awake() {
    spawnTime = engine::Time::time;
    check = true;
    _rigidbody2D = entity()->GetComponent<engine::Rigidbody2D>();
}

void SweptBullet::Start() {
    player = Player::Instance;
    // Starting one unit behind the bullet lets the first cast catch a target it was spawned
    // against or inside.
    _lastPosition = transform()->position() - transform()->up();
    canDealDamage = true;
    CheckCollision();
}

void SweptBullet::FixedUpdate() {
    if (engine::Time::time - spawnTime > kLifetime) {
        scene()->Destroy(entity());
        return;
    }
    CheckCollision();
    // Stored after the check, so the next cast begins where this one ended and leaves no gap.
    _lastPosition = transform()->position();
}

void SweptBullet::CheckCollision() {
    if (!check) return;
    engine::Vector3 pos = transform()->position();
    engine::Vector2 from(_lastPosition.x, _lastPosition.y);
    engine::Vector2 d(pos.x - from.x, pos.y - from.y);
    engine::RaycastHit2D hit =
        engine::Physics2D::CircleCast(from, playerScanRadius, d.normalized(), d.magnitude(), worldLayerMask);
    if (!hit || hit.isTrigger) return;
    // The z is kept, as the cast knows only x and y.
    transform()->SetPosition(engine::Vector3(hit.point.x, hit.point.y, pos.z));
    if (_rigidbody2D) _rigidbody2D->SetVelocity(engine::Vector2(0, 0));
    check = false;
    engine::Debug::Log("va cham~~ " + std::to_string(damage));
    if (canDealDamage)
        if (IHealth* h = hit.entity->GetComponent<IHealth>()) h->TakeDamage(static_cast<float>(damage));
    if (!entity()->CompareTag("PiercingBullet")) entity()->SetActive(false);
}
