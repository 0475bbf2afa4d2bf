#include <gtest/gtest.h>

#include <chrono>

#include "platform/FrameCost.h"

using namespace engine;

namespace {

// Lets the clock move on, so a scope has some time to count.
void Spend() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
    while (std::chrono::steady_clock::now() < until) {
    }
}

double Sum(const FrameCost::Figures& f) {
    double s = 0;
    for (double v : f) s += v;
    return s;
}

struct FrameCostTest : ::testing::Test {
    void SetUp() override { FrameCost::Enable(true); }
    void TearDown() override { FrameCost::Enable(false); }
};

}  // namespace

TEST_F(FrameCostTest, NestedWorkIsCountedOnceAndUnderItsOuterScope) {
    FrameCost::BeginFrame();
    {
        FrameCost::Scope build(Work::SceneBuild);
        Spend();
        {
            FrameCost::Scope paint(Work::Painting);
            Spend();
            FrameCost::Scope music(Work::Music);
            Spend();
        }
        Spend();
    }
    Spend();  // outside every scope: nobody's
    const FrameCost::Figures f = FrameCost::frame();
    for (Work w : {Work::SceneBuild, Work::Painting, Work::Music}) EXPECT_GT(f[static_cast<size_t>(w)], 0);
    EXPECT_DOUBLE_EQ(Sum(f), f[size_t(Work::SceneBuild)] + f[size_t(Work::Painting)] + f[size_t(Work::Music)]);
    // Painting and music were done while the scene was built; the build's own time is its own.
    EXPECT_DOUBLE_EQ(FrameCost::within(Work::Painting)[size_t(Work::SceneBuild)], f[size_t(Work::Painting)]);
    EXPECT_DOUBLE_EQ(FrameCost::within(Work::Music)[size_t(Work::SceneBuild)], f[size_t(Work::Music)]);
    EXPECT_DOUBLE_EQ(FrameCost::within(Work::SceneBuild)[size_t(Work::SceneBuild)], f[size_t(Work::SceneBuild)]);

    FrameCost::BeginFrame();
    EXPECT_EQ(Sum(FrameCost::frame()), 0) << "a new frame starts from nothing";
}

TEST_F(FrameCostTest, ScopesClosedOutOfOrderOrWhileOffLeaveTheCountRight) {
    FrameCost::BeginFrame();
    FrameCost::Enter(Work::Update);
    FrameCost::Enter(Work::Painting);  // a painter that outlives the scope it was made in
    FrameCost::Enter(Work::Spawns);
    FrameCost::Leave(Work::Painting);
    Spend();
    FrameCost::Leave(Work::Spawns);
    Spend();
    FrameCost::Leave(Work::Update);
    Spend();
    FrameCost::Leave(Work::Update);  // one too many: ignored
    const FrameCost::Figures f = FrameCost::frame();
    EXPECT_GT(f[size_t(Work::Spawns)], 0);
    EXPECT_GT(f[size_t(Work::Update)], 0);
    EXPECT_DOUBLE_EQ(Sum(f), f[size_t(Work::Spawns)] + f[size_t(Work::Update)] + f[size_t(Work::Painting)]);

    FrameCost::Enable(false);
    {
        FrameCost::Scope off(Work::Saves);
        FrameCost::Enable(true);  // turned on inside a scope opened while off
        FrameCost::BeginFrame();
        Spend();
    }
    EXPECT_EQ(Sum(FrameCost::frame()), 0);
}
