/*
 * Steps an app frame by frame and checks when suspended coroutines resume, stop or fail. A
 * component called Runner supplies the coroutines and logs strings to a shared list, so the order
 * of that list shows the order of execution. Tests start a routine, advance frames or seconds
 * through the fixture, then compare the list. The time scale is global state, so tests that change
 * it set it back to 1 before they finish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Entity.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "support/TestApp.h"

using namespace engine;

namespace {
class Runner : public Component {
public:
    std::vector<std::string> events;
    // Counts physics steps, so a routine can record during which one it resumed.
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }

    Routine Scaled(float s) {
        co_await WaitSeconds(s);
        events.push_back("scaled");
    }
    Routine Real(float s) {
        co_await WaitRealSeconds(s);
        events.push_back("real");
    }
    Routine Child() {
        events.push_back("child-start");
        co_await NextFrame();
        events.push_back("child-end");
    }
    // Awaiting Child suspends this routine until the child has finished, so its end entry has to
    // follow the child's.
    Routine Parent() {
        events.push_back("parent-start");
        co_await Child();
        events.push_back("parent-end");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            events.push_back("frame");
        }
    }
    // The count is read after the wait, so the logged text names the step in which the routine
    // came back.
    Routine Fixed() {
        co_await NextFixedStep();
        events.push_back("fixed@" + std::to_string(fixedSteps));
    }
    // The routine keeps the raw pointer across frames, so the flag must outlive it.
    Routine EndOfFrameThenUntil(bool* flag) {
        co_await EndOfFrame();
        events.push_back("eof");
        co_await WaitUntil([flag] { return *flag; });
        events.push_back("until");
    }
    // The wait comes first, so the exception leaves the coroutine during a later frame and not
    // inside StartRoutine.
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
    Routine DeactivatesSelf() {
        co_await NextFrame();
        entity()->SetActive(false);
        events.push_back("after-deactivate");  // still runs: the routine is stopped when it next waits
        co_await NextFrame();
        events.push_back("never");
    }
};

struct RoutineTest : testing_support::AppFixture {
    Runner* r = nullptr;
    void SetUp() override {
        AppFixture::SetUp();
        r = scene().CreateEntity("runner")->AddComponent<Runner>();
    }
};
}  // namespace

TEST_F(RoutineTest, ScaledWaitStandsStillAtTimeScaleZeroRealWaitDoesNot) {
    r->StartRoutine(r->Scaled(0.5f));
    r->StartRoutine(r->Real(0.5f));
    Time::timeScale = 0;
    StepSeconds(1.0f);
    EXPECT_EQ(r->events, (std::vector<std::string>{"real"}));
    Time::timeScale = 1;
    // None of the 0.5 s was used up at scale zero, so the whole wait still has to pass. The extra
    // 0.05 s leaves room for frame rounding.
    StepSeconds(0.55f);
    EXPECT_EQ(r->events, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, NestedRoutineRunsInlineAndResumesCaller) {
    r->StartRoutine(r->Parent());
    // No frame has run yet: starting a routine executes it, nested child included, up to the first
    // wait.
    EXPECT_EQ(r->events, (std::vector<std::string>{"parent-start", "child-start"}));
    StepFrames(1);
    EXPECT_EQ(r->events, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

TEST_F(RoutineTest, HandlesStopAndReportRunning) {
    RoutineHandle h = r->StartRoutine(r->Frames(10));
    StepFrames(3);
    EXPECT_TRUE(r->scene()->routines().IsRunning(h));
    r->StopRoutine(h);
    EXPECT_FALSE(r->scene()->routines().IsRunning(h));
    StepFrames(3);
    // Three entries came from the frames before the stop, and the three frames after it add none.
    EXPECT_EQ(r->events.size(), 3u);
    r->StopRoutine(h);  // a second stop is harmless
}

TEST_F(RoutineTest, DeactivationStopsRoutinesEvenFromInside) {
    // This one still has about 99 waits left when the entity goes inactive, so a count of zero
    // later proves it was stopped too and did not simply finish.
    r->StartRoutine(r->Frames(100));
    r->StartRoutine(r->DeactivatesSelf());
    StepFrames(1);
    EXPECT_FALSE(r->entity()->activeInHierarchy());
    StepFrames(3);
    EXPECT_EQ(r->scene()->routines().count(), 0u);
    EXPECT_EQ(std::count(r->events.begin(), r->events.end(), "never"), 0);
    EXPECT_EQ(std::count(r->events.begin(), r->events.end(), "after-deactivate"), 1);
    // An inactive component cannot start routines.
    EXPECT_FALSE(r->StartRoutine(r->Frames(1)));
}

TEST_F(RoutineTest, PhysicsStepWaitResumesInsideTheNextStep) {
    StepFrames(1);
    // Taken before the start, because the assertion is about steps relative to this moment.
    int stepsBefore = r->fixedSteps;
    r->StartRoutine(r->Fixed());
    // At a 0.02 s step this spans at least two steps, so resuming in a later one would show as a
    // higher number in the entry.
    StepSeconds(0.05f);
    ASSERT_EQ(r->events.size(), 1u);
    // Resumed right after the FixedUpdate of the first step after it was started.
    EXPECT_EQ(r->events[0], "fixed@" + std::to_string(stepsBefore + 1));
}

TEST_F(RoutineTest, EndOfFrameAndUntil) {
    bool flag = false;
    r->StartRoutine(r->EndOfFrameThenUntil(&flag));
    StepFrames(1);
    EXPECT_EQ(r->events, (std::vector<std::string>{"eof"}));
    // The flag is still false, so the condition has to hold the routine back in these frames.
    StepFrames(3);
    EXPECT_EQ(r->events.size(), 1u);
    flag = true;
    StepFrames(1);
    EXPECT_EQ(r->events, (std::vector<std::string>{"eof", "until"}));
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    r->StartRoutine(r->Throws());
    // Waits in the same frame in which the other routine throws. Its three entries show that the
    // exception did not cut off the remaining routines.
    r->StartRoutine(r->Frames(3));
    StepFrames(4);
    EXPECT_TRUE(log().Contains("Exception in routine of runner/Runner: routine failed"));
    EXPECT_EQ(std::count(r->events.begin(), r->events.end(), "frame"), 3);
}

TEST_F(RoutineTest, FixedStepsPerFrameFollowTimeScale) {
    struct Case {
        float scale;
        int expectedSteps;  // over 60 frames of 1/60 s with a 0.02 s step
    };
    // Sixty frames make 1 s of real time. At scale 0.6 that is 0.6 s of game time, and 0.6 / 0.02
    // gives 30 steps; at scale 1 it gives 50. A difference of one is allowed because a partial
    // step can carry over from one case into the next.
    for (Case c : {Case{0.0f, 0}, Case{0.6f, 30}, Case{1.0f, 50}}) {
        Time::timeScale = c.scale;
        int before = r->fixedSteps;
        StepFrames(60);
        EXPECT_NEAR(r->fixedSteps - before, c.expectedSteps, 1) << "time scale " << c.scale;
    }
    Time::timeScale = 1;
}

TEST_F(RoutineTest, LongFrameIsClampedToAFewSteps) {
    StepFrames(1);
    int before = r->fixedSteps;
    // Unclamped, 3 s at 0.02 s per step would run 150 steps in a single frame.
    app().Frame(3.0f);  // a stall
    EXPECT_LE(r->fixedSteps - before, 5);
}
