#include "perks/PerkEffects.h"

#include <algorithm>

#include "player/Player.h"
#include "core/RunContext.h"
#include "player/DamageModel.h"

namespace PerkEffects {

void Heal(Player& p) {
    p.playerCurrentHealth = std::min(p.playerCurrentHealth + p.playerHealth * 40 / 100, p.playerHealth);
    p.HealPerkBarAdd();
    Berserk(p);
}

void MaxHpUp(Player& p) {
    p.maxHpUpCount += 1;
    if (p.maxHpUpCount == 1)
        p.playerHealth += p.playerHealth * 20 / 100;
    else if (p.maxHpUpCount <= 3)
        p.playerHealth += p.playerHealth * 10 / 100;
    p.HealPerkBarAdd();
}

void BandAid(Player& p) {
    p.bandAidCounter += 1;
    if (p.bandAidCounter == 1)
        p.bandAidPercent = 0.1f;
    else if (p.bandAidCounter <= 3)
        p.bandAidPercent += 0.05f;
}

void HeavyArmor(Player& p) {
    p.heavyArmor += 1;
    if (p.heavyArmor <= 3) p.heavyArmorPercent += 0.2f;
}

void SmallAttackUp(Player& p, RunContext* run) {
    p.smallAttackUpCount += 1;
    if (p.smallAttackUpCount <= 10 && run) DamageModel::RaiseBaseDamagePercent(run->stats, 10);
}

void BigCritUp(Player& p) {
    p.bigCritUpCount += 1;
    if (p.bigCritUpCount <= 3) p.bigCritChance += 0.3f;
}

void Berserk(Player& p) {
    if (p.berserkCount > 0) p.CheckBerserkBuff();
}

}  // namespace PerkEffects
