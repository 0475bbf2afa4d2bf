#pragma once
// Every perk the roll can hand out: the operation on SlotMachineManager it runs, its card text, its kind
// (the card's colour family), the pause-screen icon it posts and whether taking it again still does
// something. Which perk sits on which card of which reel is here too, so the reels stay data.
#include <array>
#include <string>
#include <string_view>

class SlotMachineManager;
class Player;

enum class PerkKind { Shots, Movement, Survival };

// One id per perk operation; the first 13 are the unique perks in reel-position order.
enum class PerkId : int {
    CrossShot,
    DoubleBarrel,
    VerticalShot,
    BackShot,
    MultipleShot,
    FireShot,
    PoisonShot,
    SideWinderShot,
    FlamethrowerS,
    IceShots,
    DeathBlastt,
    DeathIceExplode,
    BouncyWalls,
    HealPerk,
    TitanShield,
    LifeSteal,
    Adrenaline,
    PlayerSpeedUp,
    MaxHpUp,
    BandAid,
    HeavyArmor,
    CombatMedic,
    GunHeart,
    Berserk,
    DodgeMaster,
    JetPack,
    FastLearner,
    BigAttackSpeedUp,
    SmallAttackSpeedUp,
    BigAttackUp,
    SmallAttackUp,
    BigCritUp,
    SmallCritUp,
    CheckFastShot,
    BuckShot,
    TripleJumpActive,
    BulletTime,
    FreezeShot,
    Revenge,
    isChainShott,
    FocusShot,
    ZapStun,
    WallGrab,
    Count
};

constexpr int kPerkCount = static_cast<int>(PerkId::Count);
constexpr int kUniquePerkCount = 13;
constexpr int kReelCount = 3;
constexpr int kReelCards = 13;
// Card spacing on a reel strip; a unique perk's reel position is its index times this.
constexpr int kCardSpacing = 670;

struct PerkInfo {
    PerkId id;
    const char* name;   // the operation's name
    const char* title;  // card title
    const char* line;   // one line under the reel
    PerkKind kind;
    int icon;  // pause-screen icon posted when taken, -1 for none
    void (SlotMachineManager::*apply)();
    // Whether taking it once more would change anything (flags already set and spent caps do not).
    bool (*worthTaking)(const Player& p);
};

const PerkInfo& Perk(PerkId id);
// The text a unique perk (reel index 0..12) posts with UpdateDescriptions when taken.
const char* UniqueDescription(int index);
// The pause screen's tooltip of an icon id posted with UpdateActivePerks: the unique perk's description,
// or the title and line of the repeatable perks that post it; empty for an id no perk posts.
std::string IconTooltip(int icon);
inline const PerkInfo& Perk(int index) {
    return Perk(static_cast<PerkId>(index));
}
inline bool IsUnique(PerkId id) {
    return static_cast<int>(id) < kUniquePerkCount;
}

// The perk a reel's card shows once the unique perk of its position is owned: a second face per card,
// so the roll keeps offering the repeatable perks. Positions 0..7 (in play from the first level) hold 24
// different perks; every repeatable perk sits on at least one card.
PerkId RepeatFace(int reel, int card);
