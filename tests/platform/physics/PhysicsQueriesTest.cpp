/*
 * Fires rays, shape casts and overlap tests into a fixed layout whose distances can be worked out
 * by hand. SetUp places the wall, crate, trigger, circle and cup, and the tests then vary masks,
 * directions and the two static query switches, which apply to later calls until changed again.
 * Further tests alter colliders between queries to check that results keep up, and cover edge
 * chains, capsules and layer names. Most expected values follow from the positions and sizes given
 * in SetUp.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Layer indices, not masks: shift them, as in 1 << kCrates, before passing them to a query.
constexpr int kWalls = 8, kCrates = 9;

class PhysicsQueries : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // Along y = 0 the faces met from the origin are the sensor at 2.75, the wall at 4.5 and
        // the crate at 9. The wall is created before the sensor, and the overlap tests rely on
        // that order.
        wall = Box("Wall", {5, 0}, {1, 4}, kWalls);
        crate = Box("Crate", {10, 0}, {2, 2}, kCrates);
        sensor = Box("Sensor", {3, 0}, {0.5f, 4}, kWalls);
        sensor->SetIsTrigger(true);
        post = Circle("Post", {0, 5}, 1, kWalls);
        // A U: the notch between its arms is empty.
        cup = Make("Cup", {15, 0}, kCrates)->AddComponent<PolygonCollider2D>();
        // Points are relative to the entity at (15, 0), so the cup covers x 13 to 17 and y -1 to
        // 2, with the notch at x 14 to 16 above y = 0.
        cup->SetPoints({{-2, -1}, {2, -1}, {2, 2}, {1, 2}, {1, 0}, {-1, 0}, {-1, 2}, {-2, 2}});
    }
    BoxCollider2D* wall;
    BoxCollider2D* crate;
    BoxCollider2D* sensor;
    CircleCollider2D* post;
    PolygonCollider2D* cup;
};

// Turns a miss into "-" so that hits and misses compare as text. The entity is read only for a
// real hit.
std::string NameOf(const RaycastHit2D& h) { return h ? h.entity->name() : std::string("-"); }

TEST_F(PhysicsQueries, RaycastCases) {
    struct Case {
        const char* what;
        Vector2 origin, dir;
        float dist;
        int mask;
        // Copied into the static switches before each case: whether triggers count, and whether a
        // collider containing the origin is reported.
        bool hitTriggers, startIn;
        // Name of the nearest hit, or "-" for a miss, in which case the distance and normal below
        // are not compared.
        const char* expect;
        float distance;
        Vector2 normal;
    };
    const int all = kAllLayers;
    // Distances run from the origin to the nearest face. From x = 5 the crate's face at 9 is 4
    // away, and from x = -100 it is 109 away. Down the notch from y = 3 the floor at y = 0 is 3
    // away, so a length of 2.5 ends in empty space. A start inside gives distance 0 and a normal
    // against the direction, or a zero normal when there is no direction.
    const Case cases[] = {
        {"trigger first", {0, 0}, {1, 0}, 20, all, true, true, "Sensor", 2.75f, {-1, 0}},
        {"triggers off", {0, 0}, {1, 0}, 20, all, false, true, "Wall", 4.5f, {-1, 0}},
        {"mask picks crates", {0, 0}, {1, 0}, 20, 1 << kCrates, true, true, "Crate", 9, {-1, 0}},
        {"too short", {0, 0}, {1, 0}, 4, all, false, true, "-", 0, {}},
        {"wrong way", {0, 0}, {-1, 0}, 20, all, true, true, "-", 0, {}},
        {"unnormalised dir", {0, 0}, {7, 0}, 20, all, false, true, "Wall", 4.5f, {-1, 0}},
        {"circle from above", {0, 9}, {0, -1}, 20, all, true, true, "Post", 3, {0, 1}},
        {"start inside", {5, 0}, {1, 0}, 20, all, true, true, "Wall", 0, {-1, 0}},
        {"start inside, off", {5, 0}, {1, 0}, 20, all, true, false, "Crate", 4, {-1, 0}},
        {"zero dir inside", {0, 5}, {0, 0}, 5, all, true, true, "Post", 0, {0, 0}},
        {"zero dir outside", {0, 0}, {0, 0}, 5, all, true, true, "-", 0, {}},
        {"through the notch", {15, 3}, {0, -1}, 10, all, true, true, "Cup", 3, {0, 1}},
        {"notch is empty", {15, 3}, {0, -1}, 2.5f, all, true, true, "-", 0, {}},
        {"infinite", {-100, 0}, {1, 0}, kInfinity, 1 << kCrates, true, true, "Crate", 109, {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Physics2D::queriesHitTriggers = c.hitTriggers;
        Physics2D::queriesStartInColliders = c.startIn;
        RaycastHit2D h = Physics2D::Raycast(c.origin, c.dir, c.dist, c.mask);
        ASSERT_EQ(NameOf(h), c.expect);
        // The yes-or-no form has to agree with the full query under the same switches and mask.
        EXPECT_EQ(Physics2D::RaycastAny(c.origin, c.dir, c.dist, c.mask), static_cast<bool>(h));
        if (!h) continue;
        EXPECT_NEAR(h.distance, c.distance, 1e-3f);
        EXPECT_NEAR(h.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(h.normal.y, c.normal.y, 1e-4f);
        // Distances are in world units whatever the length of the direction: {7, 0} still puts the
        // wall's hit at x = 4.5. With a zero direction the expected point is the origin itself.
        Vector2 d = c.dir.normalized();
        EXPECT_NEAR(h.point.x, c.origin.x + d.x * c.distance, 1e-3f);
        EXPECT_NEAR(h.point.y, c.origin.y + d.y * c.distance, 1e-3f);
        EXPECT_EQ(h.isTrigger, h.collider == sensor);
    }
}

TEST_F(PhysicsQueries, RaycastAllIsSortedAndHasOneHitPerCollider) {
    std::vector<RaycastHit2D> hits;
    // Crosses both arms of the cup: one hit for it, the nearer arm.
    int n = Physics2D::RaycastAll({0, 0.5f}, {1, 0}, hits, 30);
    // At y = 0.5 the ray passes under the post, whose lowest point is y = 4, and meets the other
    // four colliders.
    ASSERT_EQ(n, 4);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(NameOf(h));
    EXPECT_EQ(names, (std::vector<std::string>{"Sensor", "Wall", "Crate", "Cup"}));
    // The outer face of the left arm is at x = 13. The right arm gives no second entry.
    EXPECT_NEAR(hits[3].distance, 13, 1e-3f);
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);

    // The caller's buffer form keeps the nearest ones.
    std::array<RaycastHit2D, 2> two;
    // Four colliders lie on this ray, but the count returned is limited to the two slots of the
    // buffer.
    EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0.5f}, {1, 0}, two, 30), 2);
    EXPECT_EQ(NameOf(two[0]), "Sensor");
    EXPECT_EQ(NameOf(two[1]), "Wall");

    // Starting inside the wall reports it first, at distance 0.
    EXPECT_EQ(Physics2D::RaycastAll({5, 0}, {1, 0}, hits, 30, 1 << kWalls), 1);
    // The sensor shares the wall's layer but lies behind the origin, hence one hit. The vector is
    // refilled, not appended to: its first entry was the sensor before this call.
    EXPECT_EQ(hits[0].distance, 0);
}

TEST_F(PhysicsQueries, CircleCastHitsAtTheSurfaceAndHandlesStartingInside) {
    Physics2D::queriesHitTriggers = false;
    RaycastHit2D h = Physics2D::CircleCast({0, 0}, 0.5f, {1, 0}, 20);
    ASSERT_EQ(NameOf(h), "Wall");
    EXPECT_NEAR(h.distance, 4.0f, 0.02f);  // Box2D stops at its collision skin
    // The centroid is the circle's centre at the moment of contact, while the point lies on the
    // wall, one radius further on. The cast starts at x = 0, so centroid.x equals the distance.
    EXPECT_NEAR(h.centroid.x, h.distance, 1e-4f);
    EXPECT_NEAR(h.point.x, 4.5f, 0.02f);
    EXPECT_NEAR(h.normal.x, -1, 1e-4f);
    // The fraction is measured against the full cast length: about 4 / 20 = 0.2 here.
    EXPECT_NEAR(h.fraction, h.distance / 20, 1e-5f);

    // Overlapping at the start: distance 0, nearest surface point, normal out of the wall.
    h = Physics2D::CircleCast({4.2f, 0}, 0.5f, {0, 1}, 3);
    // The circle reaches x = 4.7, past the wall's face at 4.5, while its centre is still outside.
    // The normal therefore comes from the surface and not from the upward direction.
    ASSERT_EQ(NameOf(h), "Wall");
    EXPECT_EQ(h.distance, 0);
    EXPECT_NEAR(h.point.x, 4.5f, 0.02f);
    EXPECT_NEAR(h.point.y, 0, 1e-3f);
    EXPECT_NEAR(h.normal.x, -1, 1e-4f);
    // Same with no direction at all: a pure overlap test that still reports where to push out.
    h = Physics2D::CircleCast({4.2f, 0}, 0.5f, {0, 0}, 3);
    ASSERT_EQ(NameOf(h), "Wall");
    EXPECT_NEAR(h.normal.x, -1, 1e-4f);
    // Centre inside: the centre itself, normal against the direction.
    h = Physics2D::CircleCast({5, 0}, 0.5f, {0, 1}, 3);
    ASSERT_EQ(NameOf(h), "Wall");
    EXPECT_EQ(h.point, Vector2(5, 0));
    EXPECT_NEAR(h.normal.y, -1, 1e-4f);

    // Two circles overlapping at the start (Box2D's own cast misses these).
    h = Physics2D::CircleCast({0, 6.3f}, 0.5f, {1, 0}, 3);
    // The post's top is at y = 6 and the circle reaches down to 5.8. The point lies on the post's
    // surface, straight below the circle's centre.
    ASSERT_EQ(NameOf(h), "Post");
    EXPECT_EQ(h.distance, 0);
    EXPECT_NEAR(h.point.y, 6, 1e-4f);
    EXPECT_NEAR(h.normal.y, 1, 1e-4f);
    h = Physics2D::CircleCast({0.3f, 5}, 0.1f, {0, 1}, 3);  // centre inside the circle
    ASSERT_EQ(NameOf(h), "Post");
    // Unlike the box case above, a centre inside a circle is carried outwards to the rim: from
    // (0.3, 5) to (1, 5), with the normal pointing the same way although the cast goes up.
    EXPECT_NEAR(h.point.x, 1, 1e-4f);
    EXPECT_NEAR(h.normal.x, 1, 1e-4f);

    // With this off, a collider overlapped at the start is skipped, and nothing else lies within 3
    // units of these three casts.
    Physics2D::queriesStartInColliders = false;
    EXPECT_FALSE(Physics2D::CircleCast({0, 6.3f}, 0.5f, {1, 0}, 3));
    EXPECT_FALSE(Physics2D::CircleCast({4.2f, 0}, 0.5f, {0, 1}, 3));
    EXPECT_FALSE(Physics2D::CircleCast({5, 0}, 0.5f, {0, 1}, 3));
}

TEST_F(PhysicsQueries, CircleCastAllIsSortedAndMasked) {
    std::vector<RaycastHit2D> hits;
    // The centre travels to x = 12, so the leading edge ends at 12.3, short of the cup at 13.
    ASSERT_EQ(Physics2D::CircleCastAll({0, 0}, 0.3f, {1, 0}, hits, 12), 3);
    EXPECT_EQ(NameOf(hits[0]), "Sensor");
    EXPECT_EQ(NameOf(hits[1]), "Wall");
    EXPECT_EQ(NameOf(hits[2]), "Crate");
    EXPECT_EQ(Physics2D::CircleCastAll({0, 0}, 0.3f, {1, 0}, hits, 12, 1 << kCrates), 1);
    // Dropping the sensor leaves the wall first in the list, which the comparison below uses.
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::CircleCastAll({0, 0}, 0.3f, {1, 0}, hits, 12), 2);
    // The first-hit form agrees with the nearest of all.
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.3f, {1, 0}, 12).collider, hits[0].collider);
}

TEST_F(PhysicsQueries, BoxCastFollowsSizeAndAngle) {
    RaycastHit2D h = Physics2D::BoxCast({10, 5}, {1, 1}, 0, {0, -1}, 10);
    ASSERT_EQ(NameOf(h), "Crate");
    // The crate's top is at y = 1 and the box reaches 0.5 below its centre: 5 - 1 - 0.5 = 3.5.
    EXPECT_NEAR(h.distance, 3.5f, 0.02f);
    EXPECT_NEAR(h.normal.y, 1, 1e-4f);
    h = Physics2D::BoxCast({10, 5}, {1, 1}, 45, {0, -1}, 10);
    ASSERT_EQ(NameOf(h), "Crate");
    // Turned by 45 degrees, the unit box leads with a corner, half a diagonal or 0.7071 below its
    // centre, so it touches sooner than it would flat: after about 3.293.
    EXPECT_NEAR(h.distance, 4.0f - 0.7071f, 0.02f);
    std::vector<RaycastHit2D> hits;
    EXPECT_EQ(Physics2D::BoxCastAll({0, 0}, {0.5f, 0.5f}, 0, {1, 0}, hits, 12), 3);
    EXPECT_FALSE(Physics2D::BoxCast({10, 5}, {0, 1}, 0, {0, -1}, 10));  // no size, no cast
}

TEST_F(PhysicsQueries, OverlapTests) {
    // The wall's face is 0.3 from the centre, so a radius of 0.4 reaches it and 0.2 does not.
    EXPECT_EQ(Physics2D::OverlapCircle({4.2f, 0}, 0.4f), wall);
    EXPECT_EQ(Physics2D::OverlapCircle({4.2f, 0}, 0.2f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({4.2f, 0}, 0.4f, 1 << kCrates), nullptr);

    std::vector<Collider2D*> found;
    // The circle covers x 2.9 to 4.9, which takes in the sensor ending at 3.25 and the wall
    // starting at 4.5.
    EXPECT_EQ(Physics2D::OverlapCircleAll({3.9f, 0}, 1, found), 2);
    EXPECT_EQ(found, (std::vector<Collider2D*>{wall, sensor}));  // in creation order
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::OverlapCircleAll({3.9f, 0}, 1, found), 1);
    EXPECT_EQ(Physics2D::OverlapCircle({3, 0}, 0.1f), nullptr);
    // With triggers counted again, two colliders compete for the single slot below, and creation
    // order gives it to the wall.
    Physics2D::queriesHitTriggers = true;

    std::array<Collider2D*, 1> one{};
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({3.9f, 0}, 1, one), 1);
    EXPECT_EQ(one[0], wall);

    // The box covers x 4.5 to 10.5. Turned by 90 degrees, it covers only x 7 to 8, between the
    // wall's end at 5.5 and the crate's start at 9.
    EXPECT_EQ(Physics2D::OverlapBoxAll({7.5f, 0}, {6, 1}, 0, found), 2);
    EXPECT_EQ(found, (std::vector<Collider2D*>{wall, crate}));
    EXPECT_EQ(Physics2D::OverlapBox({7.5f, 0}, {6, 1}, 90), nullptr);  // now 1 wide, between them

    EXPECT_EQ(Physics2D::OverlapPoint({5, 1.9f}), wall);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 2.1f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({15, 1}), nullptr);  // in the cup's notch
    EXPECT_EQ(Physics2D::OverlapPoint({16.5f, 1}), cup);
    EXPECT_TRUE(wall->OverlapPoint({5, 0}));
    EXPECT_FALSE(wall->OverlapPoint({7, 0}));
}

TEST_F(PhysicsQueries, QueriesSeeChangesWithoutAStep) {
    // Made this frame: found at once.
    BoxCollider2D* fresh = Box("Fresh", {0, -5}, {2, 2});
    // No step is run between creating the box and this ray, so the query itself has to pick up the
    // new collider.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, -1}, 10).collider, fresh);
    // A disabled collider or an inactive entity is not found.
    fresh->SetEnabled(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, -1}, 10));
    fresh->SetEnabled(true);
    fresh->entity()->SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, -1}, 10));
    fresh->entity()->SetActive(true);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, -1}, 10).collider, fresh);
    // A new size is built before the next query.
    fresh->SetSize({2, 8});
    // The box grows about its centre at y = -5, so a height of 8 lifts its top from -4 to -1.
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {0, -1}, 10).distance, 1, 1e-3f);
    // The "Ignore Raycast" layer is left out of the default mask.
    fresh->entity()->SetLayer(kIgnoreRaycastLayer);
    Step();
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, -1}, 10));
    // The collider is still there: naming every layer explicitly finds it again.
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {0, -1}, 10, kAllLayers));
}

// Layers that only colliders without a rigidbody use are searched in a tree of their own: it must
// follow those colliders' moves and switches, and a rigidbody on the layer must be found as well.
TEST_F(PhysicsQueries, StaticCollidersAreFoundAfterChangesAndBesideBodies) {
    // No collider from SetUp uses this layer, so the ledge is alone on it until the ball is added.
    constexpr int kLedges = 12;
    const int mask = 1 << kLedges;
    BoxCollider2D* ledge = Box("Ledge", {0, -20}, {2, 1}, kLedges);
    // Runs a new query on each call, so the same ray can be repeated after every change.
    auto down = [&] { return Physics2D::Raycast({0, -15}, {0, -1}, 10, mask); };
    // The ledge's top is half a unit above its centre: from y = -15 down to -19.5 is 4.5. After
    // the move to y = -18 it is 2.5.
    EXPECT_NEAR(down().distance, 4.5f, 1e-3f);
    ledge->entity()->transform().SetPosition({0, -18, 0});
    Step();
    EXPECT_NEAR(down().distance, 2.5f, 1e-3f);
    EXPECT_EQ(Physics2D::OverlapCircle({0, -17.4f}, 0.2f, mask), ledge);
    ledge->entity()->transform().SetPosition({30, -18, 0});
    Step();
    // The old place has to be empty for every kind of query, not just for the ray.
    EXPECT_FALSE(down());
    EXPECT_FALSE(Physics2D::RaycastAny({0, -15}, {0, -1}, 10, mask));
    EXPECT_EQ(Physics2D::OverlapCircle({0, -17.4f}, 0.2f, mask), nullptr);
    ledge->entity()->transform().SetPosition({0, -18, 0});
    ledge->SetEnabled(false);
    Step();
    EXPECT_FALSE(down());
    ledge->SetEnabled(true);
    // Enabling needs no step, and the ledge appears at the position it was given just before it
    // was disabled.
    EXPECT_EQ(down().collider, ledge);

    Rigidbody2D* ball = Ball("Ball", {0, -16}, 0.5f, kLedges);
    ball->SetGravityScale(0);
    // The ball's top at y = -15.5 lies above the ledge, so the nearest hit is now a collider with
    // a body.
    EXPECT_EQ(down().entity, ball->entity());
    EXPECT_NEAR(down().distance, 0.5f, 1e-3f);
    EXPECT_EQ(Physics2D::OverlapPoint({0, -16}, mask), ball->entity()->GetComponent<Collider2D>());
    scene().Destroy(ball->entity());
    Step();
    // With the ball destroyed and a step run, the ray reaches the ledge behind it again.
    EXPECT_EQ(down().collider, ledge);
}

TEST_F(PhysicsQueries, EdgeChainIsSolidFromBothSidesAndCanChange) {
    auto* edge = Make("Border", {0, -20})->AddComponent<EdgeCollider2D>();
    ASSERT_TRUE(edge->SetPoints({{-1, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}}));
    // The first point is repeated to close the chain: five points make four edges.
    EXPECT_EQ(edge->edgeCount(), 4);
    // From inside the closed chain and from outside.
    EXPECT_NEAR(Physics2D::Raycast({0, -20}, {1, 0}, 5).distance, 1, 1e-3f);
    EXPECT_NEAR(Physics2D::Raycast({3, -20}, {-1, 0}, 5).distance, 2, 1e-3f);
    edge->SetPoints({{-3, 3}, {-3, -3}});
    // The new chain is a single line at x = -3, so nothing is left of the old right side.
    EXPECT_FALSE(Physics2D::Raycast({0, -20}, {1, 0}, 5));
    EXPECT_NEAR(Physics2D::Raycast({0, -20}, {-1, 0}, 5).distance, 3, 1e-3f);
    // Too few points: reported, the chain stays.
    EXPECT_FALSE(edge->SetPoints({{0, 0}}));
    EXPECT_TRUE(log().Contains("at least 2"));
    // The rejected call left the previous two points, and so one edge, in place.
    EXPECT_EQ(edge->edgeCount(), 1);
}

TEST_F(PhysicsQueries, CapsuleHasRoundEnds) {
    auto* capsule = Make("Capsule", {0, -10})->AddComponent<CapsuleCollider2D>();
    capsule->SetSize({1, 3});
    struct Case {
        Vector2 origin, dir;
        float distance;
    };
    // The caps have radius 0.5 and centres 1 above and below the middle. At x = 0.45 the cap rises
    // sqrt(0.25 - 0.2025), about 0.218, above its centre, which gives 5 - 1 - 0.218 = 3.782.
    const Case cases[] = {
        {{0, -5}, {0, -1}, 5 - 1.5f},                                      // top of the cap
        {{0.45f, -5}, {0, -1}, 5 - 1.0f - std::sqrt(0.25f - 0.45f * 0.45f)},  // down the cap's side
        {{5, -10}, {-1, 0}, 4.5f},                                         // the straight side
    };
    for (const Case& c : cases) EXPECT_NEAR(Physics2D::Raycast(c.origin, c.dir, 10).distance, c.distance, 2e-3f);
    capsule->SetDirection(CapsuleDirection2D::Horizontal);
    // Shorter than wide along its axis: a circle as wide as the capsule is tall.
    EXPECT_NEAR(Physics2D::Raycast({5, -10}, {-1, 0}, 10).distance, 5 - 1.5f, 2e-3f);
}

TEST(LayerMaskNames, MasksFromNames) {
    // This test has no fixture, so it resets the shared names itself, both before and after.
    LayerMask::ResetNames();
    ASSERT_TRUE(LayerMask::SetLayerName(8, "Ground"));
    ASSERT_TRUE(LayerMask::SetLayerName(9, "Enemy"));
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    // An unknown name gives -1, which must be checked for before it is used as a shift.
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Enemy"}), (1 << 8) | (1 << 9));
    LogCapture cap;
    // An unknown name adds no bit and is logged, while the known names still count.
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Nope"}), 1 << 8);
    EXPECT_TRUE(cap.Contains("Nope"));
    EXPECT_FALSE(LayerMask::SetLayerName(10, "Ground"));  // a name names one layer
    // Layer indices end at 31, one for each bit of the mask.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Far"));
    EXPECT_EQ(LayerMask::LayerToName(9), "Enemy");
    LayerMask::ResetNames();
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
}

}  // namespace
}  // namespace physics_test
