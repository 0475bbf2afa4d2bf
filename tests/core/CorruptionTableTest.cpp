#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "HubFixture.h"
#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/Wallet.h"
#include "platform/persist/PersistNotices.h"

namespace fs = std::filesystem;
using Observer::EventDispatcher;

namespace {

// Two generations of play on disk, then one file damaged in one way: the game starts, says what it
// did, keeps the damaged bytes, and goes on from the last good generation, also after a second start.
class CorruptionTableTest : public HubFixture {
protected:
    struct Progress {
        float health;
        int missions;
        int shards;
        bool armourCrafted;
        int coins;
        int wave;
    };
    static constexpr Progress kFirst{600, 100, 20, false, 900, 4};
    static constexpr Progress kSecond{700, 200, 30, true, 900, 4};

    void Play(GameManager* hub, const Progress& p) {
        Wallet::Set(Currency::Coin, p.coins);
        DataGame::WaveIdData(p.wave);
        hub->playerData->playerInfos[0].playerHealth = p.health;
        hub->playerData->rewards[5].amountMissions[0] = p.missions;
        hub->weaponsData->shardsGunInfos[0].shardsAmount = p.shards;
        hub->weaponsData->armorInfos[1].isCrafted = p.armourCrafted;
        EventDispatcher::Instance().PostEvent(EventID::SavePlayerData);
        EventDispatcher::Instance().PostEvent(EventID::SaveWeaponData);
    }

    void Expect(GameManager* hub, const Progress& player, const Progress& weapons) {
        EXPECT_FLOAT_EQ(hub->playerData->playerInfos[0].playerHealth, player.health);
        EXPECT_EQ(hub->playerData->rewards[5].amountMissions[0], player.missions);
        EXPECT_EQ(hub->weaponsData->shardsGunInfos[0].shardsAmount, weapons.shards);
        EXPECT_EQ(hub->weaponsData->armorInfos[1].isCrafted, weapons.armourCrafted);
        EXPECT_EQ(DataGame::CoinData(), player.coins);
        EXPECT_EQ(DataGame::WaveIdData(), player.wave);
    }

    // A file set aside beside name ("<name>.unreadable-...", ".corrupt-...", ".damaged-...") holding bytes.
    bool KeptAside(const std::string& name, const std::string& bytes) {
        for (auto& e : fs::directory_iterator(dataDir())) {
            const std::string n = e.path().filename().string();
            if (n.rfind(name + ".", 0) != 0 || n.ends_with("-wal")) continue;
            const std::string tag = n.substr(name.size());
            const bool aside = tag.rfind(".unreadable-", 0) == 0 || tag.rfind(".corrupt-", 0) == 0 ||
                               tag.rfind(".damaged-", 0) == 0;
            if (aside && ReadBytes(e.path()) == bytes) return true;
        }
        return false;
    }

    void Wipe() {
        Restart();  // lets go of the store before its files go
        for (auto& e : fs::directory_iterator(dataDir())) fs::remove_all(e.path());
        Restart();
    }
};

TEST_F(CorruptionTableTest, EveryFileEveryDamage) {
    using Damage = std::function<std::string(const std::string& bytes, const fs::path& dir)>;
    struct Kind {
        const char* name;
        Damage damage;
    };
    const Kind kinds[] = {
        {"truncate", [](const std::string& b, const fs::path&) { return b.substr(0, b.size() / 2); }},
        {"flip",
         [](const std::string& b, const fs::path&) {
             std::string out = b;
             // Byte 100 of a store is its first page's kind; the middle of anything else is data.
             const size_t at = b.rfind("SQLite format", 0) == 0 ? 100 : b.size() / 2;
             out[at] = static_cast<char>(out[at] ^ 0x5A);
             return out;
         }},
        {"zero", [](const std::string&, const fs::path&) { return std::string(); }},
        {"swap", {}},  // another file's bytes: filled per file below
        {"wrong type", [](const std::string&, const fs::path&) { return std::string("{}"); }},
    };
    struct File {
        const char* name;
        const char* swapWith;  // for "swap": the file whose bytes take its place (swapped both ways for saves)
        bool player, weapons;  // which record falls back to the first generation
    };
    const File files[] = {
        {"PlayerData.json", "WeaponsData.json", true, false},
        {"WeaponsData.json", "PlayerData.json", false, true},
        {"save.key", "PlayerData.json", false, false},
        {"preferences.db", "WeaponsData.json", false, false},
    };
    for (const File& f : files) {
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::string(f.name) + ", " + k.name);
            Wipe();
            GameManager* hub = SpawnHub();
            Play(hub, kFirst);
            Play(hub, kSecond);
            Restart();  // quits: the store's backup is made

            const fs::path file = DataFile(f.name);
            const std::string good = ReadBytes(file);
            ASSERT_FALSE(good.empty());
            const bool swap = std::string(k.name) == "swap";
            const std::string other = ReadBytes(DataFile(f.swapWith));
            const std::string damaged = swap ? other : k.damage(good, dataDir());
            WriteBytes(file, damaged);
            // Swapped save files trade places: both are wrong.
            const bool both = swap && f.player != f.weapons;
            if (both) WriteBytes(DataFile(f.swapWith), good);

            Restart();
            hub = SpawnHub();
            ASSERT_NE(hub, nullptr);
            const engine::PersistNotices& notices = GameStorage::Notices();
            EXPECT_FALSE(notices.restored().empty()) << "the player is not told";
            EXPECT_FALSE(notices.Line().empty());
            EXPECT_TRUE(KeptAside(f.name, damaged)) << "the damaged bytes are not kept";
            if (both) EXPECT_TRUE(KeptAside(f.swapWith, good));
            const Progress& player = (f.player || both) ? kFirst : kSecond;
            const Progress& weapons = (f.weapons || both) ? kFirst : kSecond;
            Expect(hub, player, weapons);

            // What replaced the damaged file was written back: a second start, with no save between,
            // still has it and has nothing more to restore.
            Restart();
            hub = SpawnHub();
            Expect(hub, player, weapons);
            EXPECT_TRUE(GameStorage::Notices().restored().empty()) << GameStorage::Notices().Line();
        }
    }
}

}  // namespace
