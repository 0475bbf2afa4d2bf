// Feet and suspension against a floor built in code.
#include <cmath>

#include "rig/IkLeg.h"
#include "rig/LegRaycasters.h"
#include "rig/RigFixture.h"

using engine::Vector2;

namespace {

class RigLegsTest : public RigFixture {
protected:
    // Two legs a leg length (1) tall standing on a floor whose top is y = 0, body at y = 1.
    void BuildLegs() {
        Block({0, -0.5f}, {40, 1});
        MoveBody(0, 1);
        for (int i = 0; i < 2; ++i) {
            float x = i == 0 ? -0.1f : 0.1f;
            engine::Entity* hip = Child(body, "Leg", {x, 0, 0});
            IkLeg* leg = hip->AddComponent<IkLeg>();
            leg->player = player;
            leg->mask = kGroundMask;
            leg->legRoot = Child(body, "Hip", {x, 0, 0});
            leg->footTarget = Child(body, "Foot", {x, -1, 0});
            leg->stepSpeed = 5;
            leg->forwardCurve = {{0, 0}, {1, 1}};
            leg->upCurve = {{0, 0}, {0.5f, 0.2f}, {1, 0}};
            legs[i] = leg;
        }
        legs[0]->otherLeg = legs[1];
        legs[1]->otherLeg = legs[0];
        player->isGrounded = true;
        StepSeconds(0.5f);
    }
    // Steps and records whether both feet were ever off the ground together.
    bool StepWatchingFeet(float seconds) {
        bool bothUp = false;
        for (float t = 0; t < seconds; t += frameDt) {
            StepFrames(1);
            bothUp = bothUp || (!legs[0]->footDown && !legs[1]->footDown);
        }
        return bothUp;
    }
    Vector2 Foot(int i) const {
        engine::Vector3 p = legs[i]->footTarget->transform().position();
        return {p.x, p.y};
    }
    IkLeg* legs[2] = {nullptr, nullptr};
};

TEST_F(RigLegsTest, FeetHoldFootholdsUntilTheBodyOutrunsThemThenStepInTurn) {
    BuildLegs();
    ASSERT_NEAR(Foot(0).x, -0.1f, 1e-3f);
    ASSERT_NEAR(Foot(0).y, 0, 1e-3f) << "foot stands on the floor top";

    // A drift under half a leg keeps both feet where they were, however long it lasts.
    MoveBody(0.3f, 1);
    EXPECT_FALSE(StepWatchingFeet(2));
    EXPECT_NEAR(Foot(0).x, -0.1f, 1e-3f);
    EXPECT_NEAR(Foot(1).x, 0.1f, 1e-3f);
    EXPECT_TRUE(legs[0]->footDown && legs[1]->footDown);

    // Beyond it the feet catch up, one at a time.
    MoveBody(1.5f, 1);
    EXPECT_FALSE(StepWatchingFeet(3)) << "a foot lifts only while its partner is planted";
    EXPECT_NEAR(Foot(0).x, 1.4f, 1e-3f);
    EXPECT_NEAR(Foot(1).x, 1.6f, 1e-3f);
    EXPECT_NEAR(Foot(0).y, 0, 1e-3f);
}

TEST_F(RigLegsTest, WalkingFeetLiftOnTheCurveAndAirborneFeetTrailAndForgetGround) {
    BuildLegs();
    velocity->velocity = {3, 0};  // walking: feet step even without losing the foothold
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        StepFrames(1);
        highest = std::max(highest, Foot(0).y);
    }
    EXPECT_GT(highest, 0.1f) << "a stepping foot lifts by upCurve";

    player->isGrounded = false;
    MoveBody(5, 4);
    StepSeconds(1);
    // Trailing: near the rest point (0.7 of the standing offset) pushed by the velocity.
    EXPECT_NEAR(Foot(0).x, 5 - 0.1f * 0.7f + 3 * 0.08f, 0.02f);
    EXPECT_NEAR(Foot(0).y, 4 - 0.7f, 0.02f);
    EXPECT_FALSE(legs[0]->raycastTransform);
}

class RigSuspensionTest : public RigFixture {};

TEST_F(RigSuspensionTest, PushesOnlyOnWalkableGroundAndNotJustAfterAJump) {
    struct Case {
        float sinceJump;
        float slope;  // degrees
        bool pushes;
    };
    const Case cases[] = {
        {0.5f, 0, true},
        {0.1f, 0, false},   // the jump must not be damped
        {0.5f, 30, true},
        {0.5f, 80, false},  // too steep to stand on
    };
    auto* rig = body->AddComponent<LegRaycasters>();
    rig->player = player;
    rig->mask = kGroundMask;
    rig->force = 10;
    rig->drag = 1;
    rig->animationCurve = {{0, 1}, {1, 1}};
    rig->legCastPositions = {Child(body, "Cast", {0, 0, 0})};
    MoveBody(0, 0.3f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slope);
        SCOPED_TRACE(c.sinceJump);
        // A 4 x 4 box turned by the slope whose top face passes through the origin.
        float a = c.slope * engine::Mathf::Deg2Rad;
        Vector2 up{-std::sin(a), std::cos(a)};
        engine::Entity* ground = Block(up * -2, {4, 4}, c.slope);
        velocity->velocity = {0, 0};
        player->sinceJump = c.sinceJump;
        player->isGrounded = false;
        StepSeconds(0.02f);  // one or two physics steps
        EXPECT_EQ(player->isGrounded, c.pushes);
        if (c.pushes)
            EXPECT_GT(velocity->velocity.y, 0.1f);
        else
            EXPECT_EQ(velocity->velocity.y, 0);
        scene().Destroy(ground);
        StepFrames(1);
    }
}

}  // namespace
