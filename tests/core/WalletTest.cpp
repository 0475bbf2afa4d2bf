#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "HubFixture.h"
#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/Wallet.h"
#include "platform/persist/PersistNotices.h"

namespace fs = std::filesystem;
using Observer::EventDispatcher;

namespace {

class WalletTest : public HubFixture {
protected:
    // The data folder as a kill -9 at this moment would leave it: its files copied as they are on disk.
    fs::path Snapshot() {
        fs::path to = snapshots.path() / std::to_string(++snapshotCount);
        fs::create_directories(to);
        for (auto& e : fs::directory_iterator(dataDir())) fs::copy(e.path(), to / e.path().filename());
        return to;
    }
    struct Seen {
        int coins;
        int level;
    };
    // What the next start on a snapshot finds: coins in the store, the gun's level in the weapon file.
    static Seen Start(const fs::path& folder) {
        engine::PersistenceModule::Options o;
        o.dataDir = folder.string();
        std::string error;
        auto module = engine::PersistenceModule::Create(o, error);
        EXPECT_TRUE(module) << error;
        nlohmann::ordered_json doc;
        module->saves().Load(folder / "WeaponsData.json", doc, true);
        return {module->prefs().GetInt("coin"), doc.is_null() ? -1 : doc["weaponInfos"][0]["levelGun"].get<int>()};
    }
    // A purchase as the inventory makes it: the charge, the item change and its save in one batch.
    void Buy(GameManager* hub, const std::function<void()>& beforeCommit) {
        StoreBatch batch;
        ASSERT_TRUE(Wallet::Spend(Currency::Coin, 3000));
        ++hub->weaponsData->weaponInfos[0].levelGun;
        EventDispatcher::Instance().PostEvent(EventID::SaveWeaponData);
        beforeCommit();
        batch.Commit();
    }
    testing_support::TempDir snapshots;
    int snapshotCount = 0;
};

TEST_F(WalletTest, OneRuleForEveryPriceAndNoBalanceBelowZero) {
    EXPECT_TRUE(Wallet::CanPay(3000, 3000));
    EXPECT_FALSE(Wallet::CanPay(2999, 3000));
    EXPECT_FALSE(Wallet::CanPay(10, -1));
    SpawnHub();
    Wallet::Set(Currency::Crystal, 20);
    EXPECT_FALSE(Wallet::Spend(Currency::Crystal, 21));
    EXPECT_EQ(DataGame::CrystalData(), 20);
    EXPECT_TRUE(Wallet::Spend(Currency::Crystal, 20));
    EXPECT_EQ(DataGame::CrystalData(), 0);
    Wallet::Add(Currency::Crystal, -5);
    EXPECT_EQ(DataGame::CrystalData(), 0);
}

// A kill -9 at each moment of a purchase leaves the charge and the item change both or neither.
TEST_F(WalletTest, APurchaseReachesTheDiskWhole) {
    GameManager* hub = SpawnHub();
    Wallet::Set(Currency::Coin, 10000);
    EventDispatcher::Instance().PostEvent(EventID::SaveWeaponData);
    const int level = hub->weaponsData->weaponInfos[0].levelGun;

    fs::path mid;
    Buy(hub, [&] { mid = Snapshot(); });  // in the batch: nothing on the disk yet
    Seen s = Start(mid);
    EXPECT_EQ(s.coins, 10000);
    EXPECT_EQ(s.level, level);

    // Killed after the store's commit, before the weapon file was renamed into place: the next start
    // finishes the write from the store's journal.
    GameStorage::Saves().SetFaultHook([](engine::SafeFile::Stage st) { return st == engine::SafeFile::Stage::BeforeRename; });
    Buy(hub, [] {});
    GameStorage::Saves().SetFaultHook({});
    fs::path torn = Snapshot();
    s = Start(torn);
    EXPECT_EQ(s.coins, 4000);
    EXPECT_EQ(s.level, level + 2);
    s = Start(torn);  // and the journal is done with
    EXPECT_EQ(s.level, level + 2);

    // The game itself retries the file and finishes it too.
    StepSeconds(3.5f);
    s = Start(Snapshot());
    EXPECT_EQ(s.coins, 4000);
    EXPECT_EQ(s.level, level + 2);
}

// Another program holding the store's lock: the write waits 20 ms, not seconds, stays in memory, the
// menu is told, and it is stored once the lock goes.
TEST_F(WalletTest, ALockedStoreKeepsTheValueAndRetries) {
    SpawnHub();
    Wallet::Set(Currency::Coin, 100);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(GameStorage::Prefs().file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    const auto start = std::chrono::steady_clock::now();
    Wallet::Add(Currency::Coin, 50);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "the frame stalled";
    EXPECT_EQ(DataGame::CoinData(), 150);
    EXPECT_TRUE(GameStorage::Notices().saveFailing());
    EXPECT_NE(GameStorage::Notices().Line().find("could not be saved"), std::string::npos);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    StepSeconds(3.5f);
    EXPECT_FALSE(GameStorage::Notices().saveFailing());
    EXPECT_EQ(engine::PreferenceStore(GameStorage::Prefs().file()).GetInt("coin"), 150);
}

// A store that cannot be opened for a reason that is not damage is left exactly where it is.
TEST_F(WalletTest, AnUnopenableStoreIsNotSetAside) {
    const fs::path where = fs::path(dataDir()) / "elsewhere";
    fs::create_directories(where / "preferences.db");  // a folder where the file should be
    engine::LogCapture capture;
    engine::PersistNotices notices;
    {
        engine::PreferenceStore store(where / "preferences.db", {&notices});
        EXPECT_FALSE(store.persistent());
        EXPECT_TRUE(store.SetInt("coin", 5));  // kept for the session
        EXPECT_EQ(store.GetInt("coin"), 5);
    }
    EXPECT_TRUE(fs::is_directory(where / "preferences.db"));
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(where)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"preferences.db"});
    EXPECT_TRUE(capture.Contains("left as it is"));
    EXPECT_TRUE(notices.saveFailing());
}

}  // namespace
