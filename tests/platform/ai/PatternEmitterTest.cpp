/*
 * Checks bullet patterns by running a PatternEmitter over stepped time and watching each bullet
 * through the onBullet hook. The fixture registers a bullet template and builds an emitter that
 * holds one shot and does not loop; a test may change the hook or the looping before it calls
 * StartPattern. After stepping, the tests compare firing angles, bullet counts and whether the
 * pattern still runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ObjectPool.h"
#include "platform/Resources.h"
#include "platform/ai/PatternEmitter.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// Brings an angle into the range from 0 up to 360, so that equal directions compare equal: -30
// becomes 330, and 360 becomes 0.
float Norm(float deg) {
    float a = std::fmod(deg, 360.0f);
    if (a < 0) a += 360.0f;
    // Rounding can leave a zero angle just under a full turn, such as 359.9995, which would
    // compare as almost 360 away from 0.
    if (a > 359.999f) a = 0;
    return a;
}

// Keeps the angle the emitter reported apart from the rotation the bullet really has, so a test
// can check both.
struct Shot {
    float angle;
    float rotationZ;
    Vector3 position;
    int volley;
};

struct PatternEmitterTest : testing_support::AppFixture {
    const EntityTemplate* bullet = nullptr;
    std::vector<Shot> shots;

    void SetUp() override {
        AppFixture::SetUp();
        Resources::RegisterTemplate("Test/PatternBullet", [](Entity& e) { e.SetTag("EnemyBullet"); });
        bullet = Resources::FindTemplate("Test/PatternBullet");
    }

    PatternEmitter* MakeEmitter(const PatternShot& shot, Vector3 pos = {}, float rotZ = 0,
                                bool mirrored = false) {
        Entity* e = scene().CreateEntity("emitter");
        e->transform().SetPosition(pos);
        e->transform().SetLocalEulerAngles({0, 0, rotZ});
        if (mirrored) e->transform().SetLocalScale({-1, 1, 1});
        auto* em = e->AddComponent<PatternEmitter>();
        em->shots = {shot};
        em->SetBulletTemplate(bullet);
        em->loop = false;
        // Reads the transform at the moment of firing. The lambda captures the fixture, and a test
        // that needs another reaction assigns its own hook over this one.
        em->onBullet = [this](Entity& b, const PatternBullet& info) {
            shots.push_back(
                {info.angleDeg, b.transform().eulerAngles().z, b.transform().position(), info.volley});
        };
        return em;
    }
};

}  // namespace

TEST_F(PatternEmitterTest, VolleysPointWhereTheirPatternSays) {
    struct Case {
        const char* name;
        PatternShot shot;
        float rotZ;
        bool mirrored;
        std::vector<float> expected;  // every bullet of every volley, in firing order
    };
    auto shot = [](PatternKind k, int count) {
        PatternShot s;
        s.kind = k;
        s.count = count;
        return s;
    };
    PatternShot fan5 = shot(PatternKind::Fan, 5);
    fan5.spreadDeg = 60;
    PatternShot fanTurned = shot(PatternKind::Fan, 3);
    fanTurned.spreadDeg = 90;
    PatternShot single = shot(PatternKind::Fan, 1);
    single.angleDeg = 10;
    PatternShot ring4 = shot(PatternKind::Ring, 4);
    PatternShot ring3 = shot(PatternKind::Ring, 3);
    PatternShot spiral = shot(PatternKind::Spiral, 2);
    spiral.turnSpeedDeg = 90;
    spiral.shotsPerBurst = 3;
    spiral.shotInterval = 0.5f;
    PatternShot wave = shot(PatternKind::Wave, 1);
    wave.waveAmplitudeDeg = 30;
    wave.waveFrequency = 1;
    wave.shotsPerBurst = 3;
    wave.shotInterval = 0.25f;
    // A fan splits its spread into count - 1 gaps: 60 / 4 = 15 degrees, from -30 to 30. Mirroring
    // turns an angle a into 180 - a, so 0, 120, 240 become 180, 60, 300. The spiral turns 90 x 0.5
    // = 45 degrees between volleys, with its arms 180 apart. The wave follows 30 x sin(360 x t),
    // giving 0, 30 and 0 at 0, 0.25 and 0.5 s.
    const Case cases[] = {
        {"fan of five", fan5, 0, false, {-30, -15, 0, 15, 30}},
        {"fan on a turned emitter", fanTurned, 90, false, {45, 90, 135}},
        {"single shot with an offset", single, 0, false, {10}},
        {"ring of four", ring4, 0, false, {0, 90, 180, 270}},
        {"ring on a mirrored emitter", ring3, 0, true, {180, 60, 300}},
        {"two-arm spiral turning", spiral, 0, false, {0, 180, 45, 225, 90, 270}},
        {"wave sweeping", wave, 0, false, {0, 30, 0}},
    };
    for (const Case& c : cases) {
        shots.clear();
        PatternEmitter* em = MakeEmitter(c.shot, {2, 3, 0}, c.rotZ, c.mirrored);
        ASSERT_TRUE(em->StartPattern(0)) << c.name;
        // Long enough for the slowest case, the spiral, whose third volley is due at 1.0 s.
        StepSeconds(1.2f);
        ASSERT_EQ(shots.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < shots.size(); ++i) {
            EXPECT_NEAR(Norm(shots[i].angle), Norm(c.expected[i]), 0.01f) << c.name << " bullet " << i;
            EXPECT_NEAR(Norm(shots[i].rotationZ), Norm(c.expected[i]), 0.01f) << c.name << " bullet " << i;
            EXPECT_NEAR(Vector3::Distance(shots[i].position, {2, 3, 0}), 0, 1e-4f) << c.name;
        }
        EXPECT_FALSE(em->isRunning()) << c.name << ": a one-off sequence ends";
        Destroy(em->entity());
        StepFrames(1);
    }
}

TEST_F(PatternEmitterTest, BurstsKeepTheirScheduleAndReuseGivenBackBullets) {
    PatternShot s;
    s.kind = PatternKind::Ring;
    s.count = 8;
    s.shotsPerBurst = 3;
    s.shotInterval = 0.1f;
    s.burstCount = 2;
    // Counted from the last volley of a burst, not from its start: 0.4 + 0.5 puts the second burst
    // at 0.9.
    s.burstInterval = 0.5f;
    PatternEmitter* em = MakeEmitter(s);
    ObjectPool& pool = ObjectPool::Of(scene());
    // The delay of 0.05 s is shorter than the 0.1 s between volleys, so all eight bullets are back
    // in the pool when the next ring needs them.
    em->onBullet = [&](Entity& b, const PatternBullet&) { pool.GiveBack(&b, 0.05f); };
    ASSERT_TRUE(em->StartPattern(0.2f));
    // Volleys are due at 0.2, 0.3, 0.4 and, after the pause, at 0.9, 1.0, 1.1.
    const struct {
        // Times since the start, chosen between due volleys so that a frame of rounding cannot
        // change the count. Three volleys of eight make 24, and both bursts make 48.
        float at;
        int fired;
    } checkpoints[] = {{0.15f, 0}, {0.25f, 8}, {0.45f, 24}, {0.85f, 24}, {0.95f, 32}, {1.5f, 48}, {3.0f, 48}};
    float now = 0;
    for (const auto& cp : checkpoints) {
        StepSeconds(cp.at - now);
        now = cp.at;
        EXPECT_EQ(em->bulletsFired(), cp.fired) << "at " << cp.at << " s";
    }
    EXPECT_FALSE(em->isRunning());
    // Each bullet went back before the next volley, so one ring's worth was ever made.
    EXPECT_EQ(pool.CreatedCount(bullet), 8u);
}

TEST_F(PatternEmitterTest, StoppingOrDeactivatingHaltsAnEndlessPattern) {
    PatternShot s;
    s.kind = PatternKind::Fan;
    s.count = 3;
    s.burstCount = 0;  // until stopped
    s.burstInterval = 0.1f;
    PatternEmitter* em = MakeEmitter(s);
    em->loop = true;
    ASSERT_TRUE(em->StartPattern());
    StepSeconds(0.55f);
    const int afterRun = em->bulletsFired();
    // Volleys at 0, 0.1 and so on up to 0.5 s would give 18 bullets; asking for 15 allows one
    // volley to slip past the end.
    EXPECT_GE(afterRun, 15);
    em->StopPattern();
    StepSeconds(1);
    EXPECT_EQ(em->bulletsFired(), afterRun);

    ASSERT_TRUE(em->StartPattern());
    StepSeconds(0.25f);
    const int beforeOff = em->bulletsFired();
    // The count runs on across restarts. About three volleys fit into 0.25 s, fewer than the first
    // run fired, so a count starting again from zero would fail here.
    EXPECT_GT(beforeOff, afterRun);
    em->entity()->SetActive(false);
    // Switching the entity back on must not resume the pattern; it takes a new StartPattern call.
    em->entity()->SetActive(true);
    StepSeconds(1);
    EXPECT_EQ(em->bulletsFired(), beforeOff) << "deactivation ends the pattern like any routine";
    EXPECT_FALSE(em->isRunning());
}

TEST_F(PatternEmitterTest, AimedShotsAndLookAtFaceTheTarget) {
    Entity* player = scene().CreateEntity("player");
    player->SetTag("Player");
    player->transform().SetPosition({1, 5, 0});
    PatternShot s;
    s.aimAtTarget = true;
    PatternEmitter* em = MakeEmitter(s, {1, 0, 0}, 0);
    em->aimTag = "Player";
    em->StartPattern();
    StepFrames(1);
    ASSERT_EQ(shots.size(), 1u);
    // The target is straight above the emitter, from (1, 0) to (1, 5), which is 90 degrees.
    EXPECT_NEAR(shots[0].angle, 90, 0.01f);

    Entity* turret = scene().CreateEntity("turret");
    turret->transform().SetPosition({2, 2, 0});
    LookAt2D(turret->transform(), {-1, 2});
    EXPECT_NEAR(Norm(turret->transform().eulerAngles().z), 180, 0.01f);
    // The last argument is added to the direction: straight up is 90 degrees, and 90 - 90 leaves
    // 0. This suits a picture drawn pointing up.
    LookAt2D(turret->transform(), {2, 5}, -90);
    EXPECT_NEAR(Norm(turret->transform().eulerAngles().z), 0, 0.01f);
    LookAt2D(turret->transform(), {2, 2});  // on the point itself: the facing stays
    EXPECT_NEAR(Norm(turret->transform().eulerAngles().z), 0, 0.01f);
}

TEST_F(PatternEmitterTest, PatternsThatWouldFireWithoutTimePassingAreRefused) {
    PatternShot s;
    s.burstCount = 0;
    // An endless run of single shots with no pause would fire forever within one frame, so
    // StartPattern returns false and logs the reason.
    s.burstInterval = 0;
    s.shotsPerBurst = 1;
    PatternEmitter* em = MakeEmitter(s);
    EXPECT_FALSE(em->StartPattern());
    EXPECT_TRUE(log().Contains("no time between them"));
    // An emitter without shots is refused as well, and neither refused start may fire a bullet.
    em->shots.clear();
    EXPECT_FALSE(em->StartPattern());
    StepFrames(2);
    EXPECT_EQ(em->bulletsFired(), 0);
}
