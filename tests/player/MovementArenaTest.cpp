// The character on a small arena built in code: a floor and a wall on the level layer. Checks what a
// player feels: it lands and stays on the floor, a jump rises about three body heights, and pushing
// into a wall in the air either grabs it (with the perk) or does not.
#include <algorithm>

#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Gravity.h"
#include "player/PlayerFixture.h"
#include "core/MapLayers.h"

namespace {

constexpr float kFloorTop = 0.5f;
constexpr float kWallX = 3.0f;  // the wall's left face

class MovementArenaTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        Block("Floor", {0, 0}, {30, 1});
        Block("Wall", {kWallX + 0.5f, 5}, {1, 10});
    }
    void TearDown() override {
        engine::Input::SetVirtualAxis("Horizontal", 0);
        PlayerFixture::TearDown();
    }
    void Block(const char* name, engine::Vector2 at, engine::Vector2 size) {
        engine::Entity* e = scene().CreateEntity(name);
        e->SetLayer(MapLayers::kGround);
        e->SetTag("Platform");
        e->transform().SetPosition({at.x, at.y, 0});
        e->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    }
    float Y() const { return player->transform()->position().y; }
    float X() const { return player->transform()->position().x; }
    float BodyHeight() const { return PlayerTemplate::Tuning().bodyRadius * 2; }

    // Drops the character onto the floor and lets it settle.
    void Land(float x = 0) {
        SpawnCharacter({x, 1.5f, 0}, true);
        StepSeconds(1.5f);
    }
};

TEST_F(MovementArenaTest, CharacterLandsOnTheFloorAndIsGrounded) {
    Land();
    EXPECT_TRUE(player->movement->isGrounded) << "feet circle";
    EXPECT_TRUE(player->isGrounded) << "contact report";
    EXPECT_GT(Y(), kFloorTop + PlayerTemplate::Tuning().bodyRadius) << "stands on its legs, torso clear";
    EXPECT_LT(Y(), kFloorTop + 0.8f);
    float settled = Y();
    StepSeconds(1.0f);
    EXPECT_NEAR(Y(), settled, 0.05f) << "rests, does not sink or bounce";
}

TEST_F(MovementArenaTest, JumpRisesAboutThreeBodyHeightsAndComesBack) {
    Land();
    float rest = Y();
    player->movement->Jump(false, 1);
    float top = rest;
    for (int i = 0; i < 120; ++i) {
        StepFrames(1);
        top = std::max(top, Y());
    }
    float heights = (top - rest) / BodyHeight();
    EXPECT_GT(heights, 2.5f);
    EXPECT_LT(heights, 3.5f);
    EXPECT_NEAR(Y(), rest, 0.05f);
    EXPECT_TRUE(player->isGrounded);
}

// A one-way platform 1.5 over the floor (the step the maps use) is jumped onto from right under it,
// and then holds the character up; a solid one in the same place stops the head.
TEST_F(MovementArenaTest, JumpGoesUpThroughAOneWayPlatformAndLandsOnIt) {
    for (bool oneWay : {true, false}) {
        SCOPED_TRACE(oneWay ? "one-way" : "solid");
        engine::Entity* e = scene().CreateEntity("Ledge");
        e->SetLayer(MapLayers::kGround);
        e->transform().SetPosition({-6, kFloorTop + 1.25f, 0});  // top 1.5 over the floor
        auto* box = e->AddComponent<engine::BoxCollider2D>();
        box->SetSize({4, 0.5f});
        if (oneWay) {
            e->AddComponent<engine::PlatformEffector2D>();
            box->SetUsedByEffector(true);
        }
        Land(-6);
        float rest = Y();
        EXPECT_LT(rest, kFloorTop + 1) << "starts on the floor under the ledge";
        player->movement->Jump(false, 1);
        StepSeconds(1.5f);
        if (oneWay)
            EXPECT_NEAR(Y() - rest, 1.5f, 0.15f) << "stands on the ledge";
        else
            EXPECT_NEAR(Y(), rest, 0.05f) << "bumped its head and came back down";
        engine::Destroy(e);
        engine::Destroy(player->entity());
        StepFrames(2);
    }
}

