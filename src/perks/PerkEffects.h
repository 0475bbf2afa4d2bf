#pragma once
// The effects that the roll and the angel's gift panel share, on the live body and run controller.
// Events and icons are the callers' business; these only change the numbers.
class Player;
class RunContext;

namespace PerkEffects {

// Current health += 40 % of the maximum, capped; bars refreshed; the berserk formula re-run.
void Heal(Player& p);
// Maximum health +20 % on the first take, +10 % on the second and third; current health unchanged.
void MaxHpUp(Player& p);
void BandAid(Player& p);
void HeavyArmor(Player& p);
void SmallAttackUp(Player& p, RunContext* run);
void BigCritUp(Player& p);
// Re-runs the berserk formula, but only for a character that has the perk: without it the formula
// would throw away every damage bonus and leave base damage at 100.
void Berserk(Player& p);

}  // namespace PerkEffects
