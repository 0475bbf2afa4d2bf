/*
 * Applies perk effects straight to the player's fields and the run's damage stats, with amounts
 * and caps read from Tuning::Perks(). The capped effects raise their counter first and then
 * compare it with the cap, so a take beyond the cap is counted but adds nothing.
 */
#include "perks/PerkEffects.h"

#include <algorithm>

#include "core/Tuning.h"
#include "player/Player.h"
#include "core/RunContext.h"
#include "player/DamageModel.h"

namespace PerkEffects {

void Heal(Player& p) {
    // Multiplies before dividing by 100, then caps: with healPercent at 40, a maximum of 200 and
    // 150 left, 150 + 80 = 230 becomes 200.
    p.playerCurrentHealth = std::min(p.playerCurrentHealth + p.playerHealth * Tuning::Perks().healPercent / 100, p.playerHealth);
    p.HealPerkBarAdd();
    // Health has just changed, so the berserk bonus is worked out again.
    Berserk(p);
}

void MaxHpUp(Player& p) {
    const PerkTuning& t = Tuning::Perks();
    p.maxHpUpCount += 1;
    // Later takes build on the raised maximum: at 20 and then 10 percent, 100 becomes 120, then
    // 132.
    if (p.maxHpUpCount == 1)
        p.playerHealth += p.playerHealth * t.maxHpUpFirst;
    else if (p.maxHpUpCount <= t.maxHpUpCap)
        p.playerHealth += p.playerHealth * t.maxHpUpNext;
    p.HealPerkBarAdd();
}

void BandAid(Player& p) {
    const PerkTuning& t = Tuning::Perks();
    p.bandAidCounter += 1;
    if (p.bandAidCounter == 1)
        p.bandAidPercent = t.bandAidFirst;
    else if (p.bandAidCounter <= t.bandAidCap)
        p.bandAidPercent += t.bandAidStep;
}

void HeavyArmor(Player& p) {
    const PerkTuning& t = Tuning::Perks();
    p.heavyArmor += 1;
    if (p.heavyArmor <= t.heavyArmorCap) p.heavyArmorPercent += t.heavyArmorStep;
}

void SmallAttackUp(Player& p, RunContext* run) {
    const PerkTuning& t = Tuning::Perks();
    p.smallAttackUpCount += 1;
    // A null run skips the damage raise; the count has already gone up.
    if (p.smallAttackUpCount <= t.smallAttackUpCap && run) DamageModel::RaiseBaseDamage(run->stats, t.smallAttackUp);
}

void BigCritUp(Player& p) {
    const PerkTuning& t = Tuning::Perks();
    p.bigCritUpCount += 1;
    if (p.bigCritUpCount <= t.bigCritCap) p.bigCritChance += t.bigCritChance;
}

void Berserk(Player& p) {
    if (p.berserkCount > 0) p.CheckBerserkBuff();
}

}  // namespace PerkEffects
