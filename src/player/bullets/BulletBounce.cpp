/*
 * At its first frame the bullet takes the aim's local rotation and turns that angle into a
 * velocity: 90 degrees at speed 5 gives about (0, 5). Without an aim root it keeps its own
 * rotation.
 */
#include "player/bullets/BulletBounce.h"

#include <cmath>

#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerAttack.h"

void BulletBounce::Start() {
    playerAttack = PlayerAttack::Instance;
    rb = entity()->GetComponent<engine::Rigidbody2D>();
    if (playerAttack && playerAttack->aimRoot)
        transform()->SetLocalRotation(playerAttack->aimRoot->transform().localRotation());
    float theta = transform()->localEulerAngles().z * engine::Mathf::Deg2Rad;
    engine::Vector2 v(std::cos(theta) * speed, std::sin(theta) * speed);
    if (rb) rb->SetVelocity(v);
    engine::Debug::Logf("bounce bullet velocity ({}, {})", v.x, v.y);
}
