// Every enemy kind, spawned from its template on a small test map in the real run scene with the real
// character: it moves (unless it is planted), hurts the character by its configured damage (by touch
// or by its shots, both carry EnemyDamage), and dies to the character's fire, clearing the map.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "player/DamageModel.h"
#include "core/DataGame.h"
#include "core/HubFixture.h"
#include "enemies/core/Enemy.h"
#include "enemies/templates/EnemyData.h"
#include "enemies/templates/EnemyTemplates.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "player/Player.h"
#include "player/PlayerTemplate.h"
#include "player/bullets/PlayerBulletTemplates.h"
#include "run/GameController.h"
#include "run/MainGameScene.h"
#include "run/TiledMap.h"

namespace {

struct Case {
    const char* kind;
    engine::Vector2 at;         // where the map places the enemy
    float characterX;           // where the character stands on the floor
    bool moves;
    float hurtWithin;           // seconds the enemy gets to hurt the character
    int hatchlings = 0;         // enemies it leaves behind when it dies
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.kind; }

// One screen: a floor whose top is y = -7, side walls, the gate at the right and the one enemy.
std::string TestMap(const Case& c) {
    const float px = (c.at.x + 16) * 32, py = (9 - c.at.y) * 32;
    return fmt::format(R"({{"type":"map","version":"1.10","orientation":"orthogonal","renderorder":"right-down",
"width":32,"height":18,"tilewidth":32,"tileheight":32,"infinite":false,"nextlayerid":3,"nextobjectid":9,
"layers":[{{"id":1,"name":"Geometry","type":"objectgroup","x":0,"y":0,"opacity":1,"visible":true,"objects":[
 {{"id":1,"name":"floor","type":"","x":0,"y":512,"width":1024,"height":64,"rotation":0,"visible":true}},
 {{"id":2,"name":"leftWall","type":"","x":0,"y":0,"width":32,"height":512,"rotation":0,"visible":true}},
 {{"id":3,"name":"rightWall","type":"","x":992,"y":0,"width":32,"height":512,"rotation":0,"visible":true}}]}},
 {{"id":2,"name":"Entities","type":"objectgroup","x":0,"y":0,"opacity":1,"visible":true,"objects":[
 {{"id":4,"name":"exit","type":"Gate","x":928,"y":448,"width":48,"height":64,"rotation":0,"visible":true}},
 {{"id":5,"name":"enemy","type":"Enemy","x":{},"y":{},"width":0,"height":0,"rotation":0,"visible":true,
   "point":true,"properties":[{{"name":"template","type":"string","value":"{}"}}]}}]}}]}})",
                       px, py, c.kind);
}

class EnemyScenarioTest : public HubFixture, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        hub = SpawnHub();
        PlayerTemplate::Register();
        RegisterPlayerBulletTemplates();
        RegisterEnemyTemplates();
        std::string error;
        auto map = TiledMap::Parse("Wave1/Map1", TestMap(GetParam()), error);
        ASSERT_TRUE(map) << error;
        engine::Resources::RegisterTemplate("Wave1/Map1", [map](engine::Entity& root) { map->Build(root); });
        engine::SceneManager::Get().Register("MainGame", BuildMainGameScene);
        DataGame::WaveIdData(0);
        DataGame::LevelIdData(1);  // not a wave's first map: no perk roll
        hub->mapId = 1;
        PlayerInfo& record = *hub->playerInfo;
        record.playerHealth = 100000;
        record.playerCurrentHealth = 100000;
        engine::SceneManager::Get().LoadScene("MainGame");
        StepFrames(2);
        ASSERT_NE(GameController::Instance, nullptr);
        ASSERT_NE(Player::Instance, nullptr);
        gc = GameController::Instance;
        character = Player::Instance;
        // No armour in the way, so a hit costs exactly what the enemy deals.
        for (ArmorInfo& a : character->armorInfos) a.percentReduceDamShoot = a.percentReduceDamClose = 0;
        character->baseArmor = 0;
        character->transform()->SetPosition({GetParam().characterX, -6.5f, 0});
        // The character's shots do nothing until the enemy has shown what it does.
        shotDamage = gc->run().stats.baseDamage();
        DamageModel::SetBaseDamage(gc->run().stats, 0);
    }

    // The map's enemy: the only Enemy in the scene before anything is hatched or summoned.
    static Enemy* FindEnemy() { return engine::ActiveScene().FindObjectOfType<Enemy>(true); }
    // Entities of the scene with this name (a template's short name), alive or parked.
    static int Count(const std::string& name) {
        const std::string shortName = name.substr(name.rfind('/') + 1);
        int n = 0;
        for (const auto& e : engine::ActiveScene().entities()) n += e->name() == shortName;
        return n;
    }
    float Lost() const { return character->playerHealth - character->playerCurrentHealth; }

    GameManager* hub = nullptr;
    GameController* gc = nullptr;
    Player* character = nullptr;
    float shotDamage = 0;
};

