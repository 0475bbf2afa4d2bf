/*
 * Runs small scenes through the physics world and checks that simulated bodies and scene entities
 * agree in both directions. Scripts move, disable, reparent to another scene or destroy entities,
 * and bodies must follow; dynamic bodies move, and entities must follow them. A simulation step
 * lasts 0.02 s, so Step(50) is one second, and some expected numbers come straight from that. Some
 * effects are checked straight after a call and others after a Step, and that difference is part
 * of what is tested.
 */
#include <gtest/gtest.h>

#include "platform/SceneManager.h"
#include "platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using PhysicsBodies = PhysicsFixture;

TEST_F(PhysicsBodies, ScriptMovedStaticAndKinematicCollidersTakeTheirBodiesAlong) {
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "static");
        BoxCollider2D* floor = Box("Floor", {0, 0}, {4, 1});
        if (kinematic) floor->entity()->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        // The floor's top is at 0.5 and the ball comes to rest at 1.0, so it starts only 0.01
        // above its resting height and has time to fall asleep.
        Rigidbody2D* ball = Ball("Ball", {0, 1.01f});
        Step(60);
        ASSERT_NEAR(Pos(ball->entity()).y, 1.0f, 0.03f);
        ASSERT_TRUE(ball->IsSleeping());  // Box2D would leave it hanging in the air
        floor->entity()->transform().SetPosition({20, 0, 0});
        Step();
        // One step is enough for queries to find the floor at its new place.
        EXPECT_EQ(Physics2D::Raycast({20, 5}, {0, -1}, 10).collider, floor);
        Step(50);
        EXPECT_LT(Pos(ball->entity()).y, -1);  // nothing holds it any more
        EXPECT_NEAR(Pos(floor->entity()).x, 20, 1e-5f);
        scene().Destroy(ball->entity());
        scene().Destroy(floor->entity());
        Step();
    }
}

TEST_F(PhysicsBodies, DynamicBodiesMoveAndTurnTheirEntities) {
    Physics2D::SetGravity({0, -20});
    Rigidbody2D* rb = Ball("Ball", {0, 0});
    rb->SetAngularVelocity(90);
    // Any drag would slow the turn, and one second at 90 degrees per second would no longer end at
    // 90 degrees.
    rb->SetAngularDrag(0);
    Step(50);
    // 50 steps of 0.02 s at -20 per second squared give a speed of -20.
    EXPECT_NEAR(rb->velocity().y, -20, 0.05f);
    EXPECT_NEAR(Pos(rb->entity()).y, rb->position().y, 1e-6f);
    EXPECT_NEAR(rb->entity()->transform().eulerAngles().z, 90, 0.5f);

    Rigidbody2D* still = Ball("Still", {5, 0});
    still->SetGravityScale(0);
    // Frozen rotation must win over the angular velocity set right after it.
    still->SetFreezeRotation(true);
    still->SetAngularVelocity(90);
    Step(50);
    EXPECT_NEAR(Pos(still->entity()).y, 0, 1e-5f);
    EXPECT_NEAR(still->entity()->transform().eulerAngles().z, 0, 1e-4f);
}

