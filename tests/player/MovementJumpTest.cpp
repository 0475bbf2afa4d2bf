// Jump refusal windows, wall jumps, wall and ground contact rules, and the time-stop scaling of the run
// acceleration, on the character built from its template (integration off, so only these rules move it).
#include <limits>

#include "platform/Time.h"
#include "platform/physics/PhysicsTypes.h"
#include "player/CollisionChecker.h"
#include "player/JumpBtnController.h"
#include "player/PlayerFixture.h"

namespace {

// Puts the player into a chosen state by writing timers, counters, contact flags and velocity,
// calls one movement rule, then reads back what that rule left. SpawnCharacter has to come first,
// since it builds the player and movement objects the state is written to. The jump, wall and
// ground checks call their rule directly, while the time-stop and jetpack checks let frames run.
// The clock scale is shared by the whole engine, so it is put back to 1 after use.
constexpr float kNever = std::numeric_limits<float>::infinity();

struct JumpCase {
    const char* name;
    float sinceJump;
    // Jumps still available, not jumps made: a plain jump is expected to lower it by one.
    int currentJumps;
    // Seconds since the last wall contact; kNever makes it infinite, so it falls outside a window
    // of any length.
    float sinceWallGrab;
    bool grounded;
    enum { Refused, Plain, Wall } expect;
};

class MovementJumpTest : public PlayerFixture {};

TEST_F(MovementJumpTest, JumpIsRefusedOrTakenByItsWindows) {
    // The rows bracket the wall window. With no jump left, contact 0.04 s ago still gives a wall
    // jump and 0.07 s ago does not; with a jump left, 0.07 s is still accepted. Standing on the
    // ground turns that same contact into a plain jump.
    const JumpCase cases[] = {
        {"within 0.1 s of the last jump", 0.05f, 1, kNever, true, JumpCase::Refused},
        {"no jumps left and no wall", 0.5f, 0, kNever, false, JumpCase::Refused},
        {"no jumps left, wall 0.07 s ago", 0.5f, 0, 0.07f, false, JumpCase::Refused},
        {"no jumps left, wall just now", 0.5f, 0, 0.04f, false, JumpCase::Wall},
        {"jump left, wall 0.07 s ago", 0.5f, 1, 0.07f, false, JumpCase::Wall},
        {"wall contact but on the ground", 0.5f, 1, 0.07f, true, JumpCase::Plain},
        {"plain ground jump", 0.5f, 1, kNever, true, JumpCase::Plain},
    };
    SpawnCharacter();
    PlayerMovement* m = player->movement;
    const float up = 0.01f * m->upForce;
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With a capacity of 2, a wall jump must end on 1 even from a count of 0, which tells a
        // refill followed by a spend from a simple decrement.
        player->jumps = 2;
        player->sinceJump = c.sinceJump;
        player->currentJumps = c.currentJumps;
        player->sinceWallGrab = c.sinceWallGrab;
        player->isGrounded = c.grounded;
        // The normal points away from the wall, so a wall jump pushes towards +x. It is set for
        // plain jumps too, whose x speed must stay 0.
        player->wallNormal = {1, 0};
        player->body->velocity = {0, -3};  // falling
        // False leaves the refusal windows in force; the forced case below passes true.
        m->Jump(false, 1);
        engine::Vector2 v = player->body->velocity;
        switch (c.expect) {
            case JumpCase::Refused:
                EXPECT_FLOAT_EQ(v.y, -3);
                EXPECT_EQ(player->currentJumps, c.currentJumps);
                break;
            case JumpCase::Plain:
                EXPECT_FLOAT_EQ(v.y, up) << "the fall is cancelled before the jump";
                EXPECT_FLOAT_EQ(v.x, 0);
                EXPECT_EQ(player->currentJumps, c.currentJumps - 1);
                EXPECT_EQ(player->sinceJump, 0);
                break;
            case JumpCase::Wall:
                EXPECT_FLOAT_EQ(v.y, 0.8f * up);
                EXPECT_FLOAT_EQ(v.x, 0.4f * up) << "leans away from the wall";
                EXPECT_EQ(player->currentJumps, player->jumps - 1) << "full refill, then one spent";
                break;
        }
    }
}

TEST_F(MovementJumpTest, ForcedJumpIgnoresTheWindowsAndPlainJumpBoostsRunningSpeed) {
    SpawnCharacter();
    PlayerMovement* m = player->movement;
    // Just jumped, no jumps left and no wall contact: unforced, this state would be refused.
    player->sinceJump = 0;
    player->currentJumps = 0;
    player->sinceWallGrab = kNever;
    player->body->velocity = {4, 0};
    m->Jump(true, 1);
    EXPECT_FLOAT_EQ(player->body->velocity.y, 0.01f * m->upForce);
    // The boost is proportional to the running speed: a sideForce of 10 would turn 4 into 4 + 10 x
    // 0.01 x 4 = 4.4. From a standstill it adds nothing, which is why the plain rows above expect
    // x to be 0.
    EXPECT_FLOAT_EQ(player->body->velocity.x, 4 + m->sideForce * 0.01f * 4);
}

