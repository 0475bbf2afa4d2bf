// The reach check's jump against the real character, built from its template and steered through the
// input axis and the jump button: whatever the check calls reachable the character climbs. The check may
// be stricter than play (it does not count on the legs lifting the body onto an edge, nor on jumping up
// through a one-way platform, which the collision push allows only sometimes), never more generous.
#include <nlohmann/json.hpp>

#include <cctype>

#include "app/ContentCheck.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "player/PlayerFixture.h"
#include "core/MapLayers.h"
#include "run/TiledMap.h"

using nlohmann::json;

namespace {

constexpr float kFloorTop = -5;
enum : int { kNo = 0, kYes = 1, kMaybe = 2 };

struct Obstacle {
    const char* what;
    float x0, x1, top;
    bool oneWay;
    float takeOffX;  // where the character jumps after a run-up from the left
    bool checkReaches;
    int play;  // kYes, kNo, or kMaybe where play may do better than the check
};

class ReachAgreesWithPlayTest : public PlayerFixture, public ::testing::WithParamInterface<Obstacle> {
protected:
    void TearDown() override {
        engine::Input::SetVirtualAxis("Horizontal", 0);
        engine::Input::SetVirtualButton("Jump", false);
        PlayerFixture::TearDown();
    }

    void Box(float x0, float y0, float x1, float y1, bool oneWay) {
        MapLayers::EnsureNames();
        engine::Entity* e = scene().CreateEntity(oneWay ? "OneWay" : "Solid");
        e->SetLayer(MapLayers::kGround);
        e->SetTag(oneWay ? "Platform" : "Ground");
        e->transform().SetPosition({(x0 + x1) / 2, (y0 + y1) / 2, 0});
        auto* box = e->AddComponent<engine::BoxCollider2D>();
        box->SetSize({x1 - x0, y1 - y0});
        if (oneWay) {
            e->AddComponent<engine::PlatformEffector2D>();
            box->SetUsedByEffector(true);
        }
    }

    // The same room as a map for the check, with the gate standing on the obstacle.
    static std::shared_ptr<TiledMap> AsMap(const Obstacle& o) {
        auto rect = [](int id, const char* type, float x0, float y0, float x1, float y1) {
            return json{{"id", id},           {"name", ""},           {"type", type},
                        {"x", (x0 + 10) * 32}, {"y", (6 - y1) * 32}, {"width", (x1 - x0) * 32},
                        {"height", (y1 - y0) * 32}};
        };
        const float bottom = o.oneWay ? o.top - 0.5f : kFloorTop;
        const float gateX = (o.x0 + o.x1) / 2;
        json objects = {rect(1, "", -10, -6, 10, kFloorTop), rect(2, "", -10, kFloorTop, -9, 6),
                        rect(3, "", 9, kFloorTop, 10, 6), rect(4, o.oneWay ? "Platform" : "", o.x0, bottom, o.x1, o.top),
                        rect(5, "Gate", gateX - 0.75f, o.top, gateX + 0.75f, o.top + 2.5f)};
        json doc = {{"type", "map"},   {"width", 20},      {"height", 12},
                    {"tilewidth", 32}, {"tileheight", 32}, {"layers", {{{"name", "L"}, {"type", "objectgroup"}, {"objects", objects}}}}};
        std::string error;
        auto map = TiledMap::Parse("Test/Obstacle", doc.dump(), error);
        EXPECT_TRUE(map) << error;
        return map;
    }
};

}  // namespace

TEST_P(ReachAgreesWithPlayTest, CharacterClimbsWhatTheCheckCallsReachable) {
    const Obstacle& o = GetParam();
    auto map = AsMap(o);
    ASSERT_TRUE(map);
    GateReach::Result check = GateReach::Check(*map, {-7, kFloorTop + 0.5f});
    EXPECT_EQ(check.reached, o.checkReaches) << check.why;

    Box(-10, -6, 10, kFloorTop, false);
    Box(o.x0, o.oneWay ? o.top - 0.5f : kFloorTop, o.x1, o.top, o.oneWay);
    SpawnCharacter({-4, kFloorTop + 0.6f, 0}, true);
    StepSeconds(1.5f);
    ASSERT_TRUE(player->isGrounded);
    // A run-up, the jump at the take-off point, steering onto the obstacle for the whole flight.
    engine::Input::SetVirtualAxis("Horizontal", 1);
    for (int i = 0; i < 300 && player->transform()->position().x < o.takeOffX; ++i) StepFrames(1);
    engine::Input::SetVirtualButton("Jump", true);
    float peak = -100;
    for (int i = 0; i < 36; ++i) {
        StepFrames(1);
        if (i == 1) engine::Input::SetVirtualButton("Jump", false);
        peak = std::max(peak, player->transform()->position().y);
    }
    engine::Input::SetVirtualAxis("Horizontal", 0);
    StepSeconds(1.5f);
    const engine::Vector3 at = player->transform()->position();
    const bool onTop = at.y > o.top && at.x > o.x0 && at.x < o.x1;
    const std::string where = "the character ended at (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                              "), its centre peaked at " + std::to_string(peak);
    if (check.reached) {
        EXPECT_TRUE(onTop) << where;
    }
    if (o.play != kMaybe) {
        EXPECT_EQ(onTop, o.play == kYes) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Obstacles, ReachAgreesWithPlayTest,
                         ::testing::Values(
                             Obstacle{"one-way platform 1.5 up", 2, 7, kFloorTop + 1.5f, true, 0.8f, true, kYes},
                             Obstacle{"one-way platform 2.25 up", 2, 7, kFloorTop + 2.25f, true, 0.8f, false, kMaybe},
                             Obstacle{"one-way platform 3 up", 2, 7, kFloorTop + 3, true, 0.8f, false, kNo},
                             Obstacle{"one-way platform 1.5 up from wall to wall", -9, 9, kFloorTop + 1.5f, true, -3.5f,
                                      false, kMaybe},
                             Obstacle{"solid step 1.25 high", 3, 8, kFloorTop + 1.25f, false, 1.8f, true, kYes},
                             Obstacle{"solid step 3 high", 3, 8, kFloorTop + 3, false, 1.8f, false, kNo}),
                         [](const ::testing::TestParamInfo<Obstacle>& i) {
                             std::string n;
                             for (const char* c = i.param.what; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });
