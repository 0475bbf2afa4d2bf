/*
 * Damages enemies around a spot for a short life, then hides and is destroyed. Start works out the
 * damage and begins the life timer, while each physics step casts a circle and goes through
 * everything it hits. Nothing records who was already hit, so an enemy that stays in reach is
 * damaged and frozen again on the next step.
 */
#include "player/bullets/IceExplode.h"

#include <string>

#include "core/GameInterfaces.h"
#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "player/Player.h"
#include "core/RunContext.h"
#include "player/DamageModel.h"

float IceExplode::FreezeSeconds(int deathIceCount) {
    if (deathIceCount <= 0) return 0;
    // Two or more all give one second; the length does not grow further.
    return deathIceCount == 1 ? 0.5f : 1.0f;
}

void IceExplode::Start() {
    player = Player::Instance;
    run = RunContext::Find(scene());
    // 70 percent of the base damage, so a base of 50 gives 35; without a run the field's own value
    // stays.
    if (run) damage = DamageModel::BaseDamage(run->stats) * 70 / 100;
    StartRoutine(Life());
}

engine::Routine IceExplode::Life() {
    co_await engine::WaitSeconds(kLife);
    // The destroy is requested before the entity is switched off, leaving it hidden for its last
    // 0.2 seconds.
    scene()->Destroy(entity(), kDestroyAfterHide);
    entity()->SetActive(false);
}

void IceExplode::FixedUpdate() {
    if (!check) return;
    engine::Vector3 pos = transform()->position();
    engine::Vector2 origin(pos.x, pos.y);
    engine::Vector2 dir = (origin - engine::Vector2(_lastPosition.x, _lastPosition.y)).normalized();
    engine::Physics2D::CircleCastAll(origin, ScanRadius, dir, hits_, kScanDistance, EnemyLayerMask);
    for (const engine::RaycastHit2D& hit : hits_) {
        // Works as an on switch: it starts true and the loop does not clear it, so one scan can
        // hit many enemies.
        if (!takeDamageOnce) break;
        if (hit.isTrigger || !hit.entity) continue;
        IHealth* health = hit.entity->GetComponent<IHealth>();
        IMoving* moving = hit.entity->GetComponent<IMoving>();
        // Targets need both health and movement; something that has health but cannot move takes
        // no damage.
        if (!health || !moving) continue;
        engine::Debug::Log("va cham~~");
        Player* p = player ? player : Player::Instance;
        if (!onlyBlastNotFreeze && p) {
            float freeze = FreezeSeconds(p->DeathIceCount);
            if (freeze > 0) moving->FreezeFor(freeze);
        }
        health->TakeDamage(damage);
        engine::Debug::Log("explode damage " + std::to_string(damage));
    }
}
