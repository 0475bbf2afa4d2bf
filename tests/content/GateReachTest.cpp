#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "app/ContentCheck.h"
#include "run/TiledMap.h"

using nlohmann::json;

namespace {

// Small rooms in world units (20 x 12, centre at the origin, floor top at -5), written as Tiled JSON so
// the checker reads them through the real loader.
struct Room {
    json objects = json::array();
    int next = 1;

    // A box given by its world corners.
    Room& Box(float x0, float y0, float x1, float y1, const char* type = "") {
        objects.push_back({{"id", next++},
                           {"name", ""},
                           {"type", type},
                           {"x", (x0 + 10) * 32},
                           {"y", (6 - y1) * 32},
                           {"width", (x1 - x0) * 32},
                           {"height", (y1 - y0) * 32}});
        return *this;
    }
    Room& OneWay(float x0, float x1, float top) { return Box(x0, top - 0.5f, x1, top, "Platform"); }
    // The gate standing on a floor at height `top`.
    Room& Gate(float x, float top) {
        objects.push_back({{"id", next++},
                           {"name", "exit"},
                           {"type", "Gate"},
                           {"x", (x - 0.75f + 10) * 32},
                           {"y", (6 - top - 2.5f) * 32},
                           {"width", 48},
                           {"height", 80},
                           {"properties", {{{"name", "scanRadius"}, {"type", "float"}, {"value", 0.6}}}}});
        return *this;
    }
    // A point object: an "Enemy" with its template or a "Spawner" with the enemy it makes.
    Room& Thing(const char* type, float x, float y) {
        const bool spawner = std::string(type) == "Spawner";
        objects.push_back({{"id", next++},
                           {"name", ""},
                           {"type", type},
                           {"x", (x + 10) * 32},
                           {"y", (6 - y) * 32},
                           {"width", 0},
                           {"height", 0},
                           {"point", true},
                           {"properties",
                            {{{"name", spawner ? "enemy" : "template"}, {"type", "string"}, {"value", "Enemy/Walking"}}}}});
        return *this;
    }
    std::shared_ptr<TiledMap> Map() const {
        json doc = {{"type", "map"},          {"width", 20},         {"height", 12},
                    {"tilewidth", 32},        {"tileheight", 32},    {"infinite", false},
                    {"layers", {{{"name", "Level"}, {"type", "objectgroup"}, {"objects", objects}}}}};
        std::string error;
        auto map = TiledMap::Parse("Test/Room", doc.dump(), error);
        EXPECT_TRUE(map) << error;
        return map;
    }
};

// Floor and walls around the room.
Room Frame() {
    Room r;
    r.Box(-10, -6, 10, -5).Box(-10, -5, -9, 6).Box(9, -5, 10, 6).Box(-9, 5, 9, 6);
    return r;
}

}  // namespace

// What the character can and cannot do without perks: a single jump of about 1.75 units, about 3.5 units
// across at a run, no wall jump. Each case differs from a reachable one in one measure.
TEST(GateReach, FollowsTheCharactersJump) {
    struct Case {
        const char* what;
        std::function<void(Room&)> build;
        bool reachable;
    };
    const std::vector<Case> cases = {
        {"gate on the floor", [](Room& r) { r.Gate(6, -5); }, true},
        {"one-way platform 1.5 up", [](Room& r) { r.OneWay(2, 7, -3.5f).Gate(5, -3.5f); }, true},
        {"one-way platform 2.25 up", [](Room& r) { r.OneWay(2, 7, -2.75f).Gate(5, -2.75f); }, false},
        {"two one-way steps of 1.5 side by side", [](Room& r) { r.OneWay(-2, 2, -3.5f).OneWay(3, 7, -2).Gate(5, -2); },
         true},
        {"one-way platform reached only from below", [](Room& r) { r.OneWay(-9, 9, -3.5f).Gate(5, -3.5f); }, false},
        {"solid step 1.25 high", [](Room& r) { r.Box(3, -5, 9, -3.75f).Gate(7, -3.75f); }, true},
        {"solid wall 2.5 high", [](Room& r) { r.Box(3, -5, 9, -2.5f).Gate(7, -2.5f); }, false},
        {"ledge 2.5 across a pit", [](Room& r) { r.Box(-9, -5, -1, -3).Box(1.5f, -5, 9, -3).Gate(6, -3); }, true},
        {"ledge 6 across a pit", [](Room& r) { r.Box(-9, -5, -3, -3).Box(3, -5, 9, -3).Gate(6, -3); }, false},
        {"gate sealed in a box", [](Room& r) { r.Box(3, -5, 3.5f, 5).Gate(6, -5); }, false},
        {"ceiling too low to jump onto the shelf",
         [](Room& r) { r.Box(-9, -4.2f, 2, 5).OneWay(4, 8, -3.5f).Gate(6, -3.5f); }, true},
    };
    for (const Case& c : cases) {
        Room r = Frame();
        // The start is on a raised floor in the "ledge" cases, on the floor otherwise.
        c.build(r);
        auto map = r.Map();
        ASSERT_TRUE(map) << c.what;
        const float startY = std::string(c.what).find("ledge") != std::string::npos ? -2.5f : -4.5f;
        GateReach::Result res = GateReach::Check(*map, {-7, startY});
        EXPECT_TRUE(res.startOnGround) << c.what << ": " << res.why;
        EXPECT_EQ(res.reached, c.reachable) << c.what << ": " << res.why;
        if (!res.reached) {
            EXPECT_NE(res.why.find("cannot be reached"), std::string::npos) << c.what;
        }
    }
}

TEST(GateReach, ExplainsABadStart) {
    Room r = Frame();
    r.Gate(6, -5);
    auto map = r.Map();
    ASSERT_TRUE(map);
    GateReach::Result inWall = GateReach::Check(*map, {-9.5f, 0});
    EXPECT_FALSE(inWall.reached);
    EXPECT_NE(inWall.why.find("inside the level geometry"), std::string::npos) << inWall.why;
}

// The gate on a pillar that splits the room: with its barrier closed the far half cannot be reached, and
// the pillar stops every shot, so what waits there is never killed and the gate never opens.
TEST(GateReach, FindsEnemiesCutOffBehindTheBarrier) {
    Room r = Frame();
    r.Box(-1, -5, 1, -2).OneWay(-4, -1, -3.5f).Gate(0, -2);
    r.Thing("Enemy", -6, -4.5f).Thing("Spawner", -3, 0).Thing("Enemy", 6, -4.5f).Thing("Spawner", 5, -4);
    auto map = r.Map();
    ASSERT_TRUE(map);
    const engine::Vector2 start{-7, -3.5f};
    ASSERT_TRUE(GateReach::Check(*map, start).reached) << "the gate itself is reachable with the barrier open";
    const std::vector<std::string> cut = GateReach::CutOff(*map, start);
    ASSERT_EQ(cut.size(), 2u) << ::testing::PrintToString(cut);
    EXPECT_NE(cut[0].find("enemy 'Enemy/Walking' at (6.00, -4.50)"), std::string::npos) << cut[0];
    EXPECT_NE(cut[1].find("spawner of 'Enemy/Walking' at (5.00, -4.00)"), std::string::npos) << cut[1];

    // With the gate on the floor and no pillar, a shot from the step clears the barrier.
    Room open = Frame();
    open.OneWay(-4, -1, -3.5f).Gate(0, -5).Thing("Enemy", 4, 1);
    auto openMap = open.Map();
    ASSERT_TRUE(openMap);
    EXPECT_TRUE(GateReach::CutOff(*openMap, start).empty());
}
