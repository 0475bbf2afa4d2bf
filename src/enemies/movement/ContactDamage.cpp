/*
 * Check casts a circle and hands a solid hit to Try, which callers with a hit of their own can use
 * directly. The class keeps no state: the caller owns nextTimeDealDamage, and passing the same
 * variable to both methods puts them under one rate window.
 */
#include "enemies/movement/ContactDamage.h"

#include "core/GameInterfaces.h"
#include "core/GameManager.h"
#include "enemies/core/Enemy.h"
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Time.h"
#include "platform/physics/Physics2D.h"
#include "player/Player.h"

int ContactDamage::Amount(int enemyDamage, bool titanShield) {
    if (!titanShield) return enemyDamage;
    // The integer division rounds the reduction down: 9 loses 1 and becomes 8, while damage below
    // 5 is not reduced at all.
    return enemyDamage - enemyDamage * 20 / 100;
}

bool ContactDamage::Check(engine::Component& self, engine::Vector2 origin, engine::Vector2 direction,
                          float distance, float radius, int mask, bool needPlaying, float rate,
                          float& nextTimeDealDamage) {
    engine::RaycastHit2D hit =
        engine::Physics2D::CircleCast(origin, radius, direction.normalized(), distance, mask);
    if (!hit || hit.isTrigger) return false;
    return Try(self, hit, needPlaying, rate, nextTimeDealDamage);
}

bool ContactDamage::Try(engine::Component& self, const engine::RaycastHit2D& hit, bool needPlaying,
                        float rate, float& nextTimeDealDamage) {
    if (needPlaying && (!GameManager::Instance || GameManager::Instance->gameState != GameState::Playing))
        return false;
    // The damage figure comes from the Enemy on the caller's own entity; without one nothing is
    // dealt.
    Enemy* enemy = self.entity()->GetComponent<Enemy>();
    if (!enemy) return false;
    Player* player = Player::Instance;
    int d = Amount(enemy->EnemyDamage, player && player->TitanShield);
    if (!hit.entity || !hit.entity->CompareTag("Player")) return false;
    if (engine::Time::time <= nextTimeDealDamage) return false;
    // The window opens only after the tag and time checks have passed, so touching something else
    // doesn't use it up.
    nextTimeDealDamage = engine::Time::time + rate;
    if (player) player->StartKnockback(self.entity());
    if (auto* target = hit.entity->GetComponentInParent<ICloseDmgHealth>())
        target->CloseDamage(static_cast<float>(d));
    return true;
}
