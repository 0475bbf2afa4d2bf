/*
 * Keeps the perks as fixed tables and answers lookups in them. One table holds a perk's texts,
 * icon, SlotMachineManager operation and a test on the player, another the longer descriptions of
 * the 13 unique perks, and a third the repeatable perk that each reel card can turn to. A caller
 * fetches a row by id, then calls its member pointer on a manager or its test on a player. Perk,
 * UniqueDescription and RepeatFace index their tables directly, so row order must follow the
 * numbering, and a bad index throws std::out_of_range. IconTooltip searches by icon instead, since
 * several perks may share one.
 */
#include "perks/PerkCatalog.h"

#include <stdexcept>

#include "perks/SlotMachineManager.h"
#include "player/Player.h"

namespace {

using K = PerkKind;
using M = SlotMachineManager;

// The test for perks with no flag or cap to use up: Heal, Combat Medic, Berserk and Dodge Master
// stay worth taking however often they were taken. The other rows read a flag or a counter of the
// player. Mind how a limit is written: maxHpUpCount < 3 accepts counts 0, 1 and 2, so three takes,
// while gunHeartCount <= 5 accepts 0 to 5, so six. A limit should agree with the cap the operation
// applies, or a card is offered that changes nothing.
bool Always(const Player&) {
    return true;
}

// Each row: id, operation name, card title, card line, kind, icon, operation, still worth taking.
const PerkInfo kPerks[kPerkCount] = {
    {PerkId::CrossShot, "CrossShot", "Cross Shot", "4 extra bullets cross the enemy", K::Shots, 0,
     &M::CrossShot, [](const Player& p) { return !p.isCrossShot; }},
    {PerkId::DoubleBarrel, "DoubleBarrel", "Double Barrel", "Two parallel bullets", K::Shots, 1,
     &M::DoubleBarrel, [](const Player& p) { return !p.isDoubleBarrel; }},
    {PerkId::VerticalShot, "VerticalShot", "Vertical Shot", "Shoots up and down too", K::Shots, 2,
     &M::VerticalShot, [](const Player& p) { return !p.isVerticalShot; }},
    {PerkId::BackShot, "BackShot", "Back Shot", "Shoots behind you too", K::Shots, 3, &M::BackShot,
     [](const Player& p) { return !p.isBackShot; }},
    {PerkId::MultipleShot, "MultipleShot", "Multi Shot", "2 bullets in quick succession", K::Shots, 4,
     &M::MultipleShot, [](const Player& p) { return !p.isMultipleShot; }},
    {PerkId::FireShot, "FireShot", "Fire Shot", "Burns enemies every second", K::Shots, 5, &M::FireShot,
     [](const Player& p) { return !p.isFireShot; }},
    {PerkId::PoisonShot, "PoisonShot", "Poison Shot", "Poisons enemies every second", K::Shots, 6,
     &M::PoisonShot, [](const Player& p) { return !p.isPoisonShot; }},
    {PerkId::SideWinderShot, "SideWinderShot", "Sidewinders", "2 small winding bullets, +40% damage",
     K::Shots, 7, &M::SideWinderShot, [](const Player& p) { return !p.isSideWinderShot; }},
    {PerkId::FlamethrowerS, "FlamethrowerS", "Flamethrower", "A jet of fire", K::Shots, 8, &M::FlamethrowerS,
     [](const Player& p) { return !p.isFlamethrower; }},
    {PerkId::IceShots, "IceShots", "Ice Shot", "Bullets chill enemies", K::Shots, 9, &M::IceShots,
     [](const Player& p) { return !p.isIceShots; }},
    {PerkId::DeathBlastt, "DeathBlastt", "Death Blast", "Enemies explode when they die", K::Shots, 10,
     &M::DeathBlastt, [](const Player& p) { return !p.isDeathBlast; }},
    {PerkId::DeathIceExplode, "DeathIceExplode", "Death Ice", "Enemies burst into ice when they die",
     K::Shots, 11, &M::DeathIceExplode, [](const Player& p) { return p.DeathIceCount == 0; }},
    {PerkId::BouncyWalls, "BouncyWalls", "Bouncy Walls", "Bullets bounce between walls", K::Shots, 12,
     &M::BouncyWalls, [](const Player& p) { return !p.isBouncyWalls; }},

    {PerkId::HealPerk, "HealPerk", "Heal", "Restore 40% health", K::Survival, 16, &M::HealPerk, &Always},
    {PerkId::TitanShield, "TitanShield", "Titan Shield", "-20% contact damage", K::Survival, -1,
     &M::TitanShield, [](const Player& p) { return !p.TitanShield; }},
    {PerkId::LifeSteal, "LifeSteal", "Life Steal", "+1 health per kill", K::Survival, -1, &M::LifeSteal,
     [](const Player& p) { return !p.isLifeSteal; }},
    {PerkId::Adrenaline, "Adrenaline", "Adrenaline", "Shrug off 20% of hits, rage when low", K::Survival, 14,
     &M::Adrenaline, [](const Player& p) { return !p.isAdrenaline; }},
    {PerkId::PlayerSpeedUp, "PlayerSpeedUp", "Swift Boots", "Run faster on this map", K::Movement, -1,
     &M::PlayerSpeedUp, [](const Player& p) { return p.speedUpCount < 3; }},
    {PerkId::MaxHpUp, "MaxHpUp", "Max HP Up", "Raise maximum health", K::Survival, 13, &M::MaxHpUp,
     [](const Player& p) { return p.maxHpUpCount < 3; }},
    {PerkId::BandAid, "BandAid", "Band-Aid", "Heal at every cleared map", K::Survival, 15, &M::BandAid,
     [](const Player& p) { return p.bandAidCounter < 3; }},
    {PerkId::HeavyArmor, "HeavyArmor", "Heavy Armor", "Take 20% less damage", K::Survival, -1, &M::HeavyArmor,
     [](const Player& p) { return p.heavyArmor < 3; }},
    {PerkId::CombatMedic, "CombatMedic", "Combat Medic",
     "Perk heals use your regeneration and can pass the maximum", K::Survival, -1, &M::CombatMedic, &Always},
    {PerkId::GunHeart, "GunHeart", "Gun Heart", "+10% maximum health and damage", K::Survival, -1,
     &M::GunHeart, [](const Player& p) { return p.gunHeartCount <= 5; }},
    {PerkId::Berserk, "Berserk", "Berserk", "More damage the more you are hurt", K::Shots, -1, &M::Berserk,
     &Always},
    {PerkId::DodgeMaster, "DodgeMaster", "Dodge Master", "+10% chance to dodge", K::Movement, -1,
     &M::DodgeMaster, &Always},
    {PerkId::JetPack, "JetPack", "Jetpack", "Fly while holding jump", K::Movement, -1, &M::JetPack,
     [](const Player& p) { return !p.isJetpack; }},
    {PerkId::FastLearner, "FastLearner", "Fast Learner", "More experience per map", K::Survival, -1,
     &M::FastLearner, [](const Player& p) { return p.fastLearnerCount < 3; }},
    {PerkId::BigAttackSpeedUp, "BigAttackSpeedUp", "Rapid Fire", "Shoot 30% faster on this map", K::Shots, -1,
     &M::BigAttackSpeedUp, [](const Player& p) { return p.bigAttackSpeedUpCount < 1; }},
    {PerkId::SmallAttackSpeedUp, "SmallAttackSpeedUp", "Quick Trigger", "Shoot 10% faster on this map",
     K::Shots, -1, &M::SmallAttackSpeedUp, [](const Player& p) { return p.smallAttackSpeedUpCount < 2; }},
    {PerkId::BigAttackUp, "BigAttackUp", "Power Up", "+30% damage", K::Shots, -1, &M::BigAttackUp,
     [](const Player& p) { return p.bigAttackUpCount < 3; }},
    {PerkId::SmallAttackUp, "SmallAttackUp", "Damage Up", "+10% damage", K::Shots, -1, &M::SmallAttackUp,
     [](const Player& p) { return p.smallAttackUpCount < 10; }},
    {PerkId::BigCritUp, "BigCritUp", "Big Crit", "+30% chance of double damage", K::Shots, 17, &M::BigCritUp,
     [](const Player& p) { return p.bigCritUpCount < 3; }},
    {PerkId::SmallCritUp, "SmallCritUp", "Crit Up", "+10% chance of 1.5x damage", K::Shots, 16,
     &M::SmallCritUp, [](const Player& p) { return p.smallCritUpCount < 10; }},
    {PerkId::CheckFastShot, "CheckFastShot", "Fast Shot", "Faster bullets, more damage", K::Shots, -1,
     &M::CheckFastShot, [](const Player& p) { return p.fastShotCount < 3; }},
    {PerkId::BuckShot, "BuckShot", "Buckshot", "Shots spread into pellets", K::Shots, -1, &M::BuckShot,
     [](const Player& p) { return !p.isBuckShot; }},
    {PerkId::TripleJumpActive, "TripleJumpActive", "Triple Jump", "Jump three times in the air", K::Movement,
     -1, &M::TripleJumpActive, [](const Player& p) { return !p.isTripleJump; }},
    {PerkId::BulletTime, "BulletTime", "Bullet Time", "Enemy bullets 20% slower", K::Movement, -1,
     &M::BulletTime, [](const Player& p) { return !p.isBulletTime; }},
    {PerkId::FreezeShot, "FreezeShot", "Freeze Shot", "Shots can freeze enemies", K::Shots, -1,
     &M::FreezeShot, [](const Player& p) { return !p.isFreezeShot; }},
    {PerkId::Revenge, "Revenge", "Revenge", "Shoot back when you are hit", K::Shots, -1, &M::Revenge,
     [](const Player& p) { return !p.isRevenge; }},
    {PerkId::isChainShott, "isChainShott", "Chain Shot", "Hits jump to nearby enemies", K::Shots, -1,
     &M::isChainShott, [](const Player& p) { return !p.isChainShot; }},
    {PerkId::FocusShot, "FocusShot", "Focus Shot", "Steady shots hit harder", K::Shots, -1, &M::FocusShot,
     [](const Player& p) { return !p.isFocusShot; }},
    {PerkId::ZapStun, "ZapStun", "Zap", "Hits stun enemies briefly", K::Shots, -1, &M::ZapStun,
     [](const Player& p) { return !p.isZap; }},
    {PerkId::WallGrab, "WallGrab", "Wall Grab", "Cling to walls and jump off", K::Movement, -1, &M::WallGrab,
     [](const Player& p) { return !p.canGrabWall; }},
};

// Second faces per reel, by card. The first eight cards of the three reels carry 24 different perks;
// the last five add the other six and a second copy of the ones a long run wants most.
constexpr PerkId kFaces[kReelCount][kReelCards] = {
    {PerkId::HealPerk, PerkId::SmallAttackUp, PerkId::MaxHpUp, PerkId::PlayerSpeedUp, PerkId::SmallCritUp,
     PerkId::TitanShield, PerkId::BuckShot, PerkId::TripleJumpActive, PerkId::FocusShot, PerkId::ZapStun,
     PerkId::SmallAttackSpeedUp, PerkId::HealPerk, PerkId::GunHeart},
    {PerkId::LifeSteal, PerkId::BigAttackUp, PerkId::BandAid, PerkId::DodgeMaster, PerkId::BigCritUp,
     PerkId::HeavyArmor, PerkId::FreezeShot, PerkId::JetPack, PerkId::WallGrab, PerkId::Berserk,
     PerkId::HealPerk, PerkId::SmallAttackUp, PerkId::MaxHpUp},
    {PerkId::Adrenaline, PerkId::CheckFastShot, PerkId::CombatMedic, PerkId::BigAttackSpeedUp,
     PerkId::FastLearner, PerkId::Revenge, PerkId::isChainShott, PerkId::BulletTime, PerkId::SmallCritUp,
     PerkId::BigAttackUp, PerkId::SmallAttackUp, PerkId::HealPerk, PerkId::DodgeMaster},
};

}  // namespace

