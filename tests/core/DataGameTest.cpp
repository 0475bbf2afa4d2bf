/*
 * Checks the static stored-value accessors against the preference store underneath them. The tests
 * create a DataGame component in the fixture's scene or call the accessors directly, then read the
 * results back through the accessors and through raw keys, so a changed key name shows up even
 * when getter and setter still agree. Restart stands for closing and reopening the game: what was
 * written before it has to be found after it in the same data folder.
 */
#include <gtest/gtest.h>

#include <map>

#include "HubFixture.h"
#include "core/DataGame.h"

namespace {

class DataGameTest : public HubFixture {
protected:
    // Adding the component has to write the first-launch values at once: the first test reads the
    // store straight afterwards without running a frame.
    void CreateDataGame() { scene().CreateEntity("DataGame")->AddComponent<DataGame>(); }
    // Takes every entry that Keys() returns, so an extra key fails an equality check as surely as
    // a wrong value. The map sorts by key, which makes the comparison independent of the store's
    // own order.
    std::map<std::string, int> StoredInts() {
        std::map<std::string, int> out;
        for (const auto& e : GameStorage::Prefs().Keys()) out[e.key] = e.intValue;
        return out;
    }
};

TEST_F(DataGameTest, FreshInstallHoldsExactlyTheFirstLaunchKeys) {
    CreateDataGame();
    std::map<std::string, int> expected = {{"_FirstTime", 1}, {"vibrate", 1}, {"sound", 1},
                                           {"music", 1},      {"Level1", 1},  {"Skin0", 1}};
    // Adds levelUpgrade0 to levelUpgrade9, which with the six keys above makes sixteen entries.
    for (int i = 0; i < 10; ++i) expected["levelUpgrade" + std::to_string(i)] = 1;
    EXPECT_EQ(StoredInts(), expected);
    // The coin, crystal, energy, wave, level and time keys are not in the snapshot above, so their
    // getters have to fall back to 0 or to empty text. Music and sound do have stored entries and
    // read back as 1.
    EXPECT_EQ(DataGame::CoinData(), 0);
    EXPECT_EQ(DataGame::CrystalData(), 0);
    EXPECT_EQ(DataGame::EnergyData(), 0);
    EXPECT_EQ(DataGame::WaveIdData(), 0);
    EXPECT_EQ(DataGame::LevelIdData(), 0);
    EXPECT_EQ(DataGame::MusicData(), 1);
    EXPECT_EQ(DataGame::SoundData(), 1);
    EXPECT_EQ(DataGame::EnergySpendDateTimeData(), "");
    EXPECT_EQ(DataGame::NextEnergyTimeData(), "");
    EXPECT_EQ(DataGame::LastEnergyTimeData(), "");
}

TEST_F(DataGameTest, LaterCreationsOnlyRewriteTheSkinKey) {
    CreateDataGame();
    // These values differ from the first-launch value of 1, so a second round of first-launch
    // writes would be visible. Skin0 is deleted for the opposite reason: it has to come back.
    DataGame::SoundData(0);
    DataGame::MusicData(0);
    GameStorage::Prefs().SetInt("levelUpgrade3", 4);
    GameStorage::Prefs().DeleteKey("Skin0");
    Restart();  // a later start of the game on the same install
    CreateDataGame();
    EXPECT_EQ(DataGame::SoundData(), 0);
    EXPECT_EQ(DataGame::MusicData(), 0);
    EXPECT_EQ(GameStorage::Prefs().GetInt("levelUpgrade3"), 4);
    EXPECT_EQ(GameStorage::Prefs().GetInt("Skin0"), 1);
}

TEST_F(DataGameTest, AccessorsUseTheirKeysAndPersist) {
    struct IntKey {
        const char* key;
        void (*set)(int);
        int (*get)();
    };
    // The same name fills both pointers of a row. The type of the field picks the overload:
    // void(int) for set, int() for get.
    const IntKey ints[] = {
        {"coin", DataGame::CoinData, DataGame::CoinData},
        {"currentcoin", DataGame::CurrentCoinData, DataGame::CurrentCoinData},
        {"vibrate", DataGame::VibrateData, DataGame::VibrateData},
        {"sound", DataGame::SoundData, DataGame::SoundData},
        {"music", DataGame::MusicData, DataGame::MusicData},
        {"keyunlock", DataGame::KeyUnlockData, DataGame::KeyUnlockData},
        {"deathcount", DataGame::DeathCountData, DataGame::DeathCountData},
        {"totaldeath", DataGame::TotalDeathData, DataGame::TotalDeathData},
        {"currentskin", DataGame::CurrentSkinData, DataGame::CurrentSkinData},
        {"currentguntype", DataGame::CurrentGunTypeData, DataGame::CurrentGunTypeData},
        {"waveid", DataGame::WaveIdData, DataGame::WaveIdData},
        {"levelid", DataGame::LevelIdData, DataGame::LevelIdData},
        {"previouslevel", DataGame::PreviousLevelData, DataGame::PreviousLevelData},
        {"explevelid", DataGame::ExpLevelidData, DataGame::ExpLevelidData},
        {"gunid", DataGame::GunIdData, DataGame::GunIdData},
        {"armorid", DataGame::ArmorIdData, DataGame::ArmorIdData},
        {"counttoplayads", DataGame::CountToPlayAdsData, DataGame::CountToPlayAdsData},
        {"crystal", DataGame::CrystalData, DataGame::CrystalData},
        {"energy", DataGame::EnergyData, DataGame::EnergyData},
        {"isrevive", DataGame::IsReviveData, DataGame::IsReviveData},
    };
    struct TextKey {
        const char* key;
        void (*set)(const std::string&);
        std::string (*get)();
    };
    const TextKey texts[] = {
        {"energySpendDateTime", DataGame::EnergySpendDateTimeData, DataGame::EnergySpendDateTimeData},
        {"nextenergytime", DataGame::NextEnergyTimeData, DataGame::NextEnergyTimeData},
        {"lastenergytime", DataGame::LastEnergyTimeData, DataGame::LastEnergyTimeData},
    };
    int value = 100;
    // Every key gets its own number, 100 for coin up to 119 for isrevive, so two accessors sharing
    // one key would overwrite each other and fail.
    for (const IntKey& k : ints) k.set(value++);
    for (const TextKey& k : texts) k.set(std::string("t-") + k.key);
    Restart();
    value = 100;
    for (const IntKey& k : ints) {
        // The default of -1 lies outside the written range, so an absent key cannot pass for a
        // stored value. The counter moves on only in the second check, after both reads were
        // compared with the same number.
        EXPECT_EQ(GameStorage::Prefs().GetInt(k.key, -1), value) << k.key;
        EXPECT_EQ(k.get(), value++) << k.key;
    }
    for (const TextKey& k : texts) {
        EXPECT_EQ(GameStorage::Prefs().GetString(k.key), std::string("t-") + k.key);
        EXPECT_EQ(k.get(), std::string("t-") + k.key);
    }
}

}  // namespace
