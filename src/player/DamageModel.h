#pragma once
// The character's damage: the run's base damage and every rule that changes it, the hit a shot carries
// to an enemy (the amount after the focus bonus and the crit rolls, and what the shot's perks do to the
// target), and the flamethrower's tick. The enemy only applies a hit; it decides nothing about it.
#include "core/RunContext.h"

struct PlayerInfo;

// One shot's hit on an enemy.
struct Hit {
    float amount = 0;  // after the focus bonus and the crits, before rounding
    bool focus = false;  // the focus bonus was added
    // Which of the three independent crit rolls came up: the target's own crit (its chance and bonus come
    // from the permanent upgrades), the big crit perk (doubles) and the small crit perk (half again).
    bool baseCrit = false;
    bool bigCrit = false;
    bool smallCrit = false;
    // What the shot's perks do to the target: the two slows, the two damages over time, the chain.
    bool freeze = false;
    bool ice = false;
    bool poison = false;
    bool fire = false;
    bool chain = false;
};

// What the hit needs of the character's perks (Player::Shot reads them off the character).
struct ShotPerks {
    bool focus = false;
    bool freeze = false;
    bool ice = false;
    bool poison = false;
    bool fire = false;
    bool chain = false;
    int bigCritUpCount = 0;
    float bigCritChance = 0;
    int smallCritUpCount = 0;
    float smallCritChance = 0;
};

// What the hit needs of the enemy it lands on.
struct HitTarget {
    float critChance = 0;  // as a fraction
    float critBonus = 0;   // as a fraction of the damage
    float* lastHitTime = nullptr;   // clock of the previous hit on it (the focus window)
    bool* lastHitStamped = nullptr;  // lastHitTime holds a real hit
};

class DamageModel {
public:
    static constexpr float kFocusWindowSeconds = 0.5f;
    static constexpr float kFocusBonus = 0.1f;
    static constexpr float kFlameShare = 0.4f;  // of the base damage saved at the last map end

    // The base damage: set at map start, raised by perks and upgrades, recomputed by the berserk perk.
    static float BaseDamage(const RunStats& stats) { return stats.baseDamage_; }
    static void SetBaseDamage(RunStats& stats, float value) { stats.baseDamage_ = value; }
    static void RaiseBaseDamage(RunStats& stats, float fraction);
    static void RaiseBaseDamagePercent(RunStats& stats, int percent);
    static void Berserk(RunStats& stats, float health, float maxHealth, int berserkCount);

    // The hit of one shot of the given damage by the character on the target. Rolls the crits.
    static Hit BuildHit(const ShotPerks& shooter, float damage, const HitTarget& target);

    // One tick of the flamethrower: it burns with the base damage of the last finished map, not the
    // live one (the run record's).
    static float FlameDamage(const PlayerInfo& runRecord);
};