TEST_F(MovementArenaTest, JumpButtonInTheAirWaitsForTheJumpRate) {
    Land();
    player->TripleJumpBuff();
    StepFrames(3);  // the next ground contact refills to three
    ASSERT_EQ(player->currentJumps, 3);
    auto tap = [&] {
        engine::Input::SetVirtualButton("Jump", true);
        StepFrames(2);
        engine::Input::SetVirtualButton("Jump", false);
        StepFrames(1);
    };
    tap();
    EXPECT_EQ(player->currentJumps, 2) << "ground jump";
    StepFrames(4);  // some 0.12 s after the jump: past the 0.1 s refusal, short of the 0.2 s rate
    log().Clear();
    tap();
    EXPECT_EQ(player->currentJumps, 2);
    EXPECT_TRUE(log().Contains("jump rate "));
    StepFrames(6);
    tap();
    EXPECT_EQ(player->currentJumps, 1) << "second jump in the air";
    EXPECT_GT(player->body->velocity.y, 5);
}

TEST_F(MovementArenaTest, RunningPicksUpSpeedAndStopsAtTheWall) {
    Land();
    engine::Input::SetVirtualAxis("Horizontal", 1);
    StepSeconds(0.5f);
    EXPECT_GT(player->body->velocity.x, 2.0f);
    StepSeconds(2.0f);
    EXPECT_LT(X(), kWallX) << "kept out of the wall";
    EXPECT_GT(X(), kWallX - 0.5f);
}

TEST_F(MovementArenaTest, PushingIntoAWallInTheAirNeedsThePerkToGrabIt) {
    for (bool perk : {false, true}) {
        SCOPED_TRACE(perk ? "with wall grab" : "without");
        Land(kWallX - 0.5f);
        player->canGrabWall = perk;
        log().Clear();
        engine::Input::SetVirtualAxis("Horizontal", 1);
        player->movement->Jump(false, 1);
        float sinceGrab = 1e9f;
        for (int i = 0; i < 40; ++i) {
            StepFrames(1);
            sinceGrab = std::min(sinceGrab, player->sinceWallGrab);
        }
        if (!perk) {
            EXPECT_TRUE(log().Contains("Cant grab wall"));
            EXPECT_GT(sinceGrab, 1e8f);
        } else {
            EXPECT_FALSE(log().Contains("Cant grab wall"));
            EXPECT_LT(player->sinceWallGrab, 0.1f);
            EXPECT_LT(player->wallNormal.x, -0.9f);
            player->sinceJump = 1;
            player->movement->Jump(false, 1);
            EXPECT_LT(player->body->velocity.x, 0) << "the wall jump leans away from the wall";
            EXPECT_GT(player->body->velocity.y, 0);
        }
        engine::Input::SetVirtualAxis("Horizontal", 0);
        scene().Destroy(player->entity());
        StepFrames(1);
    }
}

TEST_F(MovementArenaTest, GateCaptureCarriesTheCharacterInAndHoldsItThere) {
    Land();
    run->winGatePos = {1.5f, 2.0f, 0};
    Observer::EventDispatcher::Instance().PostEvent(EventID::DisableGravity);
    Gravity* gravity = player->entity()->GetComponent<Gravity>();
    EXPECT_TRUE(gravity->isSuckToGate);
    EXPECT_EQ(gravity->gravityForce, 0);
    EXPECT_FALSE(player->movement->isMoveable);
    EXPECT_TRUE(player->rb->isKinematic());
    StepSeconds(0.7f);
    EXPECT_NEAR(X(), 1.5f, 0.01f);
    EXPECT_NEAR(Y(), 2.0f, 0.01f);
    StepSeconds(1.0f);
    EXPECT_NEAR(Y(), 2.0f, 0.01f) << "held in the gate, no fall";
}

}  // namespace
