// The bot's pilot on real maps of the game, with the real character: the stands it got stuck in during
// whole runs, rebuilt with the one enemy left where it was (or none). The pilot must clear the map and
// walk out through its gate.
#include <gtest/gtest.h>

#include <string>
#include <fmt/format.h>
#include <cstdlib>
#include "player/DamageModel.h"
#include "player/PlayerVelocity.h"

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
#include "app/autoplay/RunPilot.h"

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
    const char* enemy;          // the template of the one enemy left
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

TEST_P(RunPilotTest, ClearsTheMapAndLeavesThroughTheGate) {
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

    // Only the stand's enemy is left, where it stood; the spawners stay shut. It joins the count before
    // the others leave it, so the map is not cleared on the way.
    engine::Entity* left = engine::Instantiate(s.enemy, {s.enemyAt.x, s.enemyAt.y, 0});
    ASSERT_NE(left, nullptr) << s.enemy;
    StepFrames(1);
    for (const auto& e : engine::ActiveScene().entities()) {
        if (e.get() == left || !e->activeInHierarchy()) continue;
        if (e->GetComponent<SpawnEnemy>() || e->GetComponent<Enemy>()) e->SetActive(false);
    }
    Player::Instance->transform()->SetPosition({s.character.x, s.character.y, 0});
    StepFrames(1);
    ASSERT_GT(gc->run().enemiesAmount, 0);

    engine::SceneManager::Get().persistentScene().CreateEntity("Pilot")->AddComponent<PilotDriver>();
    auto* drv = engine::SceneManager::Get().persistentScene().FindObjectOfType<PilotDriver>();
    for (int i = 0; i < 90 * 60 && DataGame::LevelIdData() == s.level; ++i) {
        StepFrames(1);
        if (getenv("PILOT_TRACE") && i % 20 == 0 && Player::Instance) {
            auto p = Player::Instance->transform()->position();
            std::string path;
            auto& nav = drv->pilot.navigator();
            const auto& pa = drv->pilot.path();
            for (size_t k = 0; k < pa.size() && k < 8; ++k) path += fmt::format(" ({:.1f},{:.1f}){}", nav.node(pa[k]).point.x, nav.node(pa[k]).point.y, k + 1 < pa.size() ? (nav.LinkBetween(pa[k], pa[k+1]) == MapNavigator::Link::Jump ? "J" : "w") : "");
            fmt::print("t={} at ({:.2f},{:.2f}) v=({:.1f}) goal ({:.1f},{:.1f}) state {} path{}\n", i, p.x, p.y, Player::Instance->body ? Player::Instance->body->velocity.x : 0.f, drv->pilot.goal().x, drv->pilot.goal().y, (int)hub->gameState, path);
        }
    }
    const engine::Vector3 at = Player::Instance ? Player::Instance->transform()->position() : engine::Vector3{};
    EXPECT_LE(gc->run().enemiesAmount, 0) << "the character ended at (" << at.x << ", " << at.y << ")";
    EXPECT_EQ(DataGame::LevelIdData(), s.level + 1)
        << "the gate was not passed; the character ended at (" << at.x << ", " << at.y << ")";
}

// Wave 5 map 2, seeds 1 and 8: the egg sac died against the pillar that splits the map and a hatchling
// came out inside the pillar, where no shot could reach it; the map was never cleared. Hatchlings come
// out beside the pillar instead, on the brood's side.
TEST_F(RunPilotTest, HatchlingsOfABroodDyingAgainstAPillarComeOutBesideIt) {
    GameManager* hub = SpawnHub();
    PlayerTemplate::Register();
    RegisterPlayerBulletTemplates();
    RegisterEnemyTemplates();
    engine::SceneManager::Get().Register("MainGame", BuildMainGameScene);
    DataGame::WaveIdData(4);
    DataGame::LevelIdData(2);
    hub->mapId = 2;
    hub->playerInfo->playerHealth = hub->playerInfo->playerCurrentHealth = 1e6f;
    engine::SceneManager::Get().LoadScene("MainGame");
    StepFrames(2);
    ASSERT_NE(GameController::Instance, nullptr);
    DamageModel::SetBaseDamage(GameController::Instance->run().stats, 0);  // the character's shots leave the hatchlings be
    constexpr float kPillarRight = 2.5f;        // the pillar spans x -0.5 to 2.5 from the floor up
    engine::Entity* brood = engine::Instantiate("Enemy/Brood", {kPillarRight + 0.6f, -7.45f, 0});
    StepFrames(1);
    brood->GetComponent<Enemy>()->TakeDamage(1e9f);
    StepSeconds(0.5f);
    int hatched = 0;
    for (const auto& e : engine::ActiveScene().entities()) {
        if (e->name() != "BroodChild" || !e->activeInHierarchy()) continue;
        ++hatched;
        const engine::Vector3 p = e->transform().position();
        EXPECT_GT(p.x, kPillarRight) << "a hatchling at (" << p.x << ", " << p.y << ") is inside the pillar";
    }
    EXPECT_EQ(hatched, 2);
}

// Wave 1 map 16 (shown "Level 17 / 25"), seed 11: left of the closed barrier on the middle platform,
// with the egg sac on the right-hand platform beyond it. Wave 2 map 11, seed 4: right of the pillar that
// splits the map, with a walker pacing the platform left of it.
INSTANTIATE_TEST_SUITE_P(Stands, RunPilotTest,
                         testing::Values(Stand{"Wave1/Map16", 0, 16, {1.5f, -4.5f}, "Enemy/Brood", {9.8f, -4.4f}},
                                         Stand{"Wave2/Map11", 1, 11, {3.6f, -6.0f}, "Enemy/Walking", {-4.3f, -4.7f}}),
                         [](const testing::TestParamInfo<Stand>& info) {
                             std::string n = info.param.map;
                             for (char& c : n)
                                 if (c == '/') c = '_';
                             return n;
                         });

}  // namespace
