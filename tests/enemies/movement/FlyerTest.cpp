// The hovering shooter, the flyer and the diver: where they stop, when they fire and where they go.
#include <algorithm>
#include <vector>

#include "enemies/movement/EnemyFlying.h"
#include "enemies/movement/EnemyMovementHV.h"
#include "enemies/movement/FlyTowardPlayer.h"
#include "enemies/movement/MovementFixture.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/ai/PatternEmitter.h"

namespace movement_test {
namespace {

// Shared base for the three flying movers. At returns the exact position, which the tests look up
// in the mover's own waypoint list without a tolerance; this works because the movers land
// precisely on their points.
class FlyerTest : public MovementFixture {
protected:
    engine::Vector3 At(const engine::Entity* e) const { return e->transform().position(); }
};

TEST_F(FlyerTest, HoverFiresOnceOnEachWaypointInACycleOfFive) {
    // The bullet template builds an empty entity, since the test watches only whether the emitter
    // runs, not what it fires.
    engine::Resources::RegisterTemplate("Test/HoverBullet", [](engine::Entity&) {});
    engine::Entity* e = EnemyAt({0, 3, 0});
    // A falling body: the hoverer must still land exactly on its waypoints.
    e->AddComponent<engine::Rigidbody2D>();
    e->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
    engine::Entity* gun = e->CreateChild("Gun");
    auto* emitter = gun->AddComponent<engine::PatternEmitter>();
    engine::PatternShot shot;
    shot.bullet = engine::Resources::FindTemplate("Test/HoverBullet");
    shot.burstCount = 0;  // keeps firing until stopped
    shot.burstInterval = 0.1f;
    emitter->shots = {shot};
    // The gun is listed on the Enemy component before the mover is added, so the link is in place
    // when the mover starts.
    e->GetComponent<Enemy>()->m_goShotCtrlList = {gun->ref()};
    auto* hover = e->AddComponent<EnemyMovementHV>();
    hover->speed = 4;

    std::vector<int> firedAt;  // the waypoint stood on when each volley series began
    bool running = false;
    float firstRun = -1, lastStop = -1;
    for (int i = 0; i < 60 * 45; ++i) {
        StepFrames(1);
        bool now = emitter->isRunning();
        // Only the change from stopped to running counts as a new series, so a volley lasting many
        // frames gives one entry.
        if (now && !running) {
            const auto& pts = hover->posList1;
            auto it = std::find(pts.begin(), pts.end(), At(e));
            ASSERT_NE(it, pts.end()) << "fired off its waypoints, at " << At(e).x << ", " << At(e).y;
            firedAt.push_back(static_cast<int>(it - pts.begin()));
            firstRun = engine::Time::time;
        }
        if (!now && running && firstRun >= 0) {
            lastStop = engine::Time::time;
            EXPECT_NEAR(lastStop - firstRun, 0.5f, 0.05f) << "fires for half a second";
        }
        running = now;
    }
    // Ten series are two full rounds, so the step from the fifth waypoint back to the first is
    // checked as well.
    ASSERT_GE(firedAt.size(), 10u);
    for (size_t k = 0; k < firedAt.size(); ++k)
        EXPECT_EQ(firedAt[k], static_cast<int>(k % 5)) << "visit " << k;
}

TEST_F(FlyerTest, FlyerStopsOnEachWaypointInTurn) {
    auto* flyer = EnemyAt({0, 3, 0})->AddComponent<EnemyFlying>();
    flyer->speed = 6;
    std::vector<int> visits;
    float arrivedAt = 0;
    // Index of the waypoint the flyer stands on, or -1 while it is between points.
    int on = -1;
    for (int i = 0; i < 60 * 25; ++i) {
        StepFrames(1);
        const auto& pts = flyer->posList;
        auto it = std::find(pts.begin(), pts.end(), At(flyer->entity()));
        int here = it == pts.end() ? -1 : static_cast<int>(it - pts.begin());
        // Leaving is handled before arriving, so the stay is measured against the old arrival time
        // before that is overwritten.
        if (here != on) {
            if (on >= 0) {
                // 1.5 s after its shot it leaves; a point reached within the next 0.5 s waits for that.
                float stay = engine::Time::time - arrivedAt;
                // The stay runs from 1.5 s to 1.5 + 0.5 = 2.0 s, and each limit is widened by 0.05
                // s because times are seen only once per frame.
                EXPECT_GE(stay, 1.45f) << "stayed on " << on;
                EXPECT_LE(stay, 2.05f) << "stayed on " << on;
            }
            if (here >= 0) {
                visits.push_back(here);
                arrivedAt = engine::Time::time;
            }
            on = here;
        }
    }
    ASSERT_GE(visits.size(), 6u);
    for (size_t k = 0; k < visits.size(); ++k) EXPECT_EQ(visits[k], static_cast<int>(k % 5));
    // Waypoints lie between 3.5 below and 5 above the start on both axes. From (0, 3) that gives x
    // from -3.5 to 5 and y from -0.5 to 8.
    for (const engine::Vector3& p : flyer->posList) {
        EXPECT_GE(p.x, -3.5f);
        EXPECT_LE(p.x, 5);
        EXPECT_GE(p.y, 3 - 3.5f);
        EXPECT_LE(p.y, 3 + 5);
    }
}

TEST_F(FlyerTest, DiverHopsOnlyToTheFirstFourPointsThenDivesAtTheCharacter) {
    // A fixed seed repeats the same picks on every run, so the counts below do not vary by chance.
    engine::Random::InitState(7);
    // The character is 6 across and 8 down from the diver's start, a distance of 10, so the near
    // approach checked at the end has to come from movement.
    Character({6, -4, 0});
    hub->gameState = GameState::Win;  // no touch damage in the way
    auto* diver = EnemyAt({0, 4, 0})->AddComponent<FlyTowardPlayer>();
    std::vector<int> rests;
    engine::Vector3 last = At(diver->entity());
    float still = 0, closest = 1e9f;
    bool counted = false;
    for (int i = 0; i < 60 * 5 * 45; ++i) {
        StepFrames(1);
        engine::Vector3 p = At(diver->entity());
        closest = std::min(closest, engine::Vector3::Distance(p, player->transform()->position()));
        if (p == last) {
            still += frameDt;
        } else {
            still = 0;
            counted = false;
        }
        last = p;
        // The pause after the third hop: it stands on the point that hop went to.
        if (still > 0.3f && !counted) {
            // One entry per rest: the flag stays set until the diver moves again, however long the
            // pause lasts.
            counted = true;
            const auto& pts = diver->posList1;
            auto it = std::find(pts.begin(), pts.end(), p);
            ASSERT_NE(it, pts.end()) << "rested off its waypoints";
            rests.push_back(static_cast<int>(it - pts.begin()));
        }
    }
    // Forty rests average ten for each of four points, enough for a missing fifth point to mean
    // something.
    ASSERT_GE(rests.size(), 40u);
    EXPECT_EQ(std::count(rests.begin(), rests.end(), 4), 0) << "the fifth point is never picked";
    for (int k = 0; k < 4; ++k) EXPECT_GT(std::count(rests.begin(), rests.end(), k), 0) << "point " << k;
    EXPECT_LT(closest, 0.5f) << "the dives reach the character";
}

}  // namespace
}  // namespace movement_test
