#pragma once
// A headless run with the hub, the character's shot templates, the scene's run context, a stand-in for
// the body (a plain object, so none of its scene set-up runs), and helpers that build a small physics arena:
// walls, platforms and targets that take damage and switch themselves off at zero health.
#include <vector>

#include "core/GameInterfaces.h"
#include "core/GameManager.h"
#include "core/HubFixture.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "player/Player.h"
#include "player/bullets/PlayerBulletTemplates.h"
#include "core/RunContext.h"
#include "player/DamageModel.h"
#include "core/MapLayers.h"

// What a shot hands over, written down.
class ShotTarget : public engine::Component, public IHealth, public IMoving, public IFlamethrower {
public:
    float health = 1000;
    std::vector<float> damages;
    std::vector<float> freezes;
    std::vector<float> flames;
    void TakeDamage(float d) override {
        damages.push_back(d);
        health -= d;
        if (health <= 0) entity()->SetActive(false);
    }
    void FreezeFor(float t) override { freezes.push_back(t); }
    void TakeFlameDamage(float d) override { flames.push_back(d); }
};

class AttackFixture : public HubFixture {
protected:
    static constexpr int kEnemyLayer = 11;

    void SetUp() override {
        HubFixture::SetUp();
        RegisterPlayerBulletTemplates();
        hub = SpawnHub();
        record = hub->playerInfo;
        run = &RunContext::Of(scene());
        run->stats.speedPlayerBullet = 10;
        bulletHolder = scene().CreateEntity("BulletHolder");
        run->enemyBulletHolder = bulletHolder->ref();
    }
    void TearDown() override {
        if (Player::Instance == &body) Player::Instance = nullptr;
        HubFixture::TearDown();
    }

    // The body's perk flags are read through Player::Instance.
    void UseBody() { Player::Instance = &body; }

    engine::Entity* Box(const char* name, engine::Vector2 centre, engine::Vector2 size, const char* tag,
                        int layer = MapLayers::kGround) {
        engine::Entity* e = scene().CreateEntity(name);
        e->SetTag(tag);
        e->SetLayer(layer);
        e->transform().SetPosition({centre.x, centre.y, 0});
        e->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return e;
    }
    ShotTarget* Target(const char* name, engine::Vector2 centre, engine::Vector2 size = {1, 1}) {
        engine::Entity* e = Box(name, centre, size, "Enemy", kEnemyLayer);
        return e->AddComponent<ShotTarget>();
    }
    engine::Entity* Marker(const char* name, engine::Vector2 at) {
        engine::Entity* e = scene().CreateEntity(name);
        e->transform().SetPosition({at.x, at.y, 0});
        return e;
    }

    GameManager* hub = nullptr;
    PlayerInfo* record = nullptr;
    RunContext* run = nullptr;
    Player body;
    engine::Entity* bulletHolder = nullptr;
};
