/*
 * Places the emitter above a hit enemy, waits a moment, picks a target from the run's enemy list
 * and launches one pooled bullet. FireFrom has to move the emitter before the chain starts,
 * because both the range and the angle are measured from it. The routine ends without a shot when
 * the target, the bullet template or the pooled copy is missing.
 */
#include "player/bullets/ChainShot.h"

#include <cmath>

#include "core/GameManager.h"
#include "platform/ObjectPool.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/bullets/BulletController.h"
#include "player/bullets/BulletMovement.h"
#include "core/RunContext.h"
#include "player/DamageModel.h"

void ChainShot::Awake() { gameManager = GameManager::Instance; }
void ChainShot::Start() { run = RunContext::Find(scene()); }

void ChainShot::FireFrom(engine::Vector3 enemyPosition) {
    transform()->SetPosition(enemyPosition + engine::Vector3(0, kHeightAboveEnemy, 0));
    StartChain();
}

void ChainShot::StartChain() { StartRoutine(Chain()); }

engine::Entity* ChainShot::FindTarget() const {
    // Falls back to a lookup because the chain may be asked for before Start has cached the run.
    RunContext* gc = run ? run : RunContext::Find(scene());
    if (!gc) return nullptr;
    engine::Vector3 from = transform()->position();
    engine::Entity* found = nullptr;
    for (const engine::EntityRef& ref : gc->targetEnemies) {
        engine::Entity* e = ref.get();
        if (!e) continue;
        float d = engine::Vector3::Distance(from, e->transform().position());
        // Both limits are inclusive and later entries overwrite earlier ones: distances 3, 6 and 4
        // pick the third. The lower limit also keeps out the hit enemy itself, which lies only 1.5
        // units below the emitter.
        if (d >= kMinRange && d <= kMaxRange) found = e;
    }
    return found;
}

engine::Routine ChainShot::Chain() {
    co_await engine::WaitSeconds(0.02f);
    engine::Entity* target = FindTarget();
    // Stored even when nothing was found, so an old target does not linger from the last chain.
    closestE = target ? target->ref() : engine::EntityRef();
    if (!target || !target->activeInHierarchy()) co_return;
    GameManager* hub = gameManager ? gameManager : GameManager::Instance;
    if (!hub || !hub->bullet) co_return;
    RunContext* gc = run ? run : RunContext::Find(scene());
    engine::Entity* holder = gc ? gc->enemyBulletHolder.get() : nullptr;
    engine::Vector3 at = (point ? point : entity())->transform().position();
    engine::Entity* b = engine::PoolTake(hub->bullet, at, {}, holder ? &holder->transform() : nullptr);
    if (!b) co_return;
    b->SetActive(true);
    // A reused bullet may still carry the velocity of its last flight; it is stopped until the
    // delayed launch sets a new one.
    if (auto* rb = b->GetComponent<engine::Rigidbody2D>()) rb->SetVelocity({0, 0});
    engine::Vector3 d = target->transform().position() - transform()->position();
    // The emitter itself is turned and the bullet copies its rotation; a target 3 right and 3 up
    // gives 45 degrees.
    transform()->SetEulerAngles(engine::Vector3(0, 0, std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg));
    b->transform().SetPosition(transform()->position());
    b->transform().SetRotation(transform()->rotation());
    // Without a run there are no stats to compute from, and the bullet keeps the damage it has.
    if (auto* ctrl = b->GetComponent<BulletController>()) ctrl->damage = gc ? DamageModel::BaseDamage(gc->stats) : ctrl->damage;
    if (auto* m = b->GetComponent<BulletMovement>()) m->StartBulletMoveNormal();
}
