#include "player/DamageModel.h"

#include "core/PlayerData.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace {

// A crit roll: a uniform real in [0, 100] against a chance given as a fraction.
bool Rolls(float chance) {
    return chance >= engine::Random::Range(0.0f, 100.0f) / 100;
}

}  // namespace

void DamageModel::RaiseBaseDamage(RunStats& stats, float fraction) {
    stats.baseDamage_ += stats.baseDamage_ * fraction;
}

void DamageModel::RaiseBaseDamagePercent(RunStats& stats, int percent) {
    stats.baseDamage_ += stats.baseDamage_ * percent / 100;
}

void DamageModel::Berserk(RunStats& stats, float health, float maxHealth, int berserkCount) {
    stats.baseDamage_ = stats.baseDamage_ * (1 - health / maxHealth) * berserkCount + 100;
}

Hit DamageModel::BuildHit(const ShotPerks& p, float dam, const HitTarget& target) {
    Hit hit;
    // Focus shot: keeping the fire on one enemy pays; a hit within the window of the previous hit on
    // this enemy gains the bonus.
    if (p.focus && target.lastHitTime && target.lastHitStamped) {
        const float now = engine::Time::time;
        if (*target.lastHitStamped && now <= *target.lastHitTime + kFocusWindowSeconds) {
            dam += dam * kFocusBonus;
            hit.focus = true;
        }
        *target.lastHitTime = now;
        *target.lastHitStamped = true;
    }
    // Three independent rolls, applied in this order.
    if (Rolls(target.critChance)) {
        dam += dam * target.critBonus;
        hit.baseCrit = true;
    }
    if (p.bigCritUpCount > 0 && Rolls(p.bigCritChance)) {
        dam += dam;
        hit.bigCrit = true;
    }
    if (p.smallCritUpCount > 0 && Rolls(p.smallCritChance)) {
        dam *= 1.5f;
        hit.smallCrit = true;
    }
    hit.amount = dam;
    hit.freeze = p.freeze;
    hit.ice = p.ice;
    hit.poison = p.poison;
    hit.fire = p.fire;
    hit.chain = p.chain;
    return hit;
}

float DamageModel::FlameDamage(const PlayerInfo& runRecord) {
    return runRecord.playerBaseDamage * kFlameShare;
}
