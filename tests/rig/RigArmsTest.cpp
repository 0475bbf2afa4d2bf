// Arm targets and limb curves.
#include "core/BezierCurve.h"
#include "platform/render/LineRenderer.h"
#include "rig/BodyPartRenderer.h"
#include "rig/IKArmMove.h"
#include "rig/RigFixture.h"

using engine::Vector3;

namespace {

// Checks that an arm's hand sticks to a hold point and returns when let go, and that a limb is
// drawn as a curve through three joints. Joints are children of the fixture's body, wired to the
// components by hand, and frames are stepped so the components can update before positions are
// read.
class RigArmsTest : public RigFixture {};

TEST_F(RigArmsTest, ArmLocksToTheHoldPointAndSpringsBackWhenReleased) {
    engine::Entity* shoulder = Child(body, "Shoulder", {0, 0, 0});
    engine::Entity* hand = Child(shoulder, "Hand", {0.4f, -0.2f, 0});
    engine::Entity* grip = Child(body, "Grip", {1, 0.5f, 0});
    auto* arm = shoulder->AddComponent<IKArmMove>();
    arm->player = player;
    arm->target = &hand->transform();
    StepFrames(2);
    // Taken once the arm has settled, as the reference for both the return and the raise.
    const Vector3 rest = hand->transform().position();

    arm->SetTarget(&grip->transform());
    StepFrames(3);
    EXPECT_TRUE(arm->isActive);
    EXPECT_EQ(hand->transform().position(), grip->transform().position());
    // The grip moves while held; the exact match below means the hand is locked to it, not
    // trailing on the spring.
    grip->transform().SetLocalPosition({0.7f, 0.9f, 0});
    StepFrames(3);
    EXPECT_EQ(hand->transform().position(), grip->transform().position()) << "follows a moving hold point";
    EXPECT_EQ(arm->velolcity, Vector3::zero());

    arm->RaiseHands();
    EXPECT_GT(arm->sinceRaise, 0.3f) << "raising is ignored while holding the weapon";

    // Null releases the hold; the hand then needs time to spring back, hence the wait and the 0.02
    // tolerance.
    arm->SetTarget(nullptr);
    StepSeconds(1.5f);
    EXPECT_FALSE(arm->isActive);
    EXPECT_NEAR((hand->transform().position() - rest).magnitude(), 0, 0.02f);

    arm->RaiseHands();
    StepSeconds(0.2f);
    EXPECT_GT(hand->transform().position().y, rest.y + 0.3f) << "raised while free";
}

TEST_F(RigArmsTest, LimbCurveRunsFromStartJointToEndJoint) {
    engine::Entity* a = Child(body, "Hip", {0, 0, 0});
    engine::Entity* b = Child(body, "Knee", {0.4f, -0.5f, 0});
    engine::Entity* c = Child(body, "Foot", {0.1f, -1, 0});
    // Two counts show that the spacing follows the number of points and is not fixed.
    for (int count : {10, 3}) {
        SCOPED_TRACE(count);
        engine::Entity* e = scene().CreateEntity("Limb");
        auto* limb = e->AddComponent<BodyPartRenderer>();
        limb->segmentCount = count;
        limb->start = &a->transform();
        limb->mid = &b->transform();
        limb->end = &c->transform();
        limb->Awake();  // the count was set after creation
        // Moves the joints away from the origin, so points left in local space would not match.
        MoveBody(2, 3);
        StepFrames(1);
        engine::LineRenderer* line = limb->line;
        ASSERT_EQ(line->positionCount(), count);
        EXPECT_EQ(line->GetPosition(0), a->transform().position());
        EXPECT_EQ(line->GetPosition(count - 1), c->transform().position());
        // Both ends are points, so count points leave count - 1 intervals: the second point lies
        // at 1/9 for 10 and at 0.5 for 3. In the latter case, relative to the hip, it is 0.5 x
        // knee + 0.25 x foot = (0.225, -0.5).
        Vector3 mid = BezierCurve::QuadraticBezier(a->transform().position(), b->transform().position(),
                                                   c->transform().position(), 1.0f / (count - 1));
        EXPECT_NEAR((line->GetPosition(1) - mid).magnitude(), 0, 1e-5f);
        limb->SetColor(engine::Color::RGBA8(200, 40, 40));
        // Both ends take the same colour, so the limb has no gradient along its length.
        EXPECT_EQ(line->startColor, limb->partColor);
        EXPECT_EQ(line->endColor, limb->partColor);
    }
}

}  // namespace
