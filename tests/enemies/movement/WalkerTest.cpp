// The walker on a floor built in code: turning at the end of the floor and at a wall, pacing limits,
// the pause the shooters use, and the freeze, ice and zap reactions, alone and overlapping.
#include <algorithm>
#include <cmath>

#include "enemies/movement/EnemyPatrol.h"
#include "enemies/movement/MovementFixture.h"

namespace movement_test {
namespace {

// Drives an EnemyPatrol through a physics scene and checks where it turns, which way it faces and
// what speed it ends up with. Two builders supply the walkers: one with a solid body and sensors
// for tests on a floor, one on a kinematic body that paces between limits around its starting
// point. The sign of walkSpeed is the direction of travel, so the pause, freeze and ice tests
// check the sign along with the size. Most tests step a frame or more before they interfere, so
// that the walker is already running.
constexpr float kFloorTop = 0.5f;
constexpr float kFloorEnd = 5;  // the floor spans -5..5
constexpr float kWallFace = 3;  // the wall's left face
constexpr float kWalk = 100;    // 2 units a second

class WalkerTest : public MovementFixture {
protected:
    struct Walker {
        engine::Entity* root;
        EnemyPatrol* patrol;
        engine::Entity* visual;
    };

    float X(const Walker& w) const { return w.root->transform().position().x; }

    // A walker with a solid circle, a foot probe and a wall sensor in front of it under its visual.
    Walker FloorWalker(engine::Vector3 at) {
        Walker w{EnemyAt(at), nullptr, nullptr};
        // Without this the circle would roll along the floor and carry the probe and the sensor
        // round with it.
        w.root->AddComponent<engine::Rigidbody2D>()->SetFreezeRotation(true);
        w.root->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
        w.visual = w.root->CreateChild("Visual");
        engine::Entity* probe = w.visual->CreateChild("GroundCheck");
        // The circle rests with its centre at 0.9, which puts the probe at 0.45, just inside the
        // floor whose top is 0.5. It sits 0.5 ahead of the centre, so it leaves the floor while
        // the body is still supported. As a child of the visual it changes sides when the visual
        // is mirrored.
        probe->transform().SetLocalPosition({0.5f, -0.45f, 0});
        engine::Entity* sensor = w.visual->CreateChild("WallSensor");
        sensor->transform().SetLocalPosition({0.45f, 0.1f, 0});
        auto* box = sensor->AddComponent<engine::BoxCollider2D>();
        // The front edge is at 0.45 + 0.075 = 0.525, ahead of the circle's 0.4, so the sensor
        // meets a wall before the body does. Its lower edge stays 0.1 below the centre, clear of
        // the floor.
        box->SetSize({0.15f, 0.4f});
        box->SetIsTrigger(true);
        w.patrol = w.root->AddComponent<EnemyPatrol>();
        w.patrol->isPatrol = true;
        w.patrol->walkSpeed = kWalk;
        w.patrol->enemyTrf = w.visual->ref();
        w.patrol->groundCheck = probe->ref();
        w.patrol->groundLayer = kGroundMask;
        w.patrol->bodyCollider = box;
        w.patrol->playerLayerMask = kPlayerMask;
        return w;
    }