TEST_F(PhysicsBodies, ForcesImpulsesMassAndMovePosition) {
    Physics2D::SetGravity({0, 0});
    Rigidbody2D* a = Ball("A", {0, 0});
    Rigidbody2D* b = Ball("B", {5, 0});
    a->SetMass(2);
    b->SetMass(2);
    EXPECT_FLOAT_EQ(a->mass(), 2);
    // An impulse changes the speed by impulse over mass, 2 / 2 = 1, without waiting for a step.
    a->AddForce({2, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(a->velocity().x, 1, 1e-5f);  // at once
    // A plain force acts over the next step: 2 / 2 = 1 of acceleration for 0.02 s gives a speed of
    // 0.02.
    b->AddForce({2, 0});
    EXPECT_EQ(b->velocity().x, 0);
    Step();
    EXPECT_NEAR(b->velocity().x, 2 * 0.02f / 2, 1e-6f);  // over one step

    Entity* k = Make("Kinematic", {0, 10});
    auto* rb = k->AddComponent<Rigidbody2D>();
    rb->SetIsKinematic(true);
    rb->MovePosition({2, 10});
    Step();
    EXPECT_NEAR(Pos(k).x, 2, 1e-4f);
    // The move is complete within one step and leaves no speed behind; the further step shows that
    // the body does not drift past its target.
    EXPECT_EQ(rb->velocity(), Vector2(0, 0));
    Step();
    EXPECT_NEAR(Pos(k).x, 2, 1e-4f);
}

TEST_F(PhysicsBodies, DeactivationDisablesBodiesAndReactivationResumesWhereTheEntityIs) {
    BoxCollider2D* ground = Box("Ground", {0, 0}, {20, 1});
    Rigidbody2D* ball = Ball("Ball", {0, 1.01f});
    Step(20);
    ball->entity()->SetActive(false);
    // No Step in between: a deactivated body must vanish from queries at once.
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 1}));
    Step(20);
    EXPECT_NEAR(Pos(ball->entity()).y, 1.0f, 0.03f);  // frozen
    // Moved while inactive, as a pool does before handing an entity out.
    ball->entity()->transform().SetPosition({5, 3, 0});
    ball->entity()->SetActive(true);
    // Found at the new place before any step, so reactivation takes the entity's position and not
    // the one the body had when it was disabled.
    EXPECT_TRUE(Physics2D::OverlapPoint({5, 3}));
    Step(60);
    EXPECT_NEAR(Pos(ball->entity()).x, 5, 0.05f);
    EXPECT_NEAR(Pos(ball->entity()).y, 1.0f, 0.03f);

    ground->entity()->SetActive(false);
    Step(30);
    // Losing its support must set a resting ball moving again.
    EXPECT_LT(Pos(ball->entity()).y, 0);
    ground->entity()->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), ground);

    // Not simulated: neither moves nor is found.
    ball->SetSimulated(false);
    Vector2 at = Pos(ball->entity());
    Step(10);
    // The ball was falling until now, so an unchanged position shows that its motion has stopped.
    EXPECT_EQ(Pos(ball->entity()), at);
    EXPECT_FALSE(Physics2D::OverlapPoint(at));
}

TEST_F(PhysicsBodies, DestroyRemovesBodiesAndShapes) {
    Box("Ground", {0, 0}, {20, 1});
    Rigidbody2D* rb = Ball("Ball", {0, 3});
    rb->entity()->AddComponent<BoxCollider2D>();
    Entity* child = Make("Child", {1, 3}, 0, rb->entity());
    child->AddComponent<CircleCollider2D>();
    Step();
    // The child has no Rigidbody2D, so its circle joins the ball's body. That makes two bodies,
    // and four fixtures: one for the ground and three on the ball.
    EXPECT_EQ(world().bodyCount(), 2);
    EXPECT_EQ(world().fixtureCount(), 4);
    EXPECT_EQ(rb->attachedColliderCount(), 3);
    scene().Destroy(rb->entity());
    Step();
    // Destroying the parent takes the child's shape along; the ground alone remains.
    EXPECT_EQ(world().bodyCount(), 1);
    EXPECT_EQ(world().fixtureCount(), 1);
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 3}));
}

