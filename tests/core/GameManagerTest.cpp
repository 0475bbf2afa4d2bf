/*
 * Drives the game hub in a headless scene and checks its first frame, its upgrades, its life
 * across scene changes and its advert requests. Stored preferences are written before the hub is
 * spawned, because it reads them in its first frame; the tests then look at its public fields.
 * Upgrades use the event bus both ways: posted upgrade events reach the hub, and the hub posts a
 * save event for each upgrade call. Instance is shared, so a hub brought by a later scene must
 * give way to the first.
 */
#include <gtest/gtest.h>

#include "HubFixture.h"
#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameServices.h"
#include "platform/SceneManager.h"

using Observer::Callback;
using Observer::EventDispatcher;

namespace {

class GameManagerTest : public HubFixture {};

// Every upgrade fraction of the run record, in the order of the stat indices.
std::vector<float> Fractions(const PlayerInfo& p) {
    // The position in this list is the index the upgrade calls take. Index 3 is dmgCritPercent and
    // index 9 is hpPercent, the two that the event test below raises.
    return {p.hpRegenPercent,   p.armorPercent, p.reflectPercent, p.dmgCritPercent, p.jumpPercent,
            p.attackSpdPercent, p.speedPercent, p.dmgPercent,     p.critPercent,    p.hpPercent};
}

TEST_F(GameManagerTest, StatUpgradeRaisesTheIndexedFractionAndAlwaysSaves) {
    GameManager* hub = SpawnHub();
    int saves = 0;
    EventDispatcher::Instance().RegisterListener(EventID::SavePlayerData, Callback([&] { ++saves; }));
    PlayerInfo& run = hub->playerData->playerInfos[0];
    for (bool premium : {false, true}) {
        // The ends, -1 and 10, lie just outside the ten fractions. No field may move for them, yet
        // a save is still expected.
        for (int index = -1; index <= 10; ++index) {
            // The steps add up over the loops, so each call is compared with the values just
            // before it. Index 3, for example, stands at 0.01 after the plain round and at 0.06
            // after the premium one.
            const std::vector<float> before = Fractions(run);
            const int savesBefore = saves;
            if (premium)
                hub->OnPremiumUpgradePlayer(index);
            else
                hub->OnUpgradePlayer(index);
            const std::vector<float> after = Fractions(run);
            for (int f = 0; f < 10; ++f) {
                const float step = f != index ? 0.0f : (premium ? 0.05f : 0.01f);
                EXPECT_FLOAT_EQ(after[f], before[f] + step)
                    << "index " << index << " field " << f << " premium " << premium;
            }
            EXPECT_EQ(saves, savesBefore + 1) << "index " << index;
        }
    }
}

TEST_F(GameManagerTest, UpgradeEventsReachTheHub) {
    GameManager* hub = SpawnHub();
    EventDispatcher::Instance().PostEvent(EventID::UpgradePlayer, 3);
    EventDispatcher::Instance().PostEvent(EventID::UpgradePlayerPremium, 9);
    EXPECT_FLOAT_EQ(hub->playerData->playerInfos[0].dmgCritPercent, 0.01f);
    EXPECT_FLOAT_EQ(hub->playerData->playerInfos[0].hpPercent, 0.05f);
}

TEST_F(GameManagerTest, FirstFrameTakesStoredValuesAndCaches) {
    GameStorage::Prefs().SetInt(DataGame::WaveId, 2);
    GameStorage::Prefs().SetInt(DataGame::LevelId, 4);
    GameStorage::Prefs().SetInt(DataGame::Coin, 321);
    GameStorage::Prefs().SetInt(DataGame::GunId, 1);
    GameStorage::Prefs().SetInt(DataGame::CurrentGunType, 2);
    GameManager* hub = SpawnHub();
    ASSERT_EQ(GameManager::Instance, hub);
    EXPECT_EQ(hub->gameState, GameState::Opening);
    EXPECT_EQ(hub->waveid, 2);
    EXPECT_EQ(hub->mapId, 4);
    EXPECT_EQ(hub->currentCoin, 321);
    EXPECT_EQ(hub->idGunToShow, 1);
    EXPECT_EQ(hub->bulletTypeId, std::vector<int>{0});
    // Compares addresses, not contents: the hub caches pointers into its own data, so an edit
    // through playerInfo changes playerData too. The stored gun type 2 selects weaponInfos[2].
    // Adding elements to these lists later could leave the cached element pointers dangling.
    EXPECT_EQ(hub->listPlayerInfos, &hub->playerData->playerInfos);
    EXPECT_EQ(hub->listWeaponInfos, &hub->weaponsData->weaponInfos);
    EXPECT_EQ(hub->playerInfo, &hub->playerData->playerInfos[0]);
    EXPECT_EQ(hub->MainWeaponInfo, &hub->weaponsData->weaponInfos[2]);
    ASSERT_NE(hub->saveGame, nullptr);
    EXPECT_EQ(hub->saveGame->entity()->parentEntity(), hub->entity());
    EXPECT_EQ(hub->gunSprites.size(), hub->weaponsData->weaponInfos.size());
}

TEST_F(GameManagerTest, StoredGunTypeOutsideTheWeaponListStopsTheFirstFrame) {
    // The shipped weapon list has three entries, so 3 is the first index past its end. Coins are
    // stored as 99 so that the 0 checked below can only mean the coin step was not reached.
    GameStorage::Prefs().SetInt(DataGame::CurrentGunType, 3);
    GameStorage::Prefs().SetInt(DataGame::Coin, 99);
    GameManager* hub = SpawnHub();
    EXPECT_TRUE(log().Contains("currentguntype 3 is outside the weapon list"));
    EXPECT_EQ(hub->MainWeaponInfo, nullptr);
    EXPECT_EQ(hub->currentCoin, 0);  // the steps after the failing one did not run
}

TEST_F(GameManagerTest, HubSurvivesSceneChangesAndLaterCopiesRemoveThemselves) {
    auto& sm = engine::SceneManager::Get();
    // Both scenes spawn a hub of their own, so entering the second one brings a copy that has to
    // notice the live hub and leave.
    sm.Register("Start", [](engine::Scene& s) { GameManager::Spawn(s); });
    sm.Register("Other", [](engine::Scene& s) { GameManager::Spawn(s); });
    sm.LoadImmediately("Start");
    StepFrames(1);
    GameManager* hub = GameManager::Instance;
    ASSERT_NE(hub, nullptr);
    // A mark that a freshly spawned hub would not carry.
    hub->goldEarn = 77;
    sm.LoadScene("Other");
    StepFrames(2);
    // The live hub no longer belongs to the active scene's entities, which is why the search by
    // name below finds nothing there.
    EXPECT_EQ(GameManager::Instance, hub);
    EXPECT_EQ(hub->goldEarn, 77);
    // The copy that the second scene brought is gone, children and all.
    EXPECT_EQ(sm.GetActiveScene()->Find("GameManager"), nullptr);
    EXPECT_EQ(sm.GetActiveScene()->FindObjectOfType<SaveGameControl>(true), nullptr);
    EXPECT_EQ(log().Count("Path: "), 1);  // only the first hub's save component started
}

TEST_F(GameManagerTest, TestGoldResetsCoinsAtEveryStart) {
    for (int run = 0; run < 2; ++run) {
        if (run) Restart();
        // The second pass finds the 5000 left by the first. Storing 12 again makes the reset
        // visible in both passes.
        GameStorage::Prefs().SetInt(DataGame::Coin, 12);
        GameManager* hub = GameManager::Spawn(scene());
        // Has to be set between the spawn and the first frame, so SpawnHub, which does both in one
        // go, cannot be used.
        hub->isTestGold = true;
        StepFrames(1);
        EXPECT_EQ(DataGame::CoinData(), 5000) << "run " << run;
    }
}

TEST_F(GameManagerTest, InterstitialRequestGoesThroughTheAdGate) {
    GameManager* hub = SpawnHub();
    int closed = 0;
    // Starts as true so that the refused request has to clear it actively.
    hub->checkInter = true;
    hub->showInterstitialAds([&] { ++closed; });
    EXPECT_FALSE(hub->checkInter);  // no ad bridge up: nothing shown, nothing to close
    EXPECT_EQ(closed, 0);

    std::function<void()> pending;
    // Stands in for the advert bridge: it reports the advert as shown but keeps the close
    // callback, so the test decides when the advert closes.
    GameServices::showInterstitial = [&](std::function<void()> onClose) {
        pending = std::move(onClose);
        return true;
    };
    hub->showInterstitialAds([&] { ++closed; });
    // The hook is shared and its lambda refers to a local variable, so it is cleared before the
    // fatal check below could leave the test early.
    GameServices::showInterstitial = nullptr;
    EXPECT_TRUE(hub->checkInter);
    EXPECT_TRUE(log().Contains("True"));
    ASSERT_TRUE(pending);
    pending();  // the advert closes
    EXPECT_EQ(closed, 1);
}

}  // namespace
