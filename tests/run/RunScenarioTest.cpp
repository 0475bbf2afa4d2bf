// A whole map played through the real run scene: the character shoots the map's target dead, the gate
// opens, the character walks through it and the next map loads with the run record carried over.
#include <gtest/gtest.h>

#include "core/DataAssets.h"
#include "core/DataGame.h"
#include "core/HubFixture.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/UiText.h"
#include "player/Player.h"
#include "player/PlayerTemplate.h"
#include "player/bullets/PlayerBulletTemplates.h"
#include "run/GameController.h"
#include "run/LevelSystem.h"
#include "run/MainGameScene.h"
#include "core/MapLayers.h"
#include "run/MapController.h"
#include "run/ArenaRun.h"
#include "run/TestTarget.h"
#include "run/TiledMap.h"
#include "run/WinOpen.h"

using run_test::TestTarget;

class RunScenarioTest : public HubFixture {};

TEST_F(RunScenarioTest, ClearTheMapWalkThroughTheGateAndCarryTheRunOn) {
    GameManager* hub = SpawnHub();
    // The arena stands in for the wave's maps 1 and 2: start where its target is in the line of fire.
    run_test::UseArenaForMaps({"Wave1/Map1", "Wave1/Map2"});
    if (HasFatalFailure()) return;
    DataGame::WaveIdData(0);
    DataGame::LevelIdData(1);
    DataGame::ExpLevelidData(0);
    hub->mapId = 1;
    hub->countToPlayAds = 0;
    PlayerInfo& record = *hub->playerInfo;
    record.playerHealth = 150;
    record.playerCurrentHealth = 150;
    record.playerBaseDamage = 100;
    record.delayAttackSpeedTime = 0.3f;
    record.speedPlayerBullet = 12;
    record.currentEXP = 0;
    record.isBackShot = true;  // a perk that must survive the reload

    engine::SceneManager::Get().LoadScene("MainGame");
    StepFrames(2);
    ASSERT_NE(GameController::Instance, nullptr);
    ASSERT_NE(Player::Instance, nullptr);
    GameController* first = GameController::Instance;

    // The map's target stands in the character's line of fire.
    for (int i = 0; i < 60 * 8 && first->run().enemiesAmount != 0; ++i) StepFrames(1);
    ASSERT_EQ(first->run().enemiesAmount, 0) << "the target was not shot dead";
    LevelSystem* bar = LevelSystem::Instance;
    const float exp = bar->currentExp;
    EXPECT_GT(exp, 0);
    StepSeconds(1.2f);
    EXPECT_EQ(hub->gameState, GameState::Win);
    engine::Entity* barrier = engine::ActiveScene().FindObjectOfType<WinOpen>(true)->entity();
    EXPECT_FALSE(barrier->activeSelf());

    // Walk right from beside the gate until the map reloads.
    Player::Instance->entity()->transform().SetPosition({10.8f, -6.4f, 0});
    engine::Input::SetVirtualAxis("Horizontal", 1);
    for (int i = 0; i < 60 * 4 && DataGame::LevelIdData() == 1; ++i) StepFrames(1);
    engine::Input::SetVirtualAxis("Horizontal", 0);
    ASSERT_EQ(DataGame::LevelIdData(), 2) << "the gate was not passed";
    // The next map's controller announces itself at its first frame.
    for (int i = 0; i < 60 * 3 && log().Count("wave: 0 Expid") < 2; ++i) StepFrames(1);
    ASSERT_EQ(log().Count("wave: 0 Expid"), 2) << "the next map did not load";
    ASSERT_NE(GameController::Instance, nullptr);
    StepSeconds(0.7f);

    EXPECT_EQ(hub->mapId, 2);
    EXPECT_EQ(LevelSystem::Instance, bar);  // the bar lives through the reload...
    EXPECT_FLOAT_EQ(hub->playerInfo->currentEXP, exp);  // ...and its count went into the run record
    EXPECT_EQ(engine::ActiveScene().name(), "MainGame");
    ASSERT_NE(Player::Instance, nullptr);
    EXPECT_TRUE(Player::Instance->isBackShot);
    EXPECT_EQ(GameController::Instance->run().stats.baseDamage(), hub->playerInfo->playerBaseDamage);
    EXPECT_GT(hub->playerData->rewards[0].amountMissions[0], 0);
}

// A map file that cannot be read ends the run with a notice naming the map and the field, and the menu
// comes back; before, the run went on with no map at all.
TEST_F(RunScenarioTest, AMapThatCannotBeReadIsShownOnScreenAndTheMenuComesBack) {
    namespace fs = std::filesystem;
    GameManager* hub = SpawnHub();
    PlayerTemplate::Register();
    RegisterPlayerBulletTemplates();
    // One more map for wave 1, whose tile width makes every place infinite. (A new name: maps read or
    // registered by other tests stay registered for the process.)
    WaveInfo& wave = DataAssets::Waves()->waveInfos[0];
    const int level = static_cast<int>(wave.playerPos.size());
    wave.ExpInLv.push_back(10);
    wave.playerPos.push_back({0, 0, 0});
    wave.EnemyAmount.push_back(0);
    wave.imgType.push_back(0);
    const std::string name = "Wave1/Map" + std::to_string(level);
    const fs::path shipped = engine::Resources::AssetDir();
    testing_support::TempDir assets;
    for (const char* part : {"data", "fonts"})
        fs::create_directory_symlink(shipped / part, assets.path() / part);
    fs::create_directories(assets.path() / "Resources/Wave1");
    std::string map = ReadBytes(shipped / "Resources/Wave1/Map1.tmj");
    const size_t at = map.find("\"tilewidth\": 32");
    ASSERT_NE(at, std::string::npos);
    map.replace(at, 15, "\"tilewidth\": 1e-40");
    WriteBytes(assets.path() / "Resources" / (name + ".tmj"), map);
    struct Restore {
        std::string dir;
        ~Restore() { engine::Resources::SetAssetDir(dir); }
    } restore{shipped.string()};
    engine::Resources::SetAssetDir(assets.str());

    engine::SceneManager::Get().Register("MainGame", BuildMainGameScene);
    engine::SceneManager::Get().Register("MainMenu1",
                                         [](engine::Scene& s) { s.CreateEntity("MenuStandIn"); });
    DataGame::WaveIdData(0);
    DataGame::LevelIdData(level);
    hub->mapId = 1;
    engine::SceneManager::Get().LoadScene("MainGame");
    StepFrames(3);

    engine::Entity* notice = engine::ActiveScene().Find("MapNoticeCanvas/MapNotice");
    ASSERT_NE(notice, nullptr) << "no notice on screen";
    const std::string reason = notice->FindChild("Reason")->GetComponent<engine::UiText>()->text();
    EXPECT_NE(reason.find("Map '" + name + "'"), std::string::npos) << reason;
    EXPECT_NE(reason.find("\"tilewidth\""), std::string::npos) << reason;
    EXPECT_EQ(engine::Time::timeScale, 0) << "the run should hold still behind the notice";
    EXPECT_TRUE(log().Contains("back to the menu"));

    // The notice's time, then the run screens' loading bar on the way home.
    StepSeconds(MapController::kUnplayableNoticeSeconds + 3);
    EXPECT_EQ(engine::ActiveScene().name(), "MainMenu1");
    EXPECT_EQ(engine::Time::timeScale, 1);
}
