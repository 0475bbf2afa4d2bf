/*
 * Scans a short way from the shot in each physics step while check is on and passes a solid hit to
 * TryDoDamage. That method sorts the hit in a fixed order: player effects and reflection, then
 * anything with health, then bouncing, platforms and the rest. The contact callback only counts
 * bounces; it is the scan that ends a shot. Endings go through DestroyBullet, and OnDisable then
 * plays the effects for pooled and destroyed shots alike.
 */
#include "player/bullets/BulletController.h"

#include <algorithm>

#include "core/EventDispatcher.h"
#include "core/GameInterfaces.h"
#include "core/GameManager.h"
#include "platform/Debug.h"
#include "platform/ObjectPool.h"
#include "platform/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "player/Player.h"
#include "player/bullets/BulletMovement.h"

using engine::Vector2;
using engine::Vector3;

void BulletController::Awake() { gameManager = GameManager::Instance; }

void BulletController::Start() {
    bulletMovement = entity()->GetComponent<BulletMovement>();
    player = Player::Instance;
    // One unit behind the start, so the first scan has a direction even if the bullet has not
    // moved; the difference of two equal points would normalize to nothing.
    _lastPosition = transform()->position() - transform()->up();
    StartRoutine(SaveRotation());
    collider2D = entity()->GetComponent<engine::Collider2D>();
    float reflectPercent = 0;
    if (gameManager && gameManager->playerInfo) reflectPercent = gameManager->playerInfo->reflectPercent;
    // The +1 keeps a reflected hit from ever being worth nothing.
    reflectDam = damage * reflectPercent + 1;
}

engine::Routine BulletController::SaveRotation() {
    co_await engine::WaitSeconds(0.1f);
    eulerAnglesSaved = transform()->eulerAngles();
}

void BulletController::FixedUpdate() {
    if (!check) return;
    Vector3 pos = transform()->position();
    Vector2 dir = Vector2(pos.x - _lastPosition.x, pos.y - _lastPosition.y).normalized();
    engine::RaycastHit2D hit =
        engine::Physics2D::CircleCast(Vector2(pos.x, pos.y), ScanRadius, dir, kScanDistance, worldLayerMask);
    if (!hit) {
        // An empty scan re-arms a piercing shot for its next target.
        takeDamageOnce = false;
        return;
    }
    // A trigger neither takes damage nor re-arms a piercing shot.
    if (hit.isTrigger) return;
    TryDoDamage(hit);
}

