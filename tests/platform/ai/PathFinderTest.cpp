/*
 * Checks grid path finding at two levels. The search is first run directly on small grids, where
 * the exact cost can be worked out by hand. The other tests work through the scene's PathFinder:
 * they send requests, step frames and read what the callbacks stored in a Recorder. Answers arrive
 * while frames are stepped, so a check on a result has to come after a step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Time.h"
#include "platform/ai/PathFinder.h"
#include "platform/ai/PathSearch.h"
#include "platform/ai/Seeker.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// 20 x 10 cells of 1 unit from the world origin, with a wall at x = 10 that leaves a gap at the top.
PathGrid WallGrid(bool gap = true) {
    PathGrid g({0, 0}, 1.0f, 20, 10);
    // The box is given as x, y, width and height. A height of 8 blocks rows 0 to 7 of column 10
    // and leaves rows 8 and 9 open; a height of 10 cuts the grid into two unconnected halves.
    g.MarkBox({10, 0, 1, gap ? 8.0f : 10.0f}, false);
    return g;
}

// Every leg of the path stays on walkable cells.
void ExpectClearPath(const PathGrid& g, const std::vector<Vector3>& path) {
    // Without this an empty path would pass, as the loop below would have no leg to test. A failed
    // ASSERT returns from this helper only, so the calling test carries on.
    ASSERT_GE(path.size(), 2u);
    for (size_t i = 1; i < path.size(); ++i) {
        GridCell a = g.ClampedCellAt(path[i - 1]), b = g.ClampedCellAt(path[i]);
        EXPECT_TRUE(g.LineOfSight(a, b)) << "leg " << i << " crosses an obstacle";
    }
}

// Counts the answers to a request and keeps the last one with its frame number. The callback
// captures this object's address, so a Recorder must stay in place until its request is answered
// or cancelled.
struct Recorder {
    int calls = 0;
    int frame = -1;
    PathResult result;
    std::function<void(const PathResult&)> Callback() {
        return [this](const PathResult& r) {
            ++calls;
            frame = Time::frameCount;
            result = r;
        };
    }
};

// Sends a request from inside Update, with itself as the owner. The flag is cleared first, so
// setting askNow once gives one request however many frames follow.
class Asker : public Component {
public:
    Recorder rec;
    int askedInFrame = -1;
    bool askNow = false;
    void Update() override {
        if (!askNow) return;
        askNow = false;
        askedInFrame = Time::frameCount;
        PathFinder::Of(*scene()).RequestPath({2.5f, 2.5f, 0}, {17.5f, 2.5f, 0}, rec.Callback(), this);
    }
};

struct PathFinderTest : testing_support::AppFixture {};

}  // namespace

TEST(PathSearchTest, CostsFollowDiagonalAndCornerRules) {
    struct Case {
        const char* name;
        std::vector<GridCell> blocked;
        bool diagonal;
        GridCell from, to;
        float cost;  // < 0: no path
    };
    const float r2 = std::sqrt(2.0f);
    // A straight step costs 1 and a diagonal step the square root of 2. The detour has to cross
    // column 2 at row 3, and corners may not be cut, so it goes (0,0), (1,1), (1,2), (1,3), (2,3),
    // (3,3), or an equal route, and down the same way: six straight and two diagonal steps, about
    // 8.83.
    const Case cases[] = {
        {"open diagonal", {}, true, {0, 0}, {3, 3}, 3 * r2},
        {"four-way only", {}, false, {0, 0}, {3, 3}, 6},
        {"no corner cutting", {{1, 0}}, true, {0, 0}, {1, 1}, 2},
        {"squeeze between two corners refused", {{1, 0}, {0, 1}}, true, {0, 0}, {1, 1}, -1},
        {"detour round a wall", {{2, 0}, {2, 1}, {2, 2}}, true, {0, 0}, {4, 0}, 6 + 2 * r2},
    };
    for (const Case& c : cases) {
        PathGrid g({0, 0}, 1, 5, 5);
        g.allowDiagonal = c.diagonal;
        for (GridCell b : c.blocked) g.SetWalkable(b.x, b.y, false);
        PathSearch s;
        s.Begin(g, c.from, c.to);
        PathSearch::Status st = s.Run();
        // A negative cost stands for no path; such a case has no cost or cells to compare.
        if (c.cost < 0) {
            EXPECT_EQ(st, PathSearch::Status::Failed) << c.name;
            continue;
        }
        ASSERT_EQ(st, PathSearch::Status::Found) << c.name;
        EXPECT_NEAR(s.cost(), c.cost, 1e-4f) << c.name;
        std::vector<GridCell> cells;
        s.ExtractCells(cells);
        EXPECT_EQ(cells.front(), c.from) << c.name;
        EXPECT_EQ(cells.back(), c.to) << c.name;
    }
}

TEST_F(PathFinderTest, PathAroundWallArrivesOnALaterFrame) {
    PathFinder& pf = PathFinder::Of(scene());
    pf.SetGrid(WallGrid());
    Recorder rec;
    const int askedAt = Time::frameCount;
    pf.RequestPath({2.5f, 2.5f, 0}, {17.5f, 2.5f, 0}, rec.Callback());
    EXPECT_EQ(rec.calls, 0) << "answered inside the request";
    StepFrames(1);
    ASSERT_EQ(rec.calls, 1);
    EXPECT_GT(rec.frame, askedAt);
    const PathResult& r = rec.result;
    ASSERT_FALSE(r.error) << r.message;
    EXPECT_EQ(r.vectorPath.front(), (Vector3{2.5f, 2.5f, 0}));
    EXPECT_EQ(r.vectorPath.back(), (Vector3{17.5f, 2.5f, 0}));
    ExpectClearPath(pf.grid(), r.vectorPath);
    bool throughGap = false;
    // The wall blocks the direct line in row 2, so a route made of clear legs needs a turning
    // point close to the open rows 8 and 9.
    for (const Vector3& p : r.vectorPath) throughGap |= p.y >= 8 && p.x > 9 && p.x < 12;
    EXPECT_TRUE(throughGap);
    // Straightened: only the turning points around the wall's top are left.
    EXPECT_LE(r.vectorPath.size(), 5u);

    // Asked from a component's Update: still not answered in that frame.
    Asker* asker = scene().CreateEntity("asker")->AddComponent<Asker>();
    asker->askNow = true;
    // This step runs the Update that sends the request, and the next one brings the answer. The
    // request above was made between frames and so needed one step.
    StepFrames(1);
    EXPECT_EQ(asker->rec.calls, 0);
    StepFrames(1);
    ASSERT_EQ(asker->rec.calls, 1);
    EXPECT_GT(asker->rec.frame, asker->askedInFrame);
}

TEST_F(PathFinderTest, UnreachableOrGridlessRequestsReportAnError) {
    PathFinder& pf = PathFinder::Of(scene());
    Recorder noGrid;
    // With no grid set, the failure still comes through the callback in a later frame, so callers
    // have one place to handle errors.
    pf.RequestPath({1, 1, 0}, {2, 2, 0}, noGrid.Callback());
    StepFrames(1);
    ASSERT_EQ(noGrid.calls, 1);
    EXPECT_TRUE(noGrid.result.error);

    pf.SetGrid(WallGrid(false));
    Recorder walled;
    pf.RequestPath({2.5f, 2.5f, 0}, {17.5f, 2.5f, 0}, walled.Callback());
    StepFrames(1);
    ASSERT_EQ(walled.calls, 1);
    EXPECT_TRUE(walled.result.error);
    EXPECT_TRUE(walled.result.vectorPath.empty());
    EXPECT_FALSE(walled.result.message.empty());
}

TEST_F(PathFinderTest, EndsInsideObstaclesOrOutsideTheGridSnapToWalkableCells) {
    PathFinder& pf = PathFinder::Of(scene());
    PathGrid g({0, 0}, 1.0f, 20, 10);
    g.MarkBox({0, 0, 3, 3}, false);  // the start lies deep in this block
    pf.SetGrid(g);
    Recorder rec;
    pf.RequestPath({0.5f, 0.5f, 0}, {40.0f, 5.5f, 0}, rec.Callback());
    StepFrames(1);
    ASSERT_EQ(rec.calls, 1);
    ASSERT_FALSE(rec.result.error) << rec.result.message;
    // The path starts at the centre of the free cell that was chosen, not at the point asked for.
    // From (0.5, 0.5) that is (3.5, 0.5) or (0.5, 3.5); the diagonal cell (3, 3) would be about
    // 4.24 away.
    const Vector3 first = rec.result.vectorPath.front(), last = rec.result.vectorPath.back();
    GridCell fc = pf.grid().ClampedCellAt(first);
    EXPECT_TRUE(pf.grid().IsWalkable(fc.x, fc.y));
    // The nearest free cells to (0, 0) are (3, 0) and (0, 3), three cells away.
    EXPECT_NEAR(Vector2::Distance(first, {0.5f, 0.5f}), 3.0f, 1e-4f);
    EXPECT_EQ(last, (Vector3{19.5f, 5.5f, 0}));  // clamped into the grid's last column
    ExpectClearPath(pf.grid(), rec.result.vectorPath);
}

TEST_F(PathFinderTest, BudgetSpreadsRequestsOverFramesWithUnchangedResults) {
    PathFinder& pf = PathFinder::Of(scene());
    pf.SetGrid(WallGrid());
    // Reference answer with no budget pressure.
    Recorder ref;
    pf.RequestPath({0.5f, 0.5f, 0}, {19.5f, 0.5f, 0}, ref.Callback());
    StepFrames(1);
    ASSERT_FALSE(ref.result.error);

    // The budget limits the work of a frame, not of a request, so a search may stop at the end of
    // one frame and go on in the next.
    pf.maxExpansionsPerFrame = 40;
    // Sized before the callbacks take pointers to its elements; growing it later could move them
    // and leave the pointers dangling.
    std::vector<Recorder> recs(4);
    std::vector<int> order;
    for (size_t i = 0; i < recs.size(); ++i) {
        Recorder* r = &recs[i];
        pf.RequestPath({0.5f, 0.5f, 0}, {19.5f, 0.5f, 0}, [r, &order, i](const PathResult& res) {
            r->calls++;
            r->frame = Time::frameCount;
            r->result = res;
            order.push_back(static_cast<int>(i));
        });
    }
    StepFrames(1);
    EXPECT_TRUE(order.empty()) << "one frame's budget cannot cover a search round the wall";
    int frames = 1;
    // The limit of 200 frames turns a finder that never empties its queue into a failed check
    // below instead of an endless loop.
    while (pf.pendingCount() > 0 && frames < 200) {
        StepFrames(1);
        ++frames;
    }
    ASSERT_EQ(pf.pendingCount(), 0u);
    EXPECT_GT(frames, 4);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    for (const Recorder& r : recs) {
        EXPECT_EQ(r.calls, 1);
        // Pausing and resuming a search must not change its route, so the whole path is compared
        // with the unhurried answer.
        EXPECT_EQ(r.result.vectorPath, ref.result.vectorPath);
    }
    EXPECT_LT(recs[0].frame, recs[3].frame);
}

TEST_F(PathFinderTest, CancelledOrOrphanedRequestsNeverCallBack) {
    PathFinder& pf = PathFinder::Of(scene());
    pf.SetGrid(WallGrid());
    Entity* e = scene().CreateEntity("chaser");
    Seeker* seeker = e->AddComponent<Seeker>();
    Entity* doomed = scene().CreateEntity("doomed");
    Seeker* doomedSeeker = doomed->AddComponent<Seeker>();

    Recorder byHandle, byOwner, replaced, latest, orphan, kept;
    // Has no owner, so cancelling by owner leaves it alone and the handle is what removes it.
    PathRequestHandle h = pf.RequestPath({1, 1, 0}, {2, 2, 0}, byHandle.Callback());
    pf.RequestPath({1, 1, 0}, {2, 2, 0}, byOwner.Callback(), seeker);
    seeker->StartPath({1, 1, 0}, {3, 3, 0}, replaced.Callback());
    EXPECT_EQ(pf.CancelRequests(seeker), 2);  // the direct one and the seeker's first
    seeker->StartPath({1, 1, 0}, {3, 3, 0}, replaced.Callback());
    seeker->StartPath({1, 1, 0}, {4, 4, 0}, latest.Callback());  // replaces the one before
    doomedSeeker->StartPath({1, 1, 0}, {4, 4, 0}, orphan.Callback());
    // A request nobody cancels, to show that the removals around it leave the rest of the queue
    // working.
    pf.RequestPath({1, 1, 0}, {5, 5, 0}, kept.Callback());
    EXPECT_TRUE(pf.Cancel(h));
    EXPECT_FALSE(seeker->IsDone());
    // The seeker goes with its entity while its request is still waiting, and the callback must
    // not run after that.
    Destroy(doomed);
    StepFrames(3);
    EXPECT_EQ(byHandle.calls, 0);
    EXPECT_EQ(byOwner.calls, 0);
    EXPECT_EQ(replaced.calls, 0);
    EXPECT_EQ(orphan.calls, 0);
    EXPECT_EQ(latest.calls, 1);
    EXPECT_EQ(kept.calls, 1);
    EXPECT_TRUE(seeker->IsDone());

    // A deactivated seeker drops its request.
    Recorder asleep;
    seeker->StartPath({1, 1, 0}, {4, 4, 0}, asleep.Callback());
    // Switched off before any frame is stepped, so the request is still pending when it is
    // dropped.
    e->SetActive(false);
    StepFrames(2);
    EXPECT_EQ(asleep.calls, 0);
}
