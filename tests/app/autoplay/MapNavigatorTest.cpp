// The bot's surface graph on a small level built in code: what it can walk, what it must jump, what it
// can never reach, and that a one-way platform is entered from below while a solid one is not.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "core/MapLayers.h"
#include "app/autoplay/MapNavigator.h"
#include "support/TestApp.h"

namespace {

class MapNavigatorTest : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        MapLayers::EnsureNames();
        Block("Floor", {0, -8}, {32, 2});  // top at y = -7
    }
    void Block(const char* name, engine::Vector2 centre, engine::Vector2 size, bool oneWay = false) {
        engine::Entity* e = scene().CreateEntity(name);
        e->SetLayer(MapLayers::kGround);
        e->transform().SetPosition({centre.x, centre.y, 0});
        auto* box = e->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        if (oneWay) {
            e->AddComponent<engine::PlatformEffector2D>();
            box->SetUsedByEffector(true);
        }
    }
    int Build() {
        StepFrames(1);
        return nav.Build(engine::Rect(-16, -9, 32, 18), 1 << MapLayers::kGround);
    }
    bool Reach(engine::Vector2 from, engine::Vector2 to) {
        return nav.Path(nav.NodeUnder(from), nav.NodeUnder(to), path);
    }
    bool PathJumps() {
        for (size_t i = 1; i < path.size(); ++i)
            if (nav.LinkBetween(path[i - 1], path[i]) == MapNavigator::Link::Jump) return true;
        return false;
    }
    MapNavigator nav;
    std::vector<int> path;
};

TEST_F(MapNavigatorTest, FloorIsOneWalkableSurface) {
    EXPECT_EQ(Build(), 64);  // one node per half-unit column
    ASSERT_TRUE(Reach({-15, -6}, {15, -6}));
    EXPECT_FALSE(PathJumps());
    EXPECT_NEAR(nav.node(path.back()).point.y, -7, 1e-3);
}

TEST_F(MapNavigatorTest, LowLedgeTakesAJumpAndAHighWallCutsTheMapInTwo) {
    Block("Ledge", {-4, -6.4f}, {2, 1.2f});   // top at -5.8: 1.2 above the floor
    Block("Wall", {6, -4}, {1, 6});           // top at -1: 6 above the floor, floor to ceiling of any jump
    Build();
    ASSERT_TRUE(Reach({-12, -6}, {-4, -5}));
    EXPECT_TRUE(PathJumps());
    EXPECT_NEAR(nav.node(path.back()).point.y, -5.8f, 1e-3);
    EXPECT_FALSE(Reach({-12, -6}, {12, -6})) << "a 6-unit wall is out of a 1.75-unit jump";
}

TEST_F(MapNavigatorTest, OneWayPlatformFromBelowButNotASolidOneUnderACeiling) {
    Block("OneWay", {-8, -5.6f}, {4, 0.2f}, true);  // top at -5.5, thin, passable from below
    Block("Shelf", {8, -5.6f}, {4, 0.2f});          // same height, solid
    Block("Roof", {8, -4.4f}, {12, 0.4f});          // a low roof over the solid shelf and its approach
    Build();
    EXPECT_TRUE(Reach({-14, -6}, {-8, -5}));
    // The solid shelf can only be reached by jumping round its end, and the roof leaves no arc for that.
    EXPECT_FALSE(Reach({-14, -6}, {8, -5}));
}

TEST_F(MapNavigatorTest, OneWayPlatformHoldsTheFeetFromAboveSoTheWayDownIsOffItsEnd) {
    Block("OneWay", {0, -4.25f}, {5, 0.5f}, true);  // top at -4: 3 over the floor, from x -2.5 to 2.5
    Build();
    ASSERT_TRUE(Reach({0.75f, -3.5f}, {0.75f, -6.5f}));
    bool offTheEnd = false;
    for (size_t i = 1; i < path.size(); ++i) {
        const engine::Vector2 a = nav.node(path[i - 1]).point, b = nav.node(path[i]).point;
        if (a.y > -4.5f && b.y < -6.5f) offTheEnd = std::fabs(a.x) > 2.0f;  // the step down from the platform
    }
    EXPECT_TRUE(offTheEnd) << "the path drops through the platform it stands on";
}

}  // namespace
