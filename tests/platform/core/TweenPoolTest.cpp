/*
 * Checks tweens and the object pool against a running app, where values change only as the fixture
 * advances time. Tween tests start an animation on an entity's transform, step past or partway
 * through its duration, and read the transform back. The pool test takes and gives back copies of
 * a registered template and compares lifecycle counts with the number of copies made. Time scale
 * and the probe's counters are static, so tests restore or clear them.
 */
#include <gtest/gtest.h>

#include "platform/ObjectPool.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "support/TestApp.h"

using namespace engine;

namespace {
struct TweenPoolTest : testing_support::AppFixture {};

// The pool builds the copies itself, so the counters are static and add up over all of them.
class PoolProbe : public Component {
public:
    static int awakes, starts, enables, disables;
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};
int PoolProbe::awakes, PoolProbe::starts, PoolProbe::enables, PoolProbe::disables;
}  // namespace

TEST_F(TweenPoolTest, EveryEaseEndsExactlyOnTarget) {
    for (Ease ease : {Ease::Default, Ease::Linear, Ease::OutBack, Ease::OutElastic, Ease::InBounce, Ease::OutCubic}) {
        Entity* e = scene().CreateEntity("t");
        e->transform().SetPosition({0.3f, -1, 0});
        bool done = false;
        // A duration of 0.37 s does not fall on a 1/60 s frame boundary, so the last frame
        // overshoots and the tween must land on the target itself. The callback writes to a local,
        // which is fine because the tween ends within this pass of the loop.
        TweenPosition(e->transform(), {7.77f, 3.1f, 0}, 0.37f)->SetEase(ease)->OnComplete([&] { done = true; });
        StepSeconds(0.5f);
        EXPECT_EQ(e->transform().position(), (Vector3{7.77f, 3.1f, 0})) << EaseName(ease);
        EXPECT_TRUE(done);
        // Compared without tolerance, also for curves that swing past the target on their way,
        // such as OutBack.
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
    }
}

TEST_F(TweenPoolTest, ClocksAtTimeScaleZero) {
    Entity* a = scene().CreateEntity("a");
    Entity* b = scene().CreateEntity("b");
    Time::timeScale = 0;
    TweenScale(a->transform(), 3.0f, 0.5f);                    // scaled: stands still
    TweenScale(b->transform(), 3.0f, 0.5f)->SetUpdate(true);   // real time: runs while paused
    // Longer than both durations, so the paused one is held by its clock and not by lack of time.
    StepSeconds(0.6f);
    EXPECT_EQ(a->transform().localScale().x, 1.0f);
    EXPECT_EQ(b->transform().localScale().x, 3.0f);
    Time::timeScale = 1;
    StepSeconds(0.6f);
    EXPECT_EQ(a->transform().localScale().x, 3.0f);
}

TEST_F(TweenPoolTest, PhysicsClockAdvancesInSteps) {
    Entity* a = scene().CreateEntity("a");
    TweenLocalPosition(a->transform(), {1, 0, 0}, 0.1f)->SetClock(TweenClock::Physics)->SetEase(Ease::Linear);
    // At 0.02 s per step, 0.1 s takes about five steps. Stopping after 0.05 s leaves the tween
    // partway, and the next 0.1 s carries it past its end.
    StepSeconds(0.05f);
    float x = a->transform().localPosition().x;
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 1.0f);
    StepSeconds(0.1f);
    EXPECT_EQ(a->transform().localPosition().x, 1.0f);
}

TEST_F(TweenPoolTest, ZeroDurationAppliesAtOnceAndCompletesOnceInTheSameFrame) {
    Entity* a = scene().CreateEntity("a");
    int completions = 0;
    TweenLocalPosition(a->transform(), {-2000, 0, 0}, 0)->OnComplete([&] { ++completions; });
    // Read before any frame has run, so the value must have been applied by the call that created
    // the tween.
    EXPECT_EQ(a->transform().localPosition().x, -2000);
    StepFrames(1);
    EXPECT_EQ(completions, 1);
    StepFrames(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenPoolTest, StartsFromValueAtStartAndDiesWithTarget) {
    Entity* a = scene().CreateEntity("a");
    a->transform().SetPosition({5, 0, 0});
    auto* t = TweenPosition(a->transform(), {10, 0, 0}, 1.0f)->SetEase(Ease::Linear);
    // Saved now so the last check can ask about the tween without using its pointer after the
    // target is destroyed.
    uint64_t id = t->id();
    StepSeconds(0.5f);
    // Halfway from 5 to 10 is 7.5; a start taken as 0 would give 5 here.
    EXPECT_NEAR(a->transform().position().x, 7.5f, 0.1f);
    bool completed = false;
    t->OnComplete([&] { completed = true; });
    Destroy(a);
    StepSeconds(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(TweenManager::Of(scene()).IsActive(id));
}

TEST_F(TweenPoolTest, RotationTakesTheShortWay) {
    Entity* a = scene().CreateEntity("a");
    a->transform().SetLocalEulerAngles({0, 0, 350});
    TweenLocalRotation(a->transform(), {0, 0, 10}, 1.0f)->SetEase(Ease::Linear);
    StepSeconds(0.5f);
    float z = a->transform().localEulerAngles().z;
    // From 350 to 10 the short way is 20 degrees through zero, so the midpoint reads just under
    // 360 or just over 0. The long way round would be at 180.
    EXPECT_TRUE(z > 355 || z < 5) << z;
}

TEST_F(TweenPoolTest, PoolCreatesOnceActivatesPerTakeAndGivesBackAfterDelay) {
    // Static counters outlive a test, so they are cleared before the template is used.
    PoolProbe::awakes = PoolProbe::starts = PoolProbe::enables = PoolProbe::disables = 0;
    Resources::RegisterTemplate("Test/Pooled", [](Entity& e) { e.AddComponent<PoolProbe>(); });
    const EntityTemplate* tpl = Resources::Load("Test/Pooled");
    ObjectPool& pool = ObjectPool::Of(scene());

    Entity* a = pool.Take(tpl, {1, 2, 0});
    StepFrames(1);
    EXPECT_EQ(a->transform().position(), (Vector3{1, 2, 0}));
    pool.GiveBack(a, 0.5f);
    StepSeconds(0.3f);
    EXPECT_TRUE(a->activeSelf()) << "still out until the delay passes";
    StepSeconds(0.3f);
    EXPECT_FALSE(a->activeSelf());
    Entity* b = pool.Take(tpl, {4, 0, 0});
    EXPECT_EQ(a, b) << "reuses the given-back copy";
    StepFrames(1);
    pool.GiveBack(b);
    EXPECT_FALSE(b->activeSelf()) << "delay 0 gives back at once";
    // The copy given back above serves this call, which leaves the pool empty for the next one.
    pool.Take(tpl);
    pool.Take(tpl);  // a second copy is made
    StepFrames(1);
    EXPECT_EQ(pool.CreatedCount(tpl), 2u);
    // Two copies exist, so Awake and Start ran twice. Four takes each enabled a copy, and two
    // returns each disabled one; reuse adds to the last two counts but not to the first two.
    EXPECT_EQ(PoolProbe::awakes, 2);
    EXPECT_EQ(PoolProbe::starts, 2);
    EXPECT_EQ(PoolProbe::enables, 4);
    EXPECT_EQ(PoolProbe::disables, 2);
    Resources::Clear();
}
