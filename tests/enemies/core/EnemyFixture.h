/*
 * Builds the smallest run in which an enemy can be hit and killed, and records what it announces.
 * SetUp works in a fixed order: templates first, because T looks them up by path, then the hub and
 * the run context that point to them, then the player, and the listeners last. Tests call
 * SpawnEnemy, hurt the result and compare texts, bossKills, enemyAmountPosts and Made with what
 * they expect. The puppet member follows the latest spawn, so FillAlpha speaks only for that
 * enemy.
 */
#pragma once
// An enemy on its own in a run scene: the hub, the scene's run context holding small stand-in effect
// templates, the character's body (for its perk flags) and enemies built in code, so each test sets
// exactly the fields it is about.
#include <map>
#include <string>
#include <vector>

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/HubFixture.h"
#include "enemies/core/Enemy.h"
#include "enemies/feedback/FloatingHPController.h"
#include "platform/Entity.h"
#include "platform/ObjectPool.h"
#include "platform/Resources.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/ProgressBar.h"
#include "player/Player.h"
#include "core/RunContext.h"

class EnemyFixture : public HubFixture {
protected:
    // The paths are lookup keys: SetUp registers a template under each of them, and T and Made
    // find it again by the same string.
    static constexpr const char* kCoin = "Test/EnemyCoin";
    static constexpr const char* kShard = "Test/EnemyShard";
    static constexpr const char* kDeathFx = "Test/EnemyDeathFx";
    static constexpr const char* kPoisonFx = "Test/EnemyPoisonFx";
    static constexpr const char* kFireFx = "Test/EnemyFireFx";
    static constexpr const char* kIceFx = "Test/EnemyIceFx";
    static constexpr const char* kBlastFx = "Test/EnemyBlastFx";
    static constexpr const char* kKid = "Test/EnemyKid";
    static constexpr const char* kEnemyText = "Test/FloatingHPEnemy";
    static constexpr const char* kCharacterText = "Test/FloatingHP";

    // The base fixture has to be set up first, since everything below needs its scene and its hub.
    void SetUp() override {
        HubFixture::SetUp();
        // These effects are empty entities: the tests count them and look at where they are, so
        // they need no behaviour of their own.
        for (const char* path : {kCoin, kShard, kDeathFx, kPoisonFx, kFireFx, kIceFx, kBlastFx})
            engine::Resources::RegisterTemplate(path, [](engine::Entity&) {});
        // A child enemy needs a real Enemy and a puppet, because tests look at its animation speed
        // and at its own first frame.
        engine::Resources::RegisterTemplate(kKid, [](engine::Entity& e) {
            e.SetTag("Enemy");
            e.CreateChild("Puppet")->AddComponent<engine::SkeletonAnimation>();
            e.AddComponent<Enemy>();
        });
        // The two text templates differ only in isEnemy, which decides the event they listen to
        // and whether they fade.
        for (bool enemyKind : {false, true})
            engine::Resources::RegisterTemplate(
                enemyKind ? kEnemyText : kCharacterText, [enemyKind](engine::Entity& e) {
                    auto* text = e.CreateChild("Text")->AddComponent<engine::TextMesh>();
                    auto* c = e.AddComponent<FloatingHPController>();
                    c->text = text;
                    c->isEnemy = enemyKind;
                });

        hub = SpawnHub();
        hub->gameState = GameState::Playing;
        run = &RunContext::Of(scene());
        run->weaponsData = hub->weaponsData;
        run->effects.floatHPEnemy = T(kEnemyText);
        run->effects.fxEnemyDeath = T(kDeathFx);
        run->effects.poisonEffect = T(kPoisonFx);
        run->effects.fireEffect = T(kFireFx);
        run->effects.iceExplode = T(kIceFx);
        run->effects.blastExplode = T(kBlastFx);

        player = scene().CreateEntity("Character")->AddComponent<Player>();
        // The health has to be set after this frame, or the first frame would fill it again and
        // wipe out the 50.
        StepFrames(1);  // the body's first frame fills its health
        player->isLifeSteal = true;
        player->playerHealth = 100;
        // Half full leaves room above, so a point of stolen life shows as 51 and is not cut off at
        // the maximum.
        player->playerCurrentHealth = 50;

        auto& bus = Observer::EventDispatcher::Instance();
        // Keeps the numbers in the order they were posted, which lets tests check the text without
        // any text object on screen.
        bus.RegisterListener(
            EventID::FloatingHPEnemy,
            Observer::Callback([this](const Observer::EventParam& p) { texts.push_back(p.AsString()); }));
        bus.RegisterListener(EventID::UpdateEnemyAmount, Observer::Callback([this] { ++enemyAmountPosts; }));
        bus.RegisterListener(EventID::VisualBossKill,
                             Observer::Callback([this](const Observer::EventParam& p) {
                                 bossKills.push_back(p.AsVector3());
                             }));
    }

    static const engine::EntityTemplate* T(const char* path) { return engine::Resources::FindTemplate(path); }

    // An enemy with the given health and bars, its first frame run.
    Enemy* SpawnEnemy(int health = 60, int barCount = 1, engine::Vector3 at = {3, 0, 0}) {
        engine::Entity* e = scene().CreateEntity("Enemy");
        e->SetTag("Enemy");
        e->transform().SetPosition(at);
        // Each spawn replaces the puppet, so read the flash of an earlier enemy before spawning
        // the next.
        puppet = e->CreateChild("Puppet")->AddComponent<engine::SkeletonAnimation>();
        Enemy* enemy = e->AddComponent<Enemy>();
        // Health, coin and bars are set before the first frame, so the enemy starts with the
        // values of the test.
        enemy->EnemyHealth = health;
        enemy->coinDrop = T(kCoin);
        // With barCount 0 the list stays empty, which is the case of an enemy without bars.
        for (int i = 0; i < barCount; ++i)
            enemy->bars.push_back(
                e->CreateChild("Bar" + std::to_string(i))->AddComponent<engine::ProgressBar>());
        StepFrames(1);
        return enemy;
    }

    // Counts the objects the pool has created for this template so far, whether or not they are
    // still active. Tests that kill more than once compare it with an earlier reading.
    size_t Made(const char* path) { return engine::ObjectPool::Of(scene()).CreatedCount(T(path)); }
    // The default of 0 hides the difference between a flash that has faded and one that was never
    // set.
    float FillAlpha() const { return puppet->GetMaterialFloat(engine::MaterialOverrides::kFillAlpha, 0); }

    GameManager* hub = nullptr;
    RunContext* run = nullptr;
    Player* player = nullptr;
    engine::SkeletonAnimation* puppet = nullptr;  // of the last enemy spawned
    std::vector<std::string> texts;
    std::vector<engine::Vector3> bossKills;
    // One for each removal an enemy reports; tests reset it or compare it with an earlier value.
    int enemyAmountPosts = 0;
};