// The descriptions the unique perks post to the run record, in reel-position order.
const char* const kUniqueDescriptions[kUniquePerkCount] = {
    "CrossShot: 4 additional bullets Cross Enemy",
    "Double Barrel: Shoot two parallel bullets",
    "Vertical Shot: shot two direction up and down",
    "Back Shots: Shot from the back",
    "Multiple Shot: Shoot 2 bullets in short time",
    "Fire Shot: deal fire damage every second",
    "Poison Shot: Deal Poison damage every second",
    "SideWinders Shot: two additional small bullet",
    "Flamethrowers: jet of fire",
    "Ice Shot",
    "Death Blast explode",
    "Death Iced Explode",
    "Bouncy Walls: Bounce between walls",
};

// The index is at once the PerkId value and the icon number of a unique perk: 3 is BackShot in the
// enum, in its table row and in this list. Inserting a unique perk therefore means shifting all
// three together. The result points at a string literal, so the caller must not free it and may
// keep it.
const char* UniqueDescription(int index) {
    // 12 is the last valid index. 13 is already HealPerk and throws, so check IsUnique before
    // passing a PerkId's number here.
    if (index < 0 || index >= kUniquePerkCount) throw std::out_of_range("no unique perk " + std::to_string(index));
    return kUniqueDescriptions[index];
}

