// Freeze, ice and zap on the three movers that react to them: each reaction writes the speed when it
// starts and when it ends, overlapping ones interleave, and every end restores the saved speed.
#include <string>
#include <vector>

#include "enemies/movement/EnemyFlying.h"
#include "enemies/movement/EnemyMovementHV.h"
#include "enemies/movement/EnemyPatrol.h"
#include "enemies/movement/MovementFixture.h"

namespace movement_test {
namespace {

// Plays a timed script of hits against one mover per case and compares its speed at set times. The
// shared test body builds the mover, then steps the clock frame by frame, applying hits as they
// come due and stopping at each check. Two lambdas hide the differences between the movers from
// that loop. A separate fixture covers ice on a hover mover without a run context.
enum class Mover { Walker, Hover, Flyer };
enum class Hit { Freeze, Ice, Zap };  // the zap lasts 0.25 s

struct Event {
    float at;
    Hit hit;
};
struct Expect {
    float at;
    float speed;
};
struct ReactionCase {
    const char* name;
    Mover mover;
    float speed;
    std::vector<Event> events;
    std::vector<Expect> checks;
};

class SpeedReactionTest : public MovementFixture, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(SpeedReactionTest, SpeedFollowsTheReactions) {
    const ReactionCase& c = GetParam();
    engine::Entity* e = EnemyAt({0, 5, 0});
    EnemyPatrol* walker = nullptr;
    EnemyMovementHV* hover = nullptr;
    EnemyFlying* flyer = nullptr;
    switch (c.mover) {
        case Mover::Walker:
            (walker = e->AddComponent<EnemyPatrol>())->walkSpeed = c.speed;
            break;
        case Mover::Hover:
            (hover = e->AddComponent<EnemyMovementHV>())->speed = c.speed;
            break;
        case Mover::Flyer:
            (flyer = e->AddComponent<EnemyFlying>())->speed = c.speed;
            break;
    }
    StepFrames(1);
    auto speed = [&] { return walker ? walker->walkSpeed : hover ? hover->speed : flyer->speed; };
    // The zap goes through the IMoving interface for every mover. Freeze and ice are direct calls
    // on the walker but routines on the other two, so those must be handed to StartRoutine.
    auto apply = [&](Hit h) {
        if (h == Hit::Zap) {
            e->GetComponent<IMoving>()->FreezeFor(0.25f);
        } else if (walker) {
            h == Hit::Freeze ? walker->FreezeShotActive() : walker->IceShotsActive();
        } else if (hover) {
            hover->StartRoutine(h == Hit::Freeze ? hover->FreezeShotA() : hover->IceShotsA());
        } else {
            flyer->StartRoutine(h == Hit::Freeze ? flyer->FreezeShotA() : flyer->IceShotsA());
        }
    };
    const float t0 = engine::Time::time;
    size_t next = 0;
    for (const Expect& x : c.checks) {
        // Due hits are applied in list order before the frame is stepped. Both lists must be in
        // rising time, since next and the clock only move forward, and a hit timed at or after the
        // last check is not applied.
        while (engine::Time::time - t0 < x.at) {
            while (next < c.events.size() && engine::Time::time - t0 >= c.events[next].at)
                apply(c.events[next++].hit);
            StepFrames(1);
        }
        EXPECT_FLOAT_EQ(speed(), x.speed) << "at " << x.at << " s";
    }
}

// Ice halves the current speed, so two hits take 100 to 50 to 25, and the first one to end, near 2
// s, already brings back 100. A zap at 0.2 s ends at 0.45 s and gives the walker its 100 back
// although the freeze has not ended yet. The names become part of the test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Movers, SpeedReactionTest,
    ::testing::Values(ReactionCase{"WalkerZapDuringFreeze",
                                   Mover::Walker,
                                   100,
                                   {{0, Hit::Freeze}, {0.2f, Hit::Zap}},
                                   {{0.1f, 0}, {0.4f, 0}, {0.55f, 100}, {0.9f, 100}, {1.1f, 100}}},
                      ReactionCase{"WalkerTwoIceHits",
                                   Mover::Walker,
                                   100,
                                   {{0, Hit::Ice}, {0.5f, Hit::Ice}},
                                   {{0.2f, 50}, {0.7f, 25}, {2.1f, 100}, {2.6f, 100}}},
                      ReactionCase{"HoverTwoIceHits",
                                   Mover::Hover,
                                   4,
                                   {{0, Hit::Ice}, {0.5f, Hit::Ice}},
                                   {{0.2f, 2}, {0.7f, 1}, {1.9f, 1}, {2.1f, 4}, {2.6f, 4}}},
                      ReactionCase{"HoverZap", Mover::Hover, 4, {{0, Hit::Zap}}, {{0.1f, 0}, {0.35f, 4}}},
                      ReactionCase{
                          "FlyerFreeze", Mover::Flyer, 4, {{0, Hit::Freeze}}, {{0.9f, 0}, {1.1f, 4}}},
                      ReactionCase{"FlyerZapDuringIce",
                                   Mover::Flyer,
                                   4,
                                   {{0, Hit::Ice}, {0.5f, Hit::Zap}},
                                   {{0.3f, 2}, {0.6f, 0}, {0.85f, 4}, {2.1f, 4}}}),
    [](const ::testing::TestParamInfo<ReactionCase>& i) { return std::string(i.param.name); });

class HoverIceTest : public MovementFixture {};

TEST_F(HoverIceTest, IceWithoutARunContextOnlyLogs) {
    auto* hover = EnemyAt({0, 5, 0})->AddComponent<EnemyMovementHV>();
    hover->speed = 4;
    StepFrames(1);
    hover->run = nullptr;  // as in a scene without a run
    hover->StartRoutine(hover->IceShotsA());
    StepSeconds(0.2f);
    EXPECT_TRUE(log().Contains("null gamecontroller"));
    // After 0.2 s a slowed mover would read 2, as in HoverTwoIceHits, so 4 shows that the
    // slow-down was skipped.
    EXPECT_FLOAT_EQ(hover->speed, 4);
}

}  // namespace
}  // namespace movement_test
