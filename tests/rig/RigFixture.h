#pragma once
// A bare body for the rig: a Player (its own bookkeeping off, so tests set grounded and jump times) and
// a velocity that is never integrated, so the test places the body by hand and reads the forces.
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "player/Player.h"
#include "player/PlayerVelocity.h"
#include "core/MapLayers.h"
#include "support/TestApp.h"

class RigFixture : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        body = scene().CreateEntity("Body");
        body->SetLayer(MapLayers::kPlayer);
        player = body->AddComponent<Player>();
        velocity = body->AddComponent<PlayerVelocity>();
        velocity->simulated = false;
        player->body = velocity;
        player->SetEnabled(false);
    }
    void TearDown() override {
        if (Player::Instance == player) Player::Instance = nullptr;
        AppFixture::TearDown();
    }

    // A solid box on the ground layer, turned by angle degrees.
    engine::Entity* Block(engine::Vector2 at, engine::Vector2 size, float angle = 0) {
        engine::Entity* e = scene().CreateEntity("Block");
        e->SetLayer(MapLayers::kGround);
        e->transform().SetPosition({at.x, at.y, 0});
        e->transform().SetLocalEulerAngles({0, 0, angle});
        e->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return e;
    }
    engine::Entity* Child(engine::Entity* parent, const char* name, engine::Vector3 local) {
        engine::Entity* e = parent->CreateChild(name);
        e->transform().SetLocalPosition(local);
        return e;
    }
    void MoveBody(float x, float y) { body->transform().SetPosition({x, y, 0}); }

    static constexpr int kGroundMask = 1 << MapLayers::kGround;
    engine::Entity* body = nullptr;
    Player* player = nullptr;
    PlayerVelocity* velocity = nullptr;
};
