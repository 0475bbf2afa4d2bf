/*
 * Checks which contact and trigger messages reach which entity, in what order and with what data.
 * ContactLog components append one text per message to a list, such as "enter:Ground" or, for
 * triggers, "tenter:Zone", and keep the last collision for closer inspection. The tests step the
 * world, compare the lists and often clear them first to see the messages of a single step. The
 * rest covers callbacks that change the scene during delivery, ignored pairs and layers, and edge
 * chains that must hold bodies on both sides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Adds two message lists and a way to stop at the first message. Stopping there matters, because
// one more step would add a "stay" and break an exact comparison with "enter".
class PhysicsContacts : public PhysicsFixture {
protected:
    // Steps until the log has an entry, at most n steps; returns the steps taken.
    int StepUntilLogged(const std::vector<std::string>& log, int n = 200) {
        for (int i = 1; i <= n; ++i) {
            Step();
            if (!log.empty()) return i;
        }
        // Negative, so that ASSERT_GT(..., 0) fails when no message came within n steps.
        return -1;
    }
    // ContactLog components get pointers to these and append to them. One list serves each side of
    // a contact, so the two views can be compared.
    std::vector<std::string> groundLog, ballLog;
};

TEST_F(PhysicsContacts, EnterThenStayEveryStepThenExitOnBothSides) {
    BoxCollider2D* ground = Box("Ground", {0, 0}, {10, 1});
    auto* g = ground->entity()->AddComponent<ContactLog>(&groundLog);
    Rigidbody2D* ball = Ball("Ball", {0, 2});
    auto* b = ball->entity()->AddComponent<ContactLog>(&ballLog);
    ASSERT_GT(StepUntilLogged(ballLog), 0);
    EXPECT_EQ(ballLog, (std::vector<std::string>{"enter:Ground"}));
    EXPECT_EQ(groundLog, (std::vector<std::string>{"enter:Ball"}));

    // What each side sees: the other side as `collider`, a normal pointing at itself.
    EXPECT_EQ(b->last.collider, ground);
    EXPECT_EQ(b->last.otherCollider, ball->entity()->GetComponent<Collider2D>());
    // Null because the ground has a collider but no Rigidbody2D.
    EXPECT_EQ(b->last.rigidbody, nullptr);
    EXPECT_EQ(b->last.otherRigidbody, ball);
    ASSERT_GE(b->last.contactCount, 1);
    // The normal points from the ground up to the ball, and the contact point lies on the ground's
    // top at 0.5. The ground's own log has the opposite normal further down.
    EXPECT_NEAR(b->last.contacts[0].normal.y, 1, 1e-4f);
    EXPECT_NEAR(b->last.contacts[0].point.y, 0.5f, 0.02f);
    EXPECT_GT(b->last.relativeVelocity.y, 0);  // the ground rises towards the falling ball
    EXPECT_EQ(g->last.entity, ball->entity());
    EXPECT_EQ(g->last.rigidbody, ball);
    EXPECT_NEAR(g->last.contacts[0].normal.y, -1, 1e-4f);
    EXPECT_LT(g->last.relativeVelocity.y, 0);

    // Clearing before each step proves that there is exactly one message per side and step,
    // neither a gap nor a repeat.
    for (int i = 0; i < 5; ++i) {
        ballLog.clear();
        groundLog.clear();
        Step();
        EXPECT_EQ(ballLog, (std::vector<std::string>{"stay:Ground"}));
        EXPECT_EQ(groundLog, (std::vector<std::string>{"stay:Ball"}));
    }
    ballLog.clear();
    groundLog.clear();
    // The jump ends the contact; the next step must report it to both sides.
    ball->entity()->transform().SetPosition({0, 5, 0});
    Step();
    EXPECT_EQ(ballLog, (std::vector<std::string>{"exit:Ground"}));
    EXPECT_EQ(groundLog, (std::vector<std::string>{"exit:Ball"}));
    // An exit comes after the shapes have parted, so it carries no contact points.
    EXPECT_EQ(b->last.contactCount, 0);
}

TEST_F(PhysicsContacts, TriggersReportEnterStayExitAndDoNotBlock) {
    BoxCollider2D* zone = Box("Zone", {0, 0}, {4, 1});
    zone->SetIsTrigger(true);
    zone->entity()->AddComponent<ContactLog>(&groundLog);
    Rigidbody2D* ball = Ball("Ball", {0, 2}, 0.25f);
    ball->entity()->AddComponent<ContactLog>(&ballLog);
    Step(100);
    EXPECT_LT(Pos(ball->entity()).y, -2);  // fell through
    // At least one enter, one stay and one exit.
    ASSERT_GE(ballLog.size(), 3u);
    EXPECT_EQ(ballLog.front(), "tenter:Zone");
    EXPECT_EQ(ballLog.back(), "texit:Zone");
    // Skips the first and last entries. If the contact broke up on the way through, an extra
    // "texit" or "tenter" would turn up in between.
    for (size_t i = 1; i + 1 < ballLog.size(); ++i) EXPECT_EQ(ballLog[i], "tstay:Zone");
    EXPECT_EQ(groundLog.front(), "tenter:Ball");
    EXPECT_EQ(groundLog.size(), ballLog.size());
}

// The body a script moves (the character) is kinematic; Box2D alone gives it no contacts with level
// geometry.
TEST_F(PhysicsContacts, KinematicBodyMovedByScriptTouchesStaticGround) {
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "full kinematic contacts" : "plain kinematic");
        groundLog.clear();
        ballLog.clear();
        // The last argument is the layer, 8 here and 3 for the mover; the masks below, such as 1
        // << 8, test for exactly these.
        BoxCollider2D* ground = Box("Ground", {0, 0}, {10, 1}, 8);
        Entity* mover = Make("Mover", {0, 3}, 3);
        auto* rb = mover->AddComponent<Rigidbody2D>();
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        rb->SetUseFullKinematicContacts(full);
        auto* box = mover->AddComponent<BoxCollider2D>();
        auto* log = mover->AddComponent<ContactLog>(&ballLog);
        ground->entity()->AddComponent<ContactLog>(&groundLog);
        Step();
        EXPECT_TRUE(ballLog.empty());
        // Lowered onto the ground by script, a little into it as an integrator leaves it.
        mover->transform().SetPosition({0, 0.98f, 0});
        Step();
        if (!full) {
            // Further steps, so that a contact that merely came late would show as well.
            Step(3);
            EXPECT_TRUE(ballLog.empty());
            EXPECT_FALSE(box->IsTouchingLayers(1 << 8));
        } else {
            EXPECT_EQ(ballLog, (std::vector<std::string>{"enter:Ground"}));
            EXPECT_EQ(groundLog, (std::vector<std::string>{"enter:Mover"}));
            ASSERT_GE(log->last.contactCount, 1);
            EXPECT_NEAR(log->last.contacts[0].normal.y, 1, 1e-4f);
            // Negative separation means that the shapes overlap.
            EXPECT_LT(log->last.contacts[0].separation, 0);
            EXPECT_GT(log->last.relativeVelocity.y, 0);  // the mover came down onto the ground
            EXPECT_TRUE(box->IsTouchingLayers(1 << 8));
            EXPECT_TRUE(rb->IsTouchingLayers(1 << 8));
            // Nothing is on layer 9, so this guards against a check that ignores its mask.
            EXPECT_FALSE(rb->IsTouchingLayers(1 << 9));
            EXPECT_TRUE(ground->IsTouchingLayers(1 << 3));
            EXPECT_TRUE(box->IsTouching(ground));
            for (int i = 0; i < 3; ++i) {
                ballLog.clear();
                Step();
                EXPECT_EQ(ballLog, (std::vector<std::string>{"stay:Ground"}));
            }
            ballLog.clear();
            // Lifted off again by script; a kinematic body has to report the end of a contact just
            // as it did the start.
            mover->transform().SetPosition({0, 3, 0});
            Step();
            EXPECT_EQ(ballLog, (std::vector<std::string>{"exit:Ground"}));
            EXPECT_FALSE(box->IsTouchingLayers(1 << 8));
        }
        // The body was never pushed: it stays where the script put it.
        EXPECT_NEAR(Pos(mover).y, full ? 3 : 0.98f, 1e-5f);
        // Both entities go and a step runs, so that the second pass starts without shapes from the
        // first. The lists are cleared at the top of the loop.
        scene().Destroy(mover);
        scene().Destroy(ground->entity());
        Step();
    }
}

TEST_F(PhysicsContacts, KinematicBodyGetsTriggersFromStaticSensors) {
    BoxCollider2D* gate = Box("Gate", {0, 0}, {1, 1});
    gate->SetIsTrigger(true);
    gate->entity()->AddComponent<ContactLog>(&groundLog);
    Entity* mover = Make("Mover", {0, 3});
    auto* rb = mover->AddComponent<Rigidbody2D>();
    rb->SetIsKinematic(true);
    rb->SetUseFullKinematicContacts(true);
    mover->AddComponent<CircleCollider2D>();
    Step();
    mover->transform().SetPosition({0, 0.5f, 0});
    // The first step reports the enter and the second the stay, so the log must hold exactly these
    // two.
    Step(2);
    EXPECT_EQ(groundLog, (std::vector<std::string>{"tenter:Mover", "tstay:Mover"}));
}

// A collider on a child without its own Rigidbody2D belongs to the parent's body. Messages
// therefore go to the child that holds the collider and also to the entity that holds the body.
TEST_F(PhysicsContacts, ColliderOnAChildReportsToTheBodysEntityToo) {
    Box("Ground", {0, 0}, {10, 1});
    Entity* body = Make("Body", {0, 3});
    auto* rb = body->AddComponent<Rigidbody2D>();
    body->AddComponent<ContactLog>(&ballLog);
    Entity* feet = Make("Feet", {0, 2}, 0, body);
    auto* feetCollider = feet->AddComponent<CircleCollider2D>();
    feet->AddComponent<ContactLog>(&groundLog);
    EXPECT_EQ(feetCollider->attachedRigidbody(), rb);
    ASSERT_GT(StepUntilLogged(ballLog), 0);
    EXPECT_EQ(ballLog.front(), "enter:Ground");
    EXPECT_EQ(groundLog.front(), "enter:Ground");
    Step(30);
    // The body rests on its feet: the child is one unit below the entity.
    EXPECT_NEAR(Pos(body).y, 0.5f + 0.5f + 1.0f, 0.03f);
    EXPECT_NEAR(Pos(feet).y, Pos(body).y - 1, 1e-4f);
    EXPECT_EQ(rb->attachedColliderCount(), 1);
}

// Destroys its own entity and makes a new body from inside the callback.
class Bomb final : public Component {
public:
    // The counter belongs to the caller and must outlive this component.
    explicit Bomb(int* hits) : hits_(hits) {}
    void OnCollisionEnter(const Collision2D&) override {
        ++*hits_;
        // The lines below still use scene() and entity(), so this works only as long as Destroy
        // does not free the component before the callback returns.
        scene()->Destroy(entity());
        // Creates a body while the world is delivering contacts, so the engine has to cope with
        // additions at this point as well as removals.
        Entity* debris = scene()->CreateEntity("Debris");
        debris->transform().SetPosition({20, 5, 0});
        debris->AddComponent<Rigidbody2D>();
        debris->AddComponent<CircleCollider2D>();
        // Deactivating on top of destroying disables the body while other receivers of the same
        // contact may still be waiting for their message.
        entity()->SetActive(false);
    }

private:
    // Not owned. It points outside the entity, so the count can still be read once the bomb is
    // gone.
    int* hits_;
};

TEST_F(PhysicsContacts, ComponentsMayDestroyAndCreateBodiesInCallbacks) {
    BoxCollider2D* ground = Box("Ground", {0, 0}, {10, 1});
    ground->entity()->AddComponent<ContactLog>(&groundLog);
    Rigidbody2D* ball = Ball("Ball", {0, 2});
    int hits = 0;
    ball->entity()->AddComponent<Bomb>(&hits);
    // A second receiver on the same contact, after the bomb.
    ball->entity()->AddComponent<ContactLog>(&ballLog);
    // Waits on the ground's log, since the ball is on its way out by the time the step ends.
    ASSERT_GT(StepUntilLogged(groundLog), 0);
    // One hit, although the callback changes the scene in the middle of delivery.
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(scene().Find("Ball"), nullptr);
    // Ball gone, debris added; the ground heard the ball leave.
    EXPECT_EQ(world().bodyCount(), 2);
    EXPECT_EQ(groundLog.back(), "exit:Ball");
    Entity* debris = scene().Find("Debris");
    ASSERT_NE(debris, nullptr);
    Step(10);
    EXPECT_LT(Pos(debris).y, 5);  // simulated from the next step on
}

TEST_F(PhysicsContacts, IgnoredPairsAndLayersPassThrough) {
    BoxCollider2D* ground = Box("Ground", {0, 0}, {20, 1}, 8);
    Rigidbody2D* ghost = Ball("Ghost", {-4, 2}, 0.5f, 9);
    Rigidbody2D* other = Ball("Other", {0, 2}, 0.5f, 10);
    Rigidbody2D* solid = Ball("Solid", {4, 2}, 0.5f, 11);
    auto* ghostCol = ghost->entity()->GetComponent<Collider2D>();
    // The arguments come in the other order in the query below, as do the layers further down:
    // ignoring is symmetric.
    Physics2D::IgnoreCollision(ghostCol, ground);
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(ground, ghostCol));
    Physics2D::IgnoreLayerCollision(8, 10);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(10, 8));
    Step(60);
    EXPECT_LT(Pos(ghost->entity()).y, -1);
    EXPECT_LT(Pos(other->entity()).y, -1);
    // Solid is the control: it differs in its layer and shows that the ground does hold what is
    // not ignored.
    EXPECT_NEAR(Pos(solid->entity()).y, 1.0f, 0.03f);
    EXPECT_TRUE(solid->IsTouchingLayers(1 << 8));

    // Changing the matrix while resting drops the ball through.
    Physics2D::IgnoreLayerCollision(8, 11);
    Step(30);
    EXPECT_LT(Pos(solid->entity()).y, 0);

    // Back on, a fresh ball lands again.
    Physics2D::IgnoreCollision(ghostCol, ground, false);
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(ghostCol, ground));
    // The ghost has been falling all this time, so its speed is cleared before it is put back
    // above the ground.
    ghost->SetVelocity({0, 0});
    ghost->SetPosition({-4, 2});
    Step(60);
    EXPECT_NEAR(Pos(ghost->entity()).y, 1.0f, 0.03f);
}

TEST_F(PhysicsContacts, EdgeChainHoldsBodiesOnBothSides) {
    // A closed border, as the camera's screen edges make.
    auto* border = Make("Border", {0, 0})->AddComponent<EdgeCollider2D>();
    // The first point is repeated at the end to close the square; four points would leave the
    // right side open.
    border->SetPoints({{4, 4}, {-4, 4}, {-4, -4}, {4, -4}, {4, 4}});
    border->entity()->AddComponent<ContactLog>(&groundLog);
    Rigidbody2D* inside = Ball("Inside", {0, 0}, 0.5f);
    // At a speed of 30 the ball covers 0.6 in a step of 0.02 s, more than its radius of 0.5, so it
    // could slip through a thin edge if only end positions were tested.
    inside->SetVelocity({30, 10});
    Rigidbody2D* outside = Ball("Outside", {0, 6}, 0.5f);
    Step(150);
    Vector2 in = Pos(inside->entity());
    EXPECT_LT(std::fabs(in.x), 4);
    // The bottom edge at -4 plus the radius gives -3.5; outside, the top edge at 4 plus the radius
    // gives 4.5.
    EXPECT_NEAR(in.y, -3.5f, 0.05f);  // bounced about, then settled on the bottom edge
    EXPECT_NEAR(Pos(outside->entity()).y, 4.5f, 0.05f);  // rests on the top edge from outside
    EXPECT_TRUE(outside->IsTouchingLayers(1 << 0));
    // Searched for rather than compared with the front, because both balls write to this log and
    // either may touch first.
    EXPECT_NE(std::find(groundLog.begin(), groundLog.end(), "enter:Inside"), groundLog.end());
}

}  // namespace
}  // namespace physics_test
