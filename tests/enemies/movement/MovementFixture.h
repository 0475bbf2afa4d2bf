#pragma once
// Enemy movement on a small arena built in code: the hub with the game being played, an inert run
// controller, blocks of level geometry and enemies assembled from the parts a template would give them.
#include <vector>

#include "core/GameInterfaces.h"
#include "enemies/core/Enemy.h"
#include "platform/Entity.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerFixture.h"
#include "core/MapLayers.h"

namespace movement_test {

constexpr int kEnemyLayer = 12;
constexpr int kGroundMask = 1 << MapLayers::kGround;
constexpr int kPlayerMask = 1 << MapLayers::kPlayer;

// Takes the place of the character where only the touch matters.
class TouchRecorder : public engine::Component, public ICloseDmgHealth {
public:
    std::vector<float> hits;
    void CloseDamage(float d) override { hits.push_back(d); }
};

class MovementFixture : public PlayerFixture {
protected:
    engine::Entity* Block(const char* name, engine::Vector2 at, engine::Vector2 size) {
        engine::Entity* e = scene().CreateEntity(name);
        e->SetLayer(MapLayers::kGround);
        e->SetTag("Ground");
        e->transform().SetPosition({at.x, at.y, 0});
        e->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return e;
    }

    // An enemy entity with its Enemy component; its movement is added by the test.
    engine::Entity* EnemyAt(engine::Vector3 at, int damage = 30) {
        engine::Entity* e = scene().CreateEntity("Enemy");
        e->SetTag("Enemy");
        e->SetLayer(kEnemyLayer);
        e->transform().SetPosition(at);
        auto* enemy = e->AddComponent<Enemy>();
        enemy->EnemyDamage = damage;
        enemy->EnemyHealth = 1000000;  // the character fires at whatever it sees
        return e;
    }

    // A body the script moves by velocity only: no gravity, no pushes from other bodies.
    static engine::Rigidbody2D* KinematicBody(engine::Entity* e) {
        auto* rb = e->AddComponent<engine::Rigidbody2D>();
        rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
        return rb;
    }

    // The character, standing still in the air, with plenty of health and no armour.
    Player* Character(engine::Vector3 at) {
        SpawnCharacter(at, false);
        OneArmour(0, 0);
        player->playerHealth = 1000;
        player->playerCurrentHealth = 1000;
        return player;
    }
    float Lost() const { return 1000 - player->playerCurrentHealth; }
};

}  // namespace movement_test
