#pragma once
// The player's records: the run record with its perks and permanent upgrades, and the mission lines.
// Field order is the JSON key order of the data asset and the save file.
#include <string>
#include <vector>

#include "core/RecordJson.h"

// The perk flags and counters of a run: the run record holds them between maps and the character holds
// the live copy. One field list serves both, so the save file's keys and their order are written once.
struct PerkState {
    // Perk flags.
    bool canGrabWall = false;
    bool TitanShield = false;
    bool isLifeSteal = false;
    bool isAdrenaline = false;
    bool isTimeStop = false;
    bool isJetpack = false;
    bool isPoisonShot = false;
    bool isFireShot = false;
    bool isBackShot = false;
    bool isMultipleShot = false;
    bool isVerticalShot = false;
    bool isBuckShot = false;
    bool isDoubleBarrel = false;
    bool isFlamethrower = false;
    bool isTripleJump = false;
    bool isBulletTime = false;
    bool isIceShots = false;
    bool isFreezeShot = false;
    bool isBouncyWalls = false;
    bool isSideWinderShot = false;
    bool isRevenge = false;
    bool isChainShot = false;
    bool isFocusShot = false;
    bool isCrossShot = false;
    bool isZap = false;
    bool isDeathBlast = false;
    // Perk counters.
    int speedUpCount = 0;
    int maxHpUpCount = 0;
    int bandAidCounter = 0;
    float bandAidPercent = 0;
    int combatMedicCounter = 0;
    int heavyArmor = 0;
    float heavyArmorPercent = 0;
    int gunHeartCount = 0;
    int berserkCount = 0;
    int dodgeMasterCount = 0;
    int fastLearnerCount = 0;
    int fastShotCount = 0;
    int DeathIceCount = 0;
    int bigAttackSpeedUpCount = 0;
    int smallAttackSpeedUpCount = 0;
    int bigAttackUpCount = 0;
    int smallAttackUpCount = 0;
    int bigCritUpCount = 0;
    float bigCritChance = 0;
    int smallCritUpCount = 0;
    float smallCritChance = 0;

    template <typename V>
    void Visit(V& v) {
        v("canGrabWall", canGrabWall);
        v("TitanShield", TitanShield);
        v("isLifeSteal", isLifeSteal);
        v("isAdrenaline", isAdrenaline);
        v("isTimeStop", isTimeStop);
        v("isJetpack", isJetpack);
        v("isPoisonShot", isPoisonShot);
        v("isFireShot", isFireShot);
        v("isBackShot", isBackShot);
        v("isMultipleShot", isMultipleShot);
        v("isVerticalShot", isVerticalShot);
        v("isBuckShot", isBuckShot);
        v("isDoubleBarrel", isDoubleBarrel);
        v("isFlamethrower", isFlamethrower);
        v("isTripleJump", isTripleJump);
        v("isBulletTime", isBulletTime);
        v("isIceShots", isIceShots);
        v("isFreezeShot", isFreezeShot);
        v("isBouncyWalls", isBouncyWalls);
        v("isSideWinderShot", isSideWinderShot);
        v("isRevenge", isRevenge);
        v("isChainShot", isChainShot);
        v("isFocusShot", isFocusShot);
        v("isCrossShot", isCrossShot);
        v("isZap", isZap);
        v("isDeathBlast", isDeathBlast);
        v("speedUpCount", speedUpCount);
        v("maxHpUpCount", maxHpUpCount);
        v("bandAidCounter", bandAidCounter);
        v("bandAidPercent", bandAidPercent);
        v("combatMedicCounter", combatMedicCounter);
        v("heavyArmor", heavyArmor);
        v("heavyArmorPercent", heavyArmorPercent);
        v("gunHeartCount", gunHeartCount);
        v("berserkCount", berserkCount);
        v("dodgeMasterCount", dodgeMasterCount);
        v("fastLearnerCount", fastLearnerCount);
        v("fastShotCount", fastShotCount);
        v("DeathIceCount", DeathIceCount);
        v("bigAttackSpeedUpCount", bigAttackSpeedUpCount);
        v("smallAttackSpeedUpCount", smallAttackSpeedUpCount);
        v("bigAttackUpCount", bigAttackUpCount);
        v("smallAttackUpCount", smallAttackUpCount);
        v("bigCritUpCount", bigCritUpCount);
        v("bigCritChance", bigCritChance);
        v("smallCritUpCount", smallCritUpCount);
        v("smallCritChance", smallCritChance);
    }