// Turns a posted icon number back into text for the player. Unique perks show their long
// description, not the card's title and line, so icon 0 reads "CrossShot: 4 additional bullets
// Cross Enemy" while its card says "4 extra bullets cross the enemy".
std::string IconTooltip(int icon) {
    // This shortcut works because rows 0 to 12 carry their own index as icon. Repeatable perks
    // must use 13 or higher, or a unique perk's text would appear in place of theirs.
    if (icon >= 0 && icon < kUniquePerkCount) return UniqueDescription(icon);
    // The repeatable perks' icons; Heal and Crit Up share one.
    std::string text;
    // Runs through the whole table instead of stopping at the first match, so perks sharing an
    // icon are all named, in table order. Icon 16 gives "Heal: Restore 40% health / Crit Up: +10%
    // chance of 1.5x damage".
    for (const PerkInfo& p : kPerks) {
        // The second test keeps the unique perks out of the joined text even if one of their rows
        // were given a higher icon.
        if (p.icon != icon || IsUnique(p.id)) continue;
        // The separator goes in front of each match but the first, so a single match such as 13
        // reads "Max HP Up: Raise maximum health" with no stray slash.
        if (!text.empty()) text += " / ";
        // The title is wrapped in std::string because C++ cannot add two char pointers.
        text += std::string(p.title) + ": " + p.line;
    }
    // Icon 18 matches no row and comes back as an empty string.
    return text;
}

// Uses the id as the row number and never compares it with the row's own id field. A row placed
// out of enum order would hand out another perk's text and operation without any error. The
// reference is to a constant table, so it stays valid and can be kept.
const PerkInfo& Perk(PerkId id) {
    const int i = static_cast<int>(id);
    // Both ends are checked because the overload taking an int casts whatever it gets to PerkId.
    // PerkId::Count has the value kPerkCount, one past the last row, and throws too.
    if (i < 0 || i >= kPerkCount) throw std::out_of_range("no perk " + std::to_string(i));
    return kPerks[i];
}

// Only looks up the second face; whether the card's unique perk is already owned is for the caller
// to decide. RepeatFace(1, 8) is WallGrab, the ninth card of the middle reel.
PerkId RepeatFace(int reel, int card) {
    // Each index needs its own check: card 13 on reel 0 would otherwise read past that reel's row,
    // where the next reel's faces begin.
    if (reel < 0 || reel >= kReelCount || card < 0 || card >= kReelCards)
        throw std::out_of_range("no card " + std::to_string(card) + " on reel " + std::to_string(reel));
    return kFaces[reel][card];
}