void BulletController::TryDoDamage(const engine::RaycastHit2D& hit) {
    engine::Entity* target = hit.entity;
    if (!target) return;
    IHealth* health = target->GetComponent<IHealth>();
    IMoving* moving = target->GetComponent<IMoving>();
    bool enemyBullet = bulletMovement && bulletMovement->isEnemyBullet;

    // This branch does not return: after knockback and reflection the player still goes through
    // the health check below and takes the bullet's own damage there.
    if (target->CompareTag("Player")) {
        if (Player::Instance) Player::Instance->StartKnockback(entity());
        // The live body's flag: the run record only learns of a perk when the map is won, so a Revenge
        // taken in the wave's first room would otherwise sit out that room's fight.
        const bool revenge = Player::Instance ? Player::Instance->isRevenge
                                              : gameManager && gameManager->playerInfo && gameManager->playerInfo->isRevenge;
        if (enemyBullet && revenge)
            Observer::EventDispatcherExtension::PostEvent(this, EventID::RevengeShot);
        // The reference gives null once the shooter is gone, and then nothing is reflected.
        if (engine::Entity* shooter = enemy.get()) {
            if (IHealth* shooterHealth = shooter->GetComponent<IHealth>()) {
                shooterHealth->TakeDamage(reflectDam);
                engine::Debug::Log("reflect damage " + std::to_string(reflectDam));
            }
        }
    }
    if (moving && Player::Instance && Player::Instance->isZap) moving->FreezeFor(0.25f);

    if (health) {
        if (entity()->CompareTag("PiercingBullet")) {
            // The scan sees the same target over several steps while the shot passes through. The
            // latch makes that one hit, and it stays set until a scan finds nothing, so two
            // targets with no gap between them also count as one.
            if (!takeDamageOnce) {
                health->TakeDamage(damage);
                takeDamageOnce = true;
            }
        } else {
            health->TakeDamage(damage);
            DestroyBullet();
        }
        return;
    }

    engine::Collider2D* other = hit.collider;
    bool platform = target->CompareTag("Platform");
    if (platform && collider2D) engine::Physics2D::IgnoreCollision(collider2D, other, true);

    bool hubBounce = gameManager && gameManager->bulletTypes == BulletType::Bounce;
    // The character's bouncing shots. Scan hits before the first counted contact are ignored;
    // after it, the first hit is recorded and the next one ends the shot.
    if (hubBounce && !enemyBullet) {
        if (bounceNum < 1) return;
        if (ignoreColliders.empty()) {
            ignoreColliders.push_back(other);
        } else {
            DestroyBullet();
            bounceNum = 0;
        }
        return;
    }
    // Enemy bouncing shots last longer: with 1 to 3 contacts counted, hits are only recorded. From
    // the fourth contact on, a hit ends the shot, provided one was recorded before.
    if (bulletTypes == BulletType::Bounce && enemyBullet) {
        if (bounceNum < 1) return;
        if (ignoreColliders.empty() || bounceNum <= 3) {
            ignoreColliders.push_back(other);
        } else {
            DestroyBullet();
            bounceNum = 0;
        }
        return;
    }
    // A plain shot outlives a platform: the collision pair switched off above is switched on again
    // and the bullet is not ended, unlike at other solid things.
    if (platform) {
        if (collider2D) engine::Physics2D::IgnoreCollision(collider2D, other, false);
        return;
    }
    DestroyBullet();
}

void BulletController::OnCollisionEnter(const engine::Collision2D&) {
    bool hubBounce = gameManager && gameManager->bulletTypes == BulletType::Bounce;
    if (hubBounce || bulletTypes == BulletType::Bounce) ++bounceNum;
}

void BulletController::OnEnable() {
    // A bullet reused from the pool starts its flight with a clean bounce record.
    bounceNum = 0;
    ignoreColliders.clear();
    takeDamageOnce = false;
    // The timer starts at each activation, not once per entity, because a pooled bullet is
    // launched many times.
    if (lifetime > 0) StartRoutine(Expire());
}

engine::Routine BulletController::Expire() {
    co_await engine::WaitSeconds(lifetime);
    DestroyBullet();
}

void BulletController::DestroyBullet() {
    engine::Scene* s = scene();
    if (!s) return;
    // The pool is only looked up here, not created; a bullet it does not own must be destroyed
    // instead of given back.
    if (auto* pool = s->FindService<engine::ObjectPool>(); pool && pool->IsPooled(entity())) {
        pool->GiveBack(entity(), 0);
    } else {
        s->Destroy(entity());
    }
}

void BulletController::OnDisable() {
    // Nothing to show while the whole scene (or the bullet's holder) is being torn down.
    if (!explodeOnDestroy || entity()->rootEntity()->destroyPending()) return;
    engine::Scene* s = scene();
    if (!s) return;
    Vector3 at = transform()->position();
    auto& pool = engine::ObjectPool::Of(*s);
    // Each effect is taken from the pool and booked for return at once, so it outlives the bullet
    // without needing an owner.
    if (explodion)
        if (engine::Entity* fx = pool.Take(explodion, at)) pool.GiveBack(fx, 0.3f);
    if (ParticalExplode)
        if (engine::Entity* fx = pool.Take(ParticalExplode, at)) pool.GiveBack(fx, 0.6f);
}
