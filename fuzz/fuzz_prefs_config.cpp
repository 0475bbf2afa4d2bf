// What the game reads from the preference store and the remote configuration. The input is used twice:
// as the bytes of preferences.db (a damaged or foreign store must be kept aside or read, never crash),
// and as the remote configuration file. Every value read back must be usable: numbers finite, the
// stored dates parsed or refused. Anything escaping, a crash or undefined behaviour is a finding.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/DataGame.h"
#include "menu/energy/DateTime.h"
#include "menu/rewards/DailyReward.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/services/FileRemoteConfig.h"

namespace {

void ClearScratch() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(fuzz_support::Scratch().path(), ec))
        std::filesystem::remove_all(e.path(), ec);
}

// Key names the game reads, and whatever the file itself holds.
const std::vector<std::string> kGameKeys = {
    DataGame::Coin,     DataGame::WaveId,          DataGame::LevelId,
    DataGame::Energy,   DataGame::NextEnergyTime,  DataGame::EnergySpendDateTime,
    "TimeShowAds",      "Adlink_TimeShowAds",      "CanShowAd",
    "Adlink_CanShowAd", DailyReward::kLastClaimKey};

void ReadPreferences() {
    engine::PreferenceStore store(fuzz_support::Scratch().path() / engine::PreferenceStore::kFileName);
    std::vector<std::string> keys = kGameKeys;
    for (const engine::PreferenceStore::Entry& e : store.Keys()) keys.push_back(e.key);
    for (const std::string& k : keys) {
        (void)store.GetInt(k, 7);
        if (!std::isfinite(store.GetFloat(k, 0.5f))) fuzz_support::Violated("a stored float is not finite");
        const std::string s = store.GetString(k);
        (void)DateTime::Parse(s);
        (void)DateTime::Parse(s + " 00:00:00");
    }
}

void ReadRemoteConfig(const uint8_t* data, size_t size) {
    const std::filesystem::path file = fuzz_support::Scratch().path() / "remote_config.json";
    fuzz_support::WriteFile(file, data, size);
    engine::FileRemoteConfig config(file);
    std::vector<std::string> keys = kGameKeys;
    nlohmann::json doc =
        nlohmann::json::parse(std::string(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (config.loaded() && doc.is_object())
        for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    for (const std::string& k : keys) {
        (void)config.HasKey(k);
        (void)config.GetString(k, "x");
        (void)config.GetInt(k, 3);
        (void)config.GetBool(k, true);
        if (!std::isfinite(config.GetFloat(k, 0.25f))) fuzz_support::Violated("a remote float is not finite");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::QuietLog();
    ClearScratch();
    fuzz_support::WriteFile(fuzz_support::Scratch().path() / engine::PreferenceStore::kFileName, data, size);
    ReadPreferences();
    ReadRemoteConfig(data, size);
    return 0;
}