TEST_F(PhysicsBodies, AddingAndRemovingARigidbodyMovesTheColliders) {
    BoxCollider2D* crate = Box("Crate", {0, 5}, {1, 1});
    Step();
    // A collider without a Rigidbody2D sits on a static body, which callers see as null.
    EXPECT_EQ(crate->attachedRigidbody(), nullptr);
    auto* rb = crate->entity()->AddComponent<Rigidbody2D>();
    EXPECT_EQ(crate->attachedRigidbody(), rb);
    Step(25);
    EXPECT_LT(Pos(crate->entity()).y, 4.5f);  // falls now
    EXPECT_EQ(world().bodyCount(), 1);        // its static body went away

    Destroy(rb);
    Step();
    // Read after the step that follows the removal, so that earlier falling does not count as
    // movement.
    Vector2 at = Pos(crate->entity());
    Step(10);
    EXPECT_EQ(Pos(crate->entity()), at);  // static again
    EXPECT_EQ(crate->attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint(at), crate);
}

TEST_F(PhysicsBodies, ShapesFollowScaleAndOffset) {
    BoxCollider2D* box = Box("Box", {0, 0}, {1, 1});
    // The box reaches up to 0.5, so a ray from 5 travels 4.5. Scaled by 4 it reaches up to 2,
    // leaving 3.
    EXPECT_NEAR(Physics2D::Raycast({0, 5}, {0, -1}, 10).distance, 4.5f, 1e-4f);
    box->entity()->transform().SetLocalScale({1, 4, 1});
    Step();
    EXPECT_NEAR(Physics2D::Raycast({0, 5}, {0, -1}, 10).distance, 3.0f, 1e-4f);
    Bounds2D bounds = box->bounds();
    EXPECT_NEAR(bounds.size().y, 4, 1e-4f);
    // The local offset is scaled too: 0.25 * 4 = 1, which lifts the top from 2 to 3 and leaves a
    // distance of 2. No step is needed for this change.
    box->SetOffset({0, 0.25f});  // local units: one unit in the world
    EXPECT_NEAR(Physics2D::Raycast({0, 5}, {0, -1}, 10).distance, 2.0f, 1e-4f);
    // Mirrored and rotated still build a solid box.
    box->entity()->transform().SetLocalScale({-1, 4, 1});
    box->entity()->transform().SetLocalEulerAngles({0, 0, 90});
    Step();
    // Turned by 90 degrees, the offset of one unit points to -x and the box spans x from -3 to 1,
    // so the ray from 5 travels 4. Its height is now 1, from -0.5 to 0.5, which the next ray at
    // -0.7 misses.
    EXPECT_NEAR(Physics2D::Raycast({5, 0}, {-1, 0}, 10).distance, 4.0f, 1e-3f);
    EXPECT_FALSE(Physics2D::Raycast({5, -0.7f}, {-1, 0}, 10));
    // Bad sizes are reported and build nothing.
    box->SetSize({0, 1});
    // The earlier shape must be gone as well, not kept in place of the rejected one.
    EXPECT_FALSE(Physics2D::Raycast({5, 0}, {-1, 0}, 10));
    EXPECT_TRUE(log().Contains("must be positive"));
}

TEST_F(PhysicsBodies, SurvivorsKeepWorkingInThePersistentScene) {
    Rigidbody2D* ball = Ball("Keeper", {0, 10});
    Step();
    DontDestroyOnLoad(ball->entity());
    EXPECT_EQ(ball->entity()->scene(), &SceneManager::Get().persistentScene());
    // Each scene has its own physics world, so the body must leave this one and appear in the
    // persistent scene's.
    EXPECT_EQ(world().bodyCount(), 0);
    EXPECT_EQ(PhysicsWorld::Of(SceneManager::Get().persistentScene()).bodyCount(), 1);
    float y = Pos(ball->entity()).y;
    float v = ball->velocity().y;
    EXPECT_LT(v, 0);
    Step(10);
    EXPECT_LT(Pos(ball->entity()).y, y);
    EXPECT_LT(ball->velocity().y, v);  // kept its speed across the move
    // The ball no longer belongs to the fixture's scene, so it is destroyed through the one that
    // now owns it.
    SceneManager::Get().persistentScene().Destroy(ball->entity());
    Step();
}

}  // namespace
}  // namespace physics_test