TEST_F(MovementJumpTest, WallTouchRightAfterAJumpIsRememberedButGivesNothing) {
    SpawnCharacter();
    player->isGrounded = false;
    player->jumps = 1;
    player->currentJumps = 0;
    // Too soon after the jump: the normal is stored, but the touch neither refills the jumps nor
    // starts a grab.
    player->sinceJump = 0.1f;
    player->TouchWall({-1, 0}, {2, 0});
    EXPECT_EQ(player->wallNormal, (engine::Vector2{-1, 0}));
    EXPECT_EQ(player->currentJumps, 0);
    EXPECT_FALSE(player->isWallGrab);

    // 0.2 s already counts as late enough, so the same touch now refills to the capacity of 1 and
    // restarts the grab timer.
    player->sinceJump = 0.2f;
    player->TouchWall({-1, 0}, {2, 0});
    EXPECT_EQ(player->currentJumps, 1);
    EXPECT_TRUE(player->isWallGrab);
    EXPECT_EQ(player->sinceWallGrab, 0);

    player->isGrounded = true;
    // Cleared so that a normal written while grounded would show.
    player->wallNormal = {0, 0};
    player->TouchWall({1, 0}, {-2, 0});
    EXPECT_EQ(player->wallNormal, (engine::Vector2{0, 0})) << "ignored on the ground";
}

TEST_F(MovementJumpTest, GroundContactNeedsANormalWithinSeventyDegreesOfUp) {
    SpawnCharacter();
    CollisionChecker* checker = player->entity()->GetComponent<CollisionChecker>();
    // 69 and 71 degrees sit either side of the limit, and 180 is a ceiling.
    struct {
        float degrees;
        bool ground;
    } cases[] = {{0, true}, {69, true}, {71, false}, {180, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.degrees);
        player->isGrounded = false;
        // Well past the refill delay, so the jump count here depends on the slope alone.
        player->sinceJump = 1;
        player->currentJumps = 0;
        float rad = c.degrees * engine::Mathf::Deg2Rad;
        engine::Collision2D hit;
        hit.contactCount = 1;
        hit.contacts[0].point = {0.5f, -0.3f};
        // Sine goes into x because the angle is measured from straight up: 0 degrees gives (0, 1).
        hit.contacts[0].normal = {std::sin(rad), std::cos(rad)};
        checker->OnCollisionStay(hit);
        EXPECT_EQ(player->isGrounded, c.ground);
        EXPECT_EQ(player->currentJumps, c.ground ? player->jumps : 0);
    }
    // Grounding and refilling are separate: contact this soon after a jump grounds the player but
    // must not hand back the jump just spent.
    player->sinceJump = 0.15f;
    player->currentJumps = 0;
    engine::Collision2D floor;
    floor.contactCount = 1;
    floor.contacts[0].normal = {0, 1};
    checker->OnCollisionEnter(floor);
    EXPECT_TRUE(player->isGrounded);
    EXPECT_EQ(player->currentJumps, 0) << "no refill within 0.2 s of a jump";
}

TEST_F(MovementJumpTest, TimeStopSlowsTheGameWhenIdleAndRunningKeepsItsPace) {
    SpawnCharacter();
    PlayerMovement* m = player->movement;
    player->isTimeStop = true;
    m->isMoveable = false;  // keep the test's own direction
    m->moveDirection = {0, 0};
    StepFrames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.6f);
    m->moveDirection = {1, 0};
    StepFrames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    engine::Time::timeScale = 0;  // paused
    StepFrames(1);
    EXPECT_EQ(engine::Time::timeScale, 0) << "the perk does not lift a pause";

    player->isGrounded = true;
    player->wasGroundedLastFrame = true;
    struct {
        // The gain is the inverse of the scale, so a run at 0.6 gets 1 / 0.6, about 1.67 times the
        // speed per call, and keeps its real-time pace.
        float scale, gain;
    } cases[] = {{1.0f, 1.0f}, {0.6f, 1.0f / 0.6f}};
    const float base = m->moveSpeed * 0.01f * 0.02f;
    for (auto c : cases) {
        engine::Time::timeScale = c.scale;
        // Back to rest, so each row measures a single call.
        player->body->velocity = {0, 0};
        // Called directly because a whole frame would let the time-stop perk overwrite the scale
        // under test.
        m->Move({1, 0});
        EXPECT_NEAR(player->body->velocity.x, base * c.gain, 1e-5f);
    }
    engine::Time::timeScale = 1;
}

TEST_F(MovementJumpTest, JetpackBurnIsShortWithoutJumpsAndReleaseCutsItAtOnce) {
    SpawnCharacter();
    JumpBtnController* button = scene().CreateEntity("JumpButton")->AddComponent<JumpBtnController>();
    StepFrames(1);
    PlayerMovement* m = player->movement;
    player->isJetpack = true;
    engine::Entity* flame = player->jetpackFx.get();

    // With no jump left the burn lasts 0.3 s. If the hold delay were 0.2 s, the engine would burn
    // from 0.2 to 0.5 s: lit at the 0.4 s check and out at the 0.7 s one.
    player->currentJumps = 0;
    button->Press();
    StepSeconds(0.4f);
    EXPECT_TRUE(m->engineIsOn) << "lit after the hold delay";
    EXPECT_TRUE(flame->activeSelf());
    StepSeconds(0.3f);
    EXPECT_FALSE(m->engineIsOn) << "0.3 s burn when no jump was left";
    EXPECT_FALSE(flame->activeSelf());

    player->currentJumps = 1;
    button->Press();
    StepSeconds(0.6f);
    EXPECT_TRUE(m->engineIsOn) << "the full burn lasts 0.7 s";
    // No frame runs before the next checks, so the release itself must put out the engine and the
    // flame.
    button->Release();
    EXPECT_FALSE(m->engineIsOn);
    EXPECT_FALSE(m->isPress);
    EXPECT_FALSE(flame->activeSelf());
    // Long enough for the rest of the cut burn to run out, so a leftover timer that relit the
    // engine would be caught.
    StepSeconds(1.0f);
    EXPECT_FALSE(m->engineIsOn) << "the stopped burn does not come back";
}

}  // namespace
