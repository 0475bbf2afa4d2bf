// A kill's coins: counted at once, stored only when the fight reaches a commit point, so no fight frame
// waits for the disk.
#include <gtest/gtest.h>

#include <functional>

#include "core/Wallet.h"
#include "enemies/core/EnemyFixture.h"
#include "platform/App.h"
#include "platform/SceneManager.h"
#include "platform/persist/PreferenceStore.h"

namespace {

class EnemyCoinsTest : public EnemyFixture {
protected:
    // The balance as another reader of the file sees it: what is on the disk.
    int OnDisk() { return engine::PreferenceStore(GameStorage::Prefs().file()).GetInt("coin"); }
};

TEST_F(EnemyCoinsTest, KillsWriteNothingUntilACommitPoint) {
    struct Case {
        const char* point;
        std::function<void()> commit;
    };
    const Case cases[] = {
        {"map won (the player record's save)",
         [] { Observer::EventDispatcher::Instance().PostEvent(EventID::SavePlayerData); }},
        {"focus lost", [this] { app().NotifyFocus(false); app().NotifyFocus(true); }},
        {"scene change", [] {
             engine::SceneManager& sm = engine::SceneManager::Get();
             for (auto& cb : std::vector(sm.sceneLoaded)) cb(*sm.GetActiveScene());
         }},
        {"quit", [this] { Restart(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        Wallet::Set(Currency::Coin, 500);
        for (int i = 0; i < 3; ++i) SpawnEnemy(10)->TakeDamage(10);
        EXPECT_EQ(DataGame::CoinData(), 530);  // the game sees them at once
        EXPECT_EQ(OnDisk(), 500) << "a kill wrote to the disk";
        c.commit();
        EXPECT_EQ(OnDisk(), 530);
        if (std::string(c.point) == "quit") break;  // the fixture's run scene is gone
    }
}

}  // namespace