TEST_P(EnemyScenarioTest, MovesHurtsByItsDamageAndDiesToTheCharactersFire) {
    const Case& c = GetParam();
    const EnemyTuning& tuning = EnemyData::Get(c.kind);
    Enemy* enemy = FindEnemy();
    ASSERT_NE(enemy, nullptr) << "the map did not make " << c.kind;
    StepSeconds(0.5f);  // lands, or takes off
    EXPECT_EQ(enemy->EnemyHealth, tuning.health);
    EXPECT_EQ(enemy->EnemyDamage, tuning.damage);
    const engine::Vector3 start = enemy->transform()->position();
    float travelled = 0;
    for (float t = 0; t < c.hurtWithin && Lost() == 0; t += 0.1f) {
        StepSeconds(0.1f);
        travelled = std::max(travelled, (enemy->transform()->position() - start).magnitude());
    }
    ASSERT_GT(Lost(), 0) << c.kind << " never hurt the character";
    const float hits = Lost() / tuning.damage;
    EXPECT_NEAR(hits, std::round(hits), 1e-3) << "lost " << Lost() << ", not a multiple of " << tuning.damage;
    if (c.moves) {
        for (float t = 0; t < 2 && travelled < 0.5f; t += 0.1f) {
            StepSeconds(0.1f);
            travelled = std::max(travelled, (enemy->transform()->position() - start).magnitude());
        }
        EXPECT_GT(travelled, 0.5f) << c.kind << " stayed where it was made";
    } else {
        EXPECT_LT((enemy->transform()->position() - start).magnitude(), 0.05f) << c.kind << " should stay planted";
    }

    // Now the character's fire counts; big kinds get a heavier gun so the test stays short.
    DamageModel::SetBaseDamage(gc->run().stats, std::max(shotDamage, tuning.health / 8.0f));
    for (int i = 0; i < 60 * 40 && gc->run().enemiesAmount > 0; ++i) StepFrames(1);
    EXPECT_FALSE(enemy->entity()->activeSelf()) << c.kind << " survived the character's fire";
    EXPECT_EQ(gc->run().enemiesAmount, 0) << "the map was not cleared";
    EXPECT_EQ(gc->clearedCount(), 1);
    EXPECT_EQ(Count(EnemyTemplates::kBroodChild), c.hatchlings);

    // A boss goes out in a shower of pick-ups (one a frame here) on top of the four coins every enemy
    // drops; looked at before the win, when the pick-ups start flying to the character and are reused.
    StepSeconds(0.5f);
    const int drops = Count("Coin") + Count("Shard");
    if (enemy->isBoss)
        EXPECT_GT(drops, 4 + 20);
    else
        EXPECT_EQ(drops, 4 * (1 + c.hatchlings));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, EnemyScenarioTest,
    testing::Values(Case{"Enemy/Walking", {0, -6.5f}, 5, true, 6},
                    Case{"Enemy/WalkingAndShot", {0, -6.5f}, 7, true, 8},
                    Case{"Enemy/StandShot", {0, -6.4f}, 6, false, 12},
                    Case{"Enemy/Flying", {0, -3}, 3, true, 10},
                    Case{"Enemy/BigWalking", {0, -6.2f}, 6, true, 8},
                    Case{"Enemy/BigWalkingShot", {0, -6}, 8, true, 10},
                    Case{"Enemy/BossWave3", {0, 0}, 0, true, 12},
                    Case{"Enemy/BossWave4", {-8, -4.4f}, 6, true, 10},
                    Case{"Enemy/BossWave5", {-8, -4.3f}, 6, true, 10},
                    Case{"Enemy/Hover", {0, -4}, 2, true, 10},
                    Case{"Enemy/Diver", {0, -4}, 3, true, 10},
                    Case{"Enemy/Chaser", {0, -4}, 5, true, 10},
                    Case{"Enemy/Drifter", {0, -5}, 4, true, 10},
                    Case{"Enemy/Brood", {0, -6.5f}, 5, true, 8, 2},
                    Case{"Enemy/PatternStand", {0, -6.3f}, 4, false, 10}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.kind).substr(6); });

}  // namespace