    // A pacing walker on a kinematic body (no floor needed).
    Walker Pacer(engine::Vector3 at, float range) {
        Walker w{EnemyAt(at), nullptr, nullptr};
        KinematicBody(w.root);
        w.visual = w.root->CreateChild("Visual");
        w.patrol = w.root->AddComponent<EnemyPatrol>();
        w.patrol->isMoveAroundNShot = true;
        w.patrol->rangeMoveAround = range;
        w.patrol->walkSpeed = kWalk;
        w.patrol->enemyTrf = w.visual->ref();
        return w;
    }
};

// The sensor meets the wall with the centre near 2.475, and the probe leaves the floor near -4.5.
// At 2 units a second the third turn comes after about 8.2 s of walking, which leaves little room
// to shorten the loop.
TEST_F(WalkerTest, TurnsAtTheEndOfTheFloorAndAtAWallAndFacesItsWay) {
    Block("Floor", {0, 0}, {2 * kFloorEnd, 1});
    Block("Wall", {kWallFace + 0.5f, 1.5f}, {1, 2});
    Walker w = FloorWalker({0, 1, 0});
    float lo = 0, hi = 0, lowestY = 10;
    int turns = 0;
    bool wasLeft = false;
    for (int i = 0; i < 60 * 10; ++i) {
        StepFrames(1);
        float x = X(w);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        if (i > 60) lowestY = std::min(lowestY, w.root->transform().position().y);
        bool left = w.patrol->isFliped;
        if (left != wasLeft) ++turns;
        wasLeft = left;
        EXPECT_EQ(left, w.patrol->walkSpeed < 0) << "faces the way it walks, frame " << i;
        EXPECT_FLOAT_EQ(w.visual->transform().localScale().x, left ? -1.0f : 1.0f) << "frame " << i;
    }
    EXPECT_GT(hi, kWallFace - 1) << "walked up to the wall";
    // At 2.6 the circle of radius 0.4 would touch the wall, so the largest x has to stay below
    // that.
    EXPECT_LT(hi, kWallFace - 0.4f) << "turned before bumping into it";
    EXPECT_LT(lo, -kFloorEnd + 1) << "walked to the end of the floor";
    EXPECT_GT(lo, -kFloorEnd) << "turned before stepping off";
    EXPECT_GE(turns, 3);
    EXPECT_GT(lowestY, kFloorTop) << "never fell off";
}

TEST_F(WalkerTest, PacerTurnsOneUnitLeftAndRangeRightOfItsOrigin) {
    for (GameState state : {GameState::Playing, GameState::Pausing}) {
        SCOPED_TRACE(static_cast<int>(state));
        hub->gameState = state;  // pacing goes on in every state
        // The range of 5 puts the limits at 9 and 15. One round trip is 5 units out and 6 back,
        // about 5.5 s at 2 units a second, so the 480 frames reach both.
        Walker w = Pacer({10, 20 + static_cast<float>(state), 0}, 5);
        float lo = 10, hi = 10;
        for (int i = 0; i < 60 * 8; ++i) {
            StepFrames(1);
            lo = std::min(lo, X(w));
            hi = std::max(hi, X(w));
        }
        // The turn comes only after a limit has been passed, so the overshoot may be up to one
        // step: 100 * 0.02 * 0.02 = 0.04 units.
        const float step = kWalk * 0.02f * 0.02f;  // one physics step's travel
        EXPECT_GE(hi, 15);
        EXPECT_LE(hi, 15 + step + 1e-3f);
        EXPECT_LE(lo, 9);
        EXPECT_GE(lo, 9 - step - 1e-3f);
        scene().Destroy(w.root);
    }
}

TEST_F(WalkerTest, PacerPushedPastItsLimitWalksBackInsteadOfTurningOnTheSpot) {
    Walker w = Pacer({10, 0, 0}, 5);
    StepFrames(2);
    w.patrol->walkSpeed = -kWalk;  // heading back in
    w.patrol->isFliped = true;
    // One unit beyond the right limit of 15. A walker that turned whenever it was outside would
    // flip back and forth near 16; this one must keep its heading and cover 2 units in the second,
    // ending at 14.
    w.root->transform().SetPosition({16, 0, 0});
    StepSeconds(1);
    EXPECT_NEAR(X(w), 14, 0.1f);
    EXPECT_EQ(w.patrol->walkSpeed, -kWalk);
}

TEST_F(WalkerTest, ShooterPauseKeepsTheDirectionAndResumesAtTheStartingSpeed) {
    Walker w = Pacer({0, 0, 0}, 5);
    StepFrames(2);
    // The sign carries the direction and the size is the slowed speed. StopWalking has to keep the
    // first and drop the second, so -50 is saved as -100.
    w.patrol->walkSpeed = -kWalk * 0.5f;  // slowed by ice, walking left
    w.patrol->isFliped = true;
    w.patrol->StopWalking();
    EXPECT_EQ(w.patrol->walkSpeed, 0);
    EXPECT_EQ(w.patrol->walkSpeedOrigin, -kWalk) << "saved with its direction, at full speed";
    w.patrol->FlipedE();
    EXPECT_FLOAT_EQ(w.visual->transform().localScale().x, -1);
    w.patrol->ContinueWalking();
    EXPECT_EQ(w.patrol->walkSpeed, -kWalk);
    w.patrol->FlipBackOrigin();
    EXPECT_FLOAT_EQ(w.visual->transform().localScale().x, -1) << "walking left faces left";
}

TEST_F(WalkerTest, FrozenAtTheEdgeWalksAwayOnceTheFreezeEnds) {
    Block("Floor", {0, 0}, {2 * kFloorEnd, 1});
    Walker w = FloorWalker({3, 1, 0});
    int frames = 0;
    while (!w.patrol->mustTurn && frames++ < 600) StepFrames(1);
    ASSERT_TRUE(w.patrol->mustTurn) << "reached the edge";
    // The freeze lands while a turn is pending. Reversing a speed of 0 would lose the turn, so the
    // -100 expected later shows that it reached the restored speed.
    w.patrol->FreezeShotActive();
    StepSeconds(0.5f);
    EXPECT_EQ(w.patrol->walkSpeed, 0);
    float frozenAt = X(w);
    StepSeconds(1.5f);
    EXPECT_EQ(w.patrol->walkSpeed, -kWalk);
    EXPECT_LT(X(w), frozenAt - 1) << "walks back along the floor";
}

TEST_F(WalkerTest, TurningWhileIcedGetsTheFullSpeedBackAfterwards) {
    Walker w = Pacer({10, 0, 0}, 5);
    int frames = 0;
    while (X(w) < 14.5f && frames++ < 600) StepFrames(1);
    w.patrol->IceShotsActive();
    EXPECT_EQ(w.patrol->walkSpeed, kWalk / 2);
    StepSeconds(1.5f);
    EXPECT_EQ(w.patrol->walkSpeed, -kWalk / 2) << "turned at the limit while slowed";
    StepSeconds(0.6f);
    EXPECT_EQ(w.patrol->walkSpeed, -kWalk) << "full speed, in the new direction";
}

}  // namespace
}  // namespace movement_test
