#pragma once
// Game-wide vocabularies. The numeric values are stored in save data and passed on the event bus, so
// they never change; new values go at the end.
#include <cstdint>

enum class GameState : int32_t {
    None = 0,
    Opening = 1,
    LevelChose = 2,
    Playing = 3,
    Win = 4,
    Lose = 5,
    Pausing = 6
};

enum class GunType : int32_t { Goblok = 0, ShotGun = 1, AK = 2 };

enum class ArmorType : int32_t { ClothArmor = 0, SilkArmor = 1, IronArmor = 2 };

enum class BulletType : int32_t { None = 0, Piercing = 1, BigSmallCritUp = 2, VerticleShot = 3, Bounce = 4 };

enum class CritType : int32_t { None = 0, Big = 1, Small = 2 };

enum class EnemyCritType : int32_t { None = 0, Big = 1, Small = 2 };

enum class AttackType : int32_t { None = 0, Big = 1, Small = 2 };

enum class EnemyType : int32_t {
    Walking = 0,
    WalkingAndShot = 1,
    StandShot = 2,
    Flying = 3,
    BigWalking = 4,
    BigWalkingShot = 5,
    BossWave3 = 6,
    BossWave4 = 7,
    BossWave5 = 8,
};

enum class TypeShardsDrop : int32_t { ShotGun = 0, Ak = 1, ClothArmor = 2, SilkArmor = 3, IronArmor = 4 };

enum class RewardType : int32_t { Coin = 0, Crystal = 1, Energy = 2 };

enum class BuyType : int32_t { WatchVideo = 0, Star = 1 };

// Highest value of each enumeration that data files may hold (records are checked against these).
constexpr int32_t kGunTypeMax = 2;
constexpr int32_t kArmorTypeMax = 2;
constexpr int32_t kRewardTypeMax = 2;
