#pragma once
// Every small persistent value of the game under its fixed key, with a static getter and setter per key
// (CoinData() reads "coin", CoinData(v) writes it), over the preference store of the data folder.
// Absent keys read as 0 or the empty string. The component runs the first-launch set-up when it is
// created; it sits on the hub, so that happens before anything reads the settings.
#include <string>

#include "platform/Component.h"

class DataGame : public engine::Component {
public:
    // Keys with accessors.
    static constexpr const char* Coin = "coin";
    static constexpr const char* CurrentCoin = "currentcoin";
    static constexpr const char* Vibrate = "vibrate";
    static constexpr const char* Sound = "sound";
    static constexpr const char* Music = "music";
    static constexpr const char* KeyUnlock = "keyunlock";
    static constexpr const char* DeathCount = "deathcount";
    static constexpr const char* TotalDeath = "totaldeath";
    static constexpr const char* CurrentSkin = "currentskin";
    static constexpr const char* CurrentGunType = "currentguntype";
    static constexpr const char* WaveId = "waveid";
    static constexpr const char* LevelId = "levelid";
    static constexpr const char* PreviousLevel = "previouslevel";
    static constexpr const char* EXPLevelId = "explevelid";
    static constexpr const char* GunId = "gunid";
    static constexpr const char* ArmorId = "armorid";
    static constexpr const char* CountToPlayAds = "counttoplayads";
    static constexpr const char* Crystal = "crystal";
    static constexpr const char* Energy = "energy";
    static constexpr const char* EnergySpendDateTime = "energySpendDateTime";
    static constexpr const char* NextEnergyTime = "nextenergytime";
    static constexpr const char* LastEnergyTime = "lastenergytime";
    static constexpr const char* IsRevive = "isrevive";

    // Keys used directly by the parts that need them.
    static constexpr const char* FirstTimeKey = "_FirstTime";
    static constexpr const char* Level1Key = "Level1";
    static constexpr const char* LevelUpgradePrefix = "levelUpgrade";  // + stat index 0..9
    static constexpr const char* SkinPrefix = "Skin";                  // + skin index
    static constexpr const char* CheckShardKey = "checkshard";
    static constexpr int kUpgradeStats = 10;

    static std::string LevelUpgradeKey(int statIndex) {
        return LevelUpgradePrefix + std::to_string(statIndex);
    }
    static std::string SkinKey(int skin) { return SkinPrefix + std::to_string(skin); }

    static int CoinData();
    static void CoinData(int value);
    static int CurrentCoinData();
    static void CurrentCoinData(int value);
    static int VibrateData();
    static void VibrateData(int value);
    static int SoundData();
    static void SoundData(int value);
    static int MusicData();
    static void MusicData(int value);
    static int KeyUnlockData();
    static void KeyUnlockData(int value);
    static int DeathCountData();
    static void DeathCountData(int value);
    static int TotalDeathData();
    static void TotalDeathData(int value);
    static int CurrentSkinData();
    static void CurrentSkinData(int value);
    static int CurrentGunTypeData();
    static void CurrentGunTypeData(int value);
    static int WaveIdData();
    static void WaveIdData(int value);
    static int LevelIdData();
    static void LevelIdData(int value);
    static int PreviousLevelData();
    static void PreviousLevelData(int value);
    static int ExpLevelidData();
    static void ExpLevelidData(int value);
    static int GunIdData();
    static void GunIdData(int value);
    static int ArmorIdData();
    static void ArmorIdData(int value);
    static int CountToPlayAdsData();
    static void CountToPlayAdsData(int value);
    static int CrystalData();
    static void CrystalData(int value);
    static int EnergyData();
    static void EnergyData(int value);
    static std::string EnergySpendDateTimeData();
    static void EnergySpendDateTimeData(const std::string& value);
    static std::string NextEnergyTimeData();
    static void NextEnergyTimeData(const std::string& value);
    static std::string LastEnergyTimeData();
    static void LastEnergyTimeData(const std::string& value);
    static int IsReviveData();
    static void IsReviveData(int value);

    // First launch: the settings and upgrade levels a fresh install starts with (only when "_FirstTime"
    // is absent); every run: the skin-0 key.
    static void FirstTime();

    void Awake() override;
};
