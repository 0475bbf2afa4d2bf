#pragma once
// Weapons, armours and the shard counters that combine into them. Field order is the JSON key order.
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/RecordJson.h"

template <>
struct EnumRange<GunType> {
    static constexpr int32_t max = kGunTypeMax;
};
template <>
struct EnumRange<ArmorType> {
    static constexpr int32_t max = kArmorTypeMax;
};

class WeaponInfo {
public:
    bool isCrafted = false;
    int idGun = 0;
    int levelGun = 0;
    std::string name;
    GunType gunType = GunType::Goblok;
    float AdditionDamage = 0;  // added to 100 for the base damage at the start of a run
    float shotSpeed = 0;

    template <typename V>
    void Visit(V& v) {
        v("isCrafted", isCrafted);
        v("idGun", idGun);
        v("levelGun", levelGun);
        v("name", name);
        v("gunType", gunType);
        v("AdditionDamage", AdditionDamage);
        v("shotSpeed", shotSpeed);
    }
};

class ArmorInfo {
public:
    bool isCrafted = false;
    int idArmor = 0;
    int levelArmor = 0;
    std::string name;
    ArmorType armorType = ArmorType::ClothArmor;
    float AdditionHP = 0;
    float percentReduceDamClose = 0;
    float percentReduceDamShoot = 0;

    template <typename V>
    void Visit(V& v) {
        v("isCrafted", isCrafted);
        v("idArmor", idArmor);
        v("levelArmor", levelArmor);
        v("name", name);
        v("armorType", armorType);
        v("AdditionHP", AdditionHP);
        v("percentReduceDamClose", percentReduceDamClose);
        v("percentReduceDamShoot", percentReduceDamShoot);
    }
};

class ShardGun {
public:
    std::string name;
    int maxAmount = 0;     // shards needed to combine
    int shardsAmount = 0;  // shards owned
    GunType gunType = GunType::Goblok;

    template <typename V>
    void Visit(V& v) {
        v("name", name);
        v("maxAmount", maxAmount);
        v("shardsAmount", shardsAmount);
        v("gunType", gunType);
    }
};

class ShardArmor {
public:
    std::string name;
    int maxAmount = 0;
    int shardsAmount = 0;
    ArmorType armorType = ArmorType::ClothArmor;

    template <typename V>
    void Visit(V& v) {
        v("name", name);
        v("maxAmount", maxAmount);
        v("shardsAmount", shardsAmount);
        v("armorType", armorType);
    }
};

class WeaponsData {
public:
    std::vector<WeaponInfo> weaponInfos;       // by gun id
    std::vector<ArmorInfo> armorInfos;         // by armour id
    std::vector<ShardGun> shardsGunInfos;      // record i belongs to gun i + 1
    std::vector<ShardArmor> shardsArmorInfos;  // record i belongs to armour i

    template <typename V>
    void Visit(V& v) {
        v("weaponInfos", weaponInfos);
        v("armorInfos", armorInfos);
        v("shardsGunInfos", shardsGunInfos);
        v("shardsArmorInfos", shardsArmorInfos);
    }
};

// What the weapon save file is read into.
class WeaponDataTemp {
public:
    std::vector<WeaponInfo> weaponInfos;

    template <typename V>
    void Visit(V& v) {
        v("weaponInfos", weaponInfos);
    }
};
