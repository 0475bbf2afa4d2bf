/*
 * Turns a launch request into a body velocity after a short wait. The StartBulletMove methods
 * differ only in the launch kind they hand to the Move routine, which calls ApplyVelocity when the
 * wait ends. Speed, rotation and aim are therefore read at that later moment, and changes made
 * right after the request still count. Separately, CheckBuckShotBuff raises the damage held by the
 * controller, and OnDisable leaves an impact effect behind.
 */
#include "player/bullets/BulletMovement.h"

#include <cmath>

#include "platform/Debug.h"
#include "platform/ObjectPool.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Player.h"
#include "player/PlayerAttack.h"
#include "player/bullets/BulletController.h"
#include "core/RunContext.h"

using engine::Vector2;
using engine::Vector3;

void BulletMovement::Awake() {
    playerAttack = PlayerAttack::Instance;
    player = Player::Instance;
    rb = entity()->GetComponent<engine::Rigidbody2D>();
}

// Awake runs once per entity, so a reused bullet looks the player up again at each activation.
void BulletMovement::OnEnable() { player = Player::Instance; }

void BulletMovement::Start() {
    // Once per bullet entity: a pooled bullet keeps the speed it got at its first use.
    if (isPlayerBullet) {
        if (RunContext* run = RunContext::Find(scene())) speed = run->stats.speedPlayerBullet;
    } else if (player && player->isBulletTime) {
        // Bullet time takes off 20 percent, so 10 becomes 8; shots flagged as the player's never
        // reach this branch.
        speed = speed - speed * 20 / 100;
    }
}

void BulletMovement::StartBulletMoveNormal() {
    if (!entity()->activeInHierarchy()) return;
    StartRoutine(Move(Launch::Normal, 0, 0));
}
void BulletMovement::StartBulletMoveBack() { StartRoutine(Move(Launch::Back, 0, 0)); }
void BulletMovement::StartBulletMoveUp() { StartRoutine(Move(Launch::Up, 0, 0)); }
void BulletMovement::StartBulletMoveDown() { StartRoutine(Move(Launch::Down, 0, 0)); }
void BulletMovement::StartBulletMoveCustom(float x, float y) { StartRoutine(Move(Launch::Custom, x, y)); }

engine::Routine BulletMovement::Move(Launch kind, float x, float y) {
    co_await engine::WaitSeconds(kind == Launch::Custom ? 0.02f : 0.01f);
    ApplyVelocity(kind, x, y);
}

void BulletMovement::ApplyVelocity(Launch kind, float x, float y) {
    if (!rb) rb = entity()->GetComponent<engine::Rigidbody2D>();
    if (!rb) return;
    // Shots not marked as enemy ones take the aim's rotation as it is now; enemy shots keep the
    // rotation their emitter gave them. The other kinds leave the rotation alone.
    if (kind == Launch::Normal || kind == Launch::Back) {
        PlayerAttack* attack = PlayerAttack::Instance;
        if (!isEnemyBullet && attack && attack->aimRoot)
            transform()->SetLocalRotation(attack->aimRoot->transform().localRotation());
    }
    float theta = transform()->localEulerAngles().z * engine::Mathf::Deg2Rad;
    Vector2 along(std::cos(theta), std::sin(theta));
    switch (kind) {
        case Launch::Normal: rb->SetVelocity(along * speed); break;
        case Launch::Back: rb->SetVelocity(along * -speed); break;
        // Up and Down ignore the angle, so the picture keeps its rotation while the body moves
        // vertically.
        case Launch::Up: rb->SetVelocity(Vector2(0, speed)); break;
        case Launch::Down: rb->SetVelocity(Vector2(0, -speed)); break;
        // The offset is added to a unit vector and not normalized again, so it also changes the
        // speed: facing right with offset (0, 0.5) and speed 10 gives (10, 5), about 11.2 units
        // per second.
        case Launch::Custom: rb->SetVelocity(Vector2(along.x + x, along.y + y) * speed); break;
    }
}

void BulletMovement::CheckBuckShotBuff() {
    PlayerAttack* attack = PlayerAttack::Instance;
    engine::Entity* target = attack ? attack->targetToAim.get() : nullptr;
    if (!target) return;
    Vector3 d = transform()->position() - target->transform().position();
    distanceToTarget = d.magnitude();
    if (player && player->isBuckShot && distanceToTarget <= minDistance && bulletController)
        bulletController->damage += bulletController->damage * 250 / 100;
}

void BulletMovement::OnDisable() {
    // While the whole holder is being destroyed, no effect is taken from the pool.
    if (!impactE || entity()->rootEntity()->destroyPending()) return;
    engine::Scene* s = scene();
    if (!s) return;
    auto& pool = engine::ObjectPool::Of(*s);
    engine::Entity* fx = pool.Take(impactE, transform()->position(), engine::Quaternion{});
    if (!fx) return;
    // Deactivated rather than destroyed: park the effect out of sight.
    if (!entity()->destroyPending()) fx->transform().SetPosition(Vector3(9000, 0, 0));
    pool.GiveBack(fx, 0.5f);
}
