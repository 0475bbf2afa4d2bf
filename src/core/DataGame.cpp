/*
 * Each accessor pair goes straight to its backing store, with no copy kept in this class, so a
 * read reflects the latest write. Coins and crystals take the wallet route; the other pairs pass
 * through the four helpers below to the preference store. No value is range-checked on the way in
 * or out, so code that uses one as an index has to check it. Creating the component seeds the
 * first-launch values, and a settings getter called before that on a fresh install returns 0.
 */
#include "core/DataGame.h"

#include "core/GameStorage.h"
#include "core/Wallet.h"

namespace {
// A stored 0 and a key that was never written look the same through this helper. Code that has to
// tell them apart must ask HasKey, as FirstTime does.
int GetInt(const char* key) {
    return GameStorage::Prefs().GetInt(key, 0);
}
void SetInt(const char* key, int v) {
    GameStorage::Prefs().SetInt(key, v);
}
std::string GetString(const char* key) {
    return GameStorage::Prefs().GetString(key, "");
}
void SetString(const char* key, const std::string& v) {
    GameStorage::Prefs().SetString(key, v);
}
}  // namespace

// Coins and crystals belong to the wallet: reads count the run's uncommitted coins.
int DataGame::CoinData() {
    return Wallet::Balance(Currency::Coin);
}
// Takes the new absolute amount, not a change to add. Writing the "coin" key directly to the store
// would go round the wallet.
void DataGame::CoinData(int value) {
    Wallet::Set(Currency::Coin, value);
}
// An ordinary stored integer, separate from the wallet balance that CoinData returns.
int DataGame::CurrentCoinData() {
    return GetInt(CurrentCoin);
}
void DataGame::CurrentCoinData(int value) {
    SetInt(CurrentCoin, value);
}
int DataGame::VibrateData() {
    return GetInt(Vibrate);
}
void DataGame::VibrateData(int value) {
    SetInt(Vibrate, value);
}
int DataGame::SoundData() {
    return GetInt(Sound);
}
void DataGame::SoundData(int value) {
    SetInt(Sound, value);
}
int DataGame::MusicData() {
    return GetInt(Music);
}
void DataGame::MusicData(int value) {
    SetInt(Music, value);
}
int DataGame::KeyUnlockData() {
    return GetInt(KeyUnlock);
}
void DataGame::KeyUnlockData(int value) {
    SetInt(KeyUnlock, value);
}
int DataGame::DeathCountData() {
    return GetInt(DeathCount);
}
void DataGame::DeathCountData(int value) {
    SetInt(DeathCount, value);
}
int DataGame::TotalDeathData() {
    return GetInt(TotalDeath);
}
void DataGame::TotalDeathData(int value) {
    SetInt(TotalDeath, value);
}
int DataGame::CurrentSkinData() {
    return GetInt(CurrentSkin);
}
void DataGame::CurrentSkinData(int value) {
    SetInt(CurrentSkin, value);
}
int DataGame::CurrentGunTypeData() {
    return GetInt(CurrentGunType);
}
// GameManager::RefreshCaches uses this value as an index into the weapon list and throws when it
// is outside. With three weapons, 0 to 2 work and 3 throws. The hub's weapon pointer follows a
// change only at the next RefreshCaches.
void DataGame::CurrentGunTypeData(int value) {
    SetInt(CurrentGunType, value);
}
int DataGame::WaveIdData() {
    return GetInt(WaveId);
}
// GameManager::Start copies this value into its own field, so a later write here does not update
// that copy by itself.
void DataGame::WaveIdData(int value) {
    SetInt(WaveId, value);
}
int DataGame::LevelIdData() {
    return GetInt(LevelId);
}
void DataGame::LevelIdData(int value) {
    SetInt(LevelId, value);
}
int DataGame::PreviousLevelData() {
    return GetInt(PreviousLevel);
}
void DataGame::PreviousLevelData(int value) {
    SetInt(PreviousLevel, value);
}
int DataGame::ExpLevelidData() {
    return GetInt(EXPLevelId);
}
void DataGame::ExpLevelidData(int value) {
    SetInt(EXPLevelId, value);
}
int DataGame::GunIdData() {
    return GetInt(GunId);
}
void DataGame::GunIdData(int value) {
    SetInt(GunId, value);
}
int DataGame::ArmorIdData() {
    return GetInt(ArmorId);
}
void DataGame::ArmorIdData(int value) {
    SetInt(ArmorId, value);
}
int DataGame::CountToPlayAdsData() {
    return GetInt(CountToPlayAds);
}
void DataGame::CountToPlayAdsData(int value) {
    SetInt(CountToPlayAds, value);
}
int DataGame::CrystalData() {
    return Wallet::Balance(Currency::Crystal);
}
void DataGame::CrystalData(int value) {
    Wallet::Set(Currency::Crystal, value);
}
int DataGame::EnergyData() {
    return GetInt(Energy);
}
void DataGame::EnergyData(int value) {
    SetInt(Energy, value);
}
std::string DataGame::EnergySpendDateTimeData() {
    return GetString(EnergySpendDateTime);
}
// The text is stored as given, without parsing, so writer and reader must agree on the time
// format.
void DataGame::EnergySpendDateTimeData(const std::string& value) {
    SetString(EnergySpendDateTime, value);
}
std::string DataGame::NextEnergyTimeData() {
    return GetString(NextEnergyTime);
}
void DataGame::NextEnergyTimeData(const std::string& value) {
    SetString(NextEnergyTime, value);
}
std::string DataGame::LastEnergyTimeData() {
    return GetString(LastEnergyTime);
}
void DataGame::LastEnergyTimeData(const std::string& value) {
    SetString(LastEnergyTime, value);
}
int DataGame::IsReviveData() {
    return GetInt(IsRevive);
}
void DataGame::IsReviveData(int value) {
    SetInt(IsRevive, value);
}

void DataGame::FirstTime() {
    engine::PreferenceStore& prefs = GameStorage::Prefs();
    // Without this check each start would reset the settings, and a player who had turned the
    // sound off would find it on again.
    if (!prefs.HasKey(FirstTimeKey)) {
        prefs.SetInt(FirstTimeKey, 1);
        prefs.SetInt(Vibrate, 1);
        prefs.SetInt(Sound, 1);
        prefs.SetInt(Music, 1);
        prefs.SetInt(Level1Key, 1);
        // Writes levelUpgrade0 to levelUpgrade9; left absent, these levels would read as 0 instead
        // of 1.
        for (int i = 0; i < kUpgradeStats; ++i) prefs.SetInt(LevelUpgradeKey(i), 1);
    }
    // Kept outside the check so that an install that already has the marker also gets this key.
    prefs.SetInt(SkinKey(0), 1);
}

// GameManager::Spawn adds this component inside a batch, so this step waits until the whole hub is
// built.
void DataGame::Awake() {
    FirstTime();
}