    PerkState& perks() { return *this; }
    const PerkState& perks() const { return *this; }
};

class PlayerInfo : public PerkState {
public:
    // State carried from map to map.
    float playerHealth = 0;
    float playerCurrentHealth = 0;
    float playerBaseDamage = 0;
    float expAmount = 0;
    float delayAttackSpeedTime = 0;
    float speedPlayerBullet = 0;
    float experience = 0;
    float currentEXP = 0;
    std::vector<int> itemsPosRandom;
    std::vector<int> activePerksId;
    std::vector<std::string> descriptionsPerksId;
    // Permanent stat upgrades (fractions).
    float dmgCritPercent = 0;
    float armorPercent = 0;
    float jumpPercent = 0;
    float hpRegenPercent = 0;
    float reflectPercent = 0;
    float critPercent = 0;
    float speedPercent = 0;
    float hpPercent = 0;
    float attackSpdPercent = 0;
    float dmgPercent = 0;

    template <typename V>
    void Visit(V& v) {
        PerkState::Visit(v);
        v("playerHealth", playerHealth);
        v("playerCurrentHealth", playerCurrentHealth);
        v("playerBaseDamage", playerBaseDamage);
        v("expAmount", expAmount);
        v("delayAttackSpeedTime", delayAttackSpeedTime);
        v("speedPlayerBullet", speedPlayerBullet);
        v("experience", experience);
        v("currentEXP", currentEXP);
        v("itemsPosRandom", itemsPosRandom);
        v("activePerksId", activePerksId);
        v("descriptionsPerksId", descriptionsPerksId);
        v("dmgCritPercent", dmgCritPercent);
        v("armorPercent", armorPercent);
        v("jumpPercent", jumpPercent);
        v("hpRegenPercent", hpRegenPercent);
        v("reflectPercent", reflectPercent);
        v("critPercent", critPercent);
        v("speedPercent", speedPercent);
        v("hpPercent", hpPercent);
        v("attackSpdPercent", attackSpdPercent);
        v("dmgPercent", dmgPercent);
    }
};

// One mission line: one value per wave in each list.
class Rewards {
public:
    int rewardType = 0;  // a RewardType value
    std::vector<bool> isRecieved;
    std::vector<std::string> DescriptionsRewards;
    std::vector<int> amountMissions;
    std::vector<int> maxAmountMissions;
    std::vector<int> coins;
    std::vector<int> crystals;
    std::vector<int> energies;

    template <typename V>
    void Visit(V& v) {
        v("rewardType", rewardType);
        v("isRecieved", isRecieved);
        v("DescriptionsRewards", DescriptionsRewards);
        v("amountMissions", amountMissions);
        v("maxAmountMissions", maxAmountMissions);
        v("coins", coins);
        v("crystals", crystals);
        v("energies", energies);
    }
    // The shortest of the seven per-wave lists: the number of waves this line can serve.
    size_t WavesCovered() const;
};

class PlayerData {
public:
    std::vector<PlayerInfo> playerInfos;
    std::vector<Rewards> rewards;

    template <typename V>
    void Visit(V& v) {
        v("playerInfos", playerInfos);
        v("rewards", rewards);
    }
};

// What the player save file is read into.
class PlayerDataTemp {
public:
    std::vector<PlayerInfo> playerInfos;

    template <typename V>
    void Visit(V& v) {
        v("playerInfos", playerInfos);
    }
};

// Not read or written by any part of the game; kept with the records it came with.
class GameValues {
public:
    double version = 0;
    bool showVideo = true;
    int totalCoins = 0;
    float musicVolume = 1;
    std::string randomText = "Random Text";

    template <typename V>
    void Visit(V& v) {
        v("version", version);
        v("showVideo", showVideo);
        v("totalCoins", totalCoins);
        v("musicVolume", musicVolume);
        v("randomText", randomText);
    }
};
