// The bot's pilot on real maps of the game, with the real character: the stands it got stuck in during
// whole runs, rebuilt with the one enemy left where it was. The pilot must get to the enemy (or a line of
// fire on it) and the map must be cleared.
#include <gtest/gtest.h>

#include <string>

#include "core/DataGame.h"
#include "core/HubFixture.h"
#include "enemies/core/Enemy.h"
#include "enemies/templates/EnemyTemplates.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "player/Player.h"
#include "player/PlayerTemplate.h"
#include "player/bullets/PlayerBulletTemplates.h"
#include "run/GameController.h"
#include "run/MainGameScene.h"
#include "run/SpawnEnemy.h"
#include "run/bot/RunPilot.h"

namespace {

// Steers with the pilot every physics step, as the bot does.
class PilotDriver : public engine::Component {
public:
    RunPilot pilot;
    void FixedUpdate() override { pilot.Step(engine::Time::fixedDeltaTime); }
    void OnDestroy() override { pilot.Release(); }
};

struct Stand {
    const char* map;           // resource name
    int wave, level;
    engine::Vector2 character;  // where the character stood
    const char* enemy;          // the entity name of the enemy left
    engine::Vector2 enemyAt;
};

class RunPilotTest : public HubFixture, public testing::WithParamInterface<Stand> {
protected:
    void TearDown() override {
        engine::Input::SetVirtualAxis("Horizontal", 0);
        engine::Input::SetVirtualButton("Jump", false);
        HubFixture::TearDown();
    }
};

TEST_P(RunPilotTest, ReachesTheLastEnemyAndClearsTheMap) {
    const Stand& s = GetParam();
    GameManager* hub = SpawnHub();
    PlayerTemplate::Register();
    RegisterPlayerBulletTemplates();
    RegisterEnemyTemplates();
    engine::SceneManager::Get().Register("MainGame", BuildMainGameScene);
    DataGame::WaveIdData(s.wave);
    DataGame::LevelIdData(s.level);  // not a wave's first map: no perk roll
    DataGame::ExpLevelidData(0);
    hub->mapId = s.level;
    PlayerInfo& record = *hub->playerInfo;
    record.playerHealth = 1e6f;
    record.playerCurrentHealth = 1e6f;
    engine::SceneManager::Get().LoadScene("MainGame");
    StepFrames(2);
    GameController* gc = GameController::Instance;
    ASSERT_NE(gc, nullptr);
    ASSERT_NE(Player::Instance, nullptr);

    // Only the one enemy is left, where it stood; the spawners stay shut.
    for (const auto& e : engine::ActiveScene().entities())
        if (auto* sp = e->GetComponent<SpawnEnemy>()) e->SetActive(false);
    Enemy* left = nullptr;
    for (const auto& e : engine::ActiveScene().entities()) {
        Enemy* enemy = e->GetComponent<Enemy>();
        if (!enemy || !e->activeInHierarchy()) continue;
        if (!left && e->name() == s.enemy) {
            left = enemy;
            continue;
        }
        e->SetActive(false);
    }
    ASSERT_NE(left, nullptr) << "no " << s.enemy << " in " << s.map;
    left->transform()->SetPosition({s.enemyAt.x, s.enemyAt.y, 0});
    Player::Instance->transform()->SetPosition({s.character.x, s.character.y, 0});
    StepFrames(1);
    ASSERT_GT(gc->EnemiesAmount, 0);

    engine::SceneManager::Get().persistentScene().CreateEntity("Pilot")->AddComponent<PilotDriver>();
    for (int i = 0; i < 60 * 60 && gc->EnemiesAmount > 0; ++i) StepFrames(1);
    const engine::Vector3 at = Player::Instance->transform()->position();
    EXPECT_LE(gc->EnemiesAmount, 0) << "the character ended at (" << at.x << ", " << at.y << ")";
}

// Wave 1 map 16 (shown "Level 17 / 25"), seed 11: left of the closed barrier on the middle platform,
// with the egg sac on the right-hand platform beyond it.
INSTANTIATE_TEST_SUITE_P(Stands, RunPilotTest,
                         testing::Values(Stand{"Wave1/Map16", 0, 16, {1.5f, -4.5f}, "Brood", {9.8f, -4.4f}}),
                         [](const testing::TestParamInfo<Stand>& info) {
                             std::string n = info.param.map;
                             for (char& c : n)
                                 if (c == '/') c = '_';
                             return n;
                         });

}  // namespace
