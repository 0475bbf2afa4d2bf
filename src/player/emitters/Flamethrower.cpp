/*
 * Burns enemies that stay in contact with the flame, at a limited rate. Both contact callbacks
 * lead to Burn, which deals the damage and raises a flag; LateUpdate turns that flag into the
 * start of the rest.
 */
#include "player/emitters/Flamethrower.h"

#include "core/GameInterfaces.h"
#include "core/GameManager.h"
#include "platform/Entity.h"
#include "platform/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "player/DamageModel.h"

void Flamethrower::Start() {
    StartRoutine(TakeSavedDamage());
}

engine::Routine Flamethrower::TakeSavedDamage() {
    co_await engine::WaitSeconds(0.2f);
    GameManager* hub = GameManager::Instance;
    // Without a hub or run record the damage keeps its default of 20.
    if (hub && hub->playerInfo) damage = DamageModel::FlameDamage(*hub->playerInfo);
}

void Flamethrower::OnCollisionStay(const engine::Collision2D& c) { Burn(c.collider); }
void Flamethrower::OnTriggerStay(engine::Collider2D* other) { Burn(other); }

void Flamethrower::Burn(engine::Collider2D* other) {
    if (!other || !other->entity()->CompareTag("Enemy")) return;
    // With rateCheck at 0.2, a burn at time 1.0 blocks further ones up to and including 1.2.
    if (engine::Time::time <= lastTimeDam + rateCheck) return;
    if (auto* target = other->entity()->GetComponent<IFlamethrower>()) {
        target->TakeFlameDamage(damage);
        // Only a flag is set, since storing the time here would shut out the next enemy of the
        // same frame.
        damThisFrame = true;
    }
}

void Flamethrower::LateUpdate() {
    // Every enemy touched in one frame burns together; the rest starts after that frame.
    if (damThisFrame) {
        lastTimeDam = engine::Time::time;
        damThisFrame = false;
    }
}
