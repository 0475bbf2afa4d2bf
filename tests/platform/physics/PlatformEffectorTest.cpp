/*
 * Checks that a platform effector lets bodies through from one side and holds them from the other.
 * Balls are flown at a thin platform and judged by their highest and final heights, a kinematic
 * body is moved through by its transform and judged by its contact log, and the pass rule is also
 * called directly. Heights follow from the platform's faces at y = 0.1 and y = -0.1.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/PlatformEffector2D.h"

namespace physics_test {
namespace {

class OneWayPlatform : public PhysicsFixture {
protected:
    // The collider's used flag decides whether the effector has any say. Without it the box is
    // solid from both sides, even with the component present.
    PlatformEffector2D* Platform(float rotationalOffset, bool used = true) {
        BoxCollider2D* box = Box("Platform", {0, 0}, {4, 0.2f});
        box->SetUsedByEffector(used);
        auto* eff = box->entity()->AddComponent<PlatformEffector2D>();
        eff->rotationalOffset = rotationalOffset;
        return eff;
    }
    // Runs a ball for n steps; returns the highest and the last height.
    std::pair<float, float> Fly(Vector2 from, float vy, int n = 150) {
        // Each call adds another entity named "Ball" and leaves it in the scene, so a caller that
        // flies again must destroy it first.
        Rigidbody2D* ball = Ball("Ball", from, 0.25f);
        ball->SetVelocity({0, vy});
        // The starting height counts, so a ball that only falls from y = 2 still reports a top of
        // 2.
        float top = from.y;
        for (int i = 0; i < n; ++i) {
            Step();
            top = std::max(top, Pos(ball->entity()).y);
        }
        return {top, Pos(ball->entity()).y};
    }
};

TEST_F(OneWayPlatform, PassesFromThePassableSideAndHoldsFromTheSolidOne) {
    struct Case {
        const char* what;
        float offset;
        bool used;
        Vector2 from;
        float vy;
        bool endsOnTop;   // resting on the upper face
        bool wentAbove;   // reached above the platform at some point
    };
    // A speed of 8 lifts a ball by 64 / 19.62, about 3.26, so from y = -2 it would reach about
    // 1.26 if nothing stopped it.
    const Case cases[] = {
        {"jump up through", 0, true, {0, -2}, 8, true, true},
        {"land from above", 0, true, {0, 2}, 0, true, true},
        {"not used by the effector", 0, false, {0, -2}, 8, false, false},
        {"turned over: falls through", 180, true, {0, 2}, 0, false, true},
        {"turned over: blocks from below", 180, true, {0, -2}, 8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Platform(c.offset, c.used);
        auto [top, last] = Fly(c.from, c.vy);
        // A resting ball's centre is one radius, 0.25, above the upper face at 0.1.
        if (c.endsOnTop) EXPECT_NEAR(last, 0.1f + 0.25f, 0.03f);
        else EXPECT_LT(last, -0.3f);
        EXPECT_EQ(top > 0.35f, c.wentAbove);
        // Both names are used again by the next case, so the old objects have to go, and a step is
        // run before new ones are made.
        for (const auto& e : std::vector<Entity*>{scene().Find("Ball"), scene().Find("Platform")}) scene().Destroy(e);
        Step();
    }
}

TEST_F(OneWayPlatform, ABodyHalfWayThroughIsNotPushedOutOnTop) {
    Platform(0);
    // Rises until its centre is just above the platform's middle, then falls back.
    auto [top, last] = Fly({0, -0.6f}, std::sqrt(2 * 9.81f * 0.65f), 120);
    EXPECT_GT(top, 0.0f);
    // A ball pushed out on top would rest at 0.35, so staying below 0.3 rules that out.
    EXPECT_LT(top, 0.3f);
    EXPECT_LT(last, -1.0f);
}

TEST_F(OneWayPlatform, SurfaceNormalFollowsRotationAndOffset) {
    PlatformEffector2D* eff = Platform(90);
    // Offset and entity rotation add up: up turned by 90 degrees points to -x, and the -90 set
    // next cancels it.
    EXPECT_NEAR(eff->surfaceNormal().x, -1, 1e-5f);
    eff->entity()->transform().SetLocalEulerAngles({0, 0, -90});
    EXPECT_NEAR(eff->surfaceNormal().y, 1, 1e-5f);
    eff->rotationalOffset = 0;
    EXPECT_NEAR(eff->surfaceNormal().x, 1, 1e-5f);
    // Outside the solid arc passes, inside holds (unless moving up through).
    eff->entity()->transform().SetLocalEulerAngles({0, 0, 0});
    // An arc of 90 allows 45 degrees to each side of up. {1, 0.5} is about 63 degrees away and
    // passes, while {0.5, 1} is about 27 degrees away and is held.
    eff->surfaceArc = 90;
    EXPECT_TRUE(eff->ShouldPass({1, 0.5f}, {0, 0}, 0));
    EXPECT_FALSE(eff->ShouldPass({0.5f, 1}, {0, 0}, 0));
    EXPECT_TRUE(eff->ShouldPass({0, 1}, {0, 2}, 0));
    eff->useColliderMask = true;
    // {0, -1} lies outside the arc and would pass, but the mask limits the effector to layer 3, so
    // layer 0 is held.
    eff->colliderMask = 1 << 3;
    EXPECT_FALSE(eff->ShouldPass({0, -1}, {0, 0}, 0));  // layer 0 is not affected
    EXPECT_TRUE(eff->ShouldPass({0, -1}, {0, 0}, 3));
}

TEST_F(OneWayPlatform, ScriptMovedKinematicBodyPassesUpAndLandsDown) {
    // The platform has a layer of its own so that IsTouchingLayers can ask about it alone.
    BoxCollider2D* platform = Box("Platform", {0, 0}, {4, 0.2f}, 8);
    platform->SetUsedByEffector(true);
    platform->entity()->AddComponent<PlatformEffector2D>();
    Entity* mover = Make("Mover", {0, -1});
    auto* rb = mover->AddComponent<Rigidbody2D>();
    rb->SetIsKinematic(true);
    // Needed for any contact here: Box2D by itself makes none between a kinematic and a static
    // body.
    rb->SetUseFullKinematicContacts(true);
    auto* box = mover->AddComponent<BoxCollider2D>();
    box->SetSize({0.5f, 0.5f});
    mover->AddComponent<ContactLog>(&log_);
    Step();
    for (float y = -1; y < 1; y += 0.1f) {
        mover->transform().SetPosition({0, y, 0});
        Step();
    }
    EXPECT_TRUE(log_.empty());  // went up through without a contact
    EXPECT_FALSE(box->IsTouchingLayers(1 << 8));
    // The box reaches 0.25 below its centre, so it meets the upper face at y = 0.35. The loop ends
    // near 0.3, with only a slight overlap.
    for (float y = 1; y > 0.3f; y -= 0.05f) {
        mover->transform().SetPosition({0, y, 0});
        Step();
    }
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.front(), "enter:Platform");
    EXPECT_TRUE(box->IsTouchingLayers(1 << 8));
}

}  // namespace
}  // namespace physics_test
