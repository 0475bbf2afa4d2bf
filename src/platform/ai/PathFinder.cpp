/*
 * Answers path requests in order, one search at a time. OnUpdate works on the front of queue_:
 * BeginFront checks it and starts search_, Step runs under the frame's budget, BuildPath turns the
 * cells into waypoints, and Deliver removes the request and calls back. searching_ says that
 * search_ belongs to the current front, so it must be cleared when the front or the grid changes.
 * result_ and cells_ are reused from request to request.
 */
#include "platform/ai/PathFinder.h"

#include <algorithm>
#include <exception>

#include "platform/Component.h"
#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/Time.h"

namespace engine {

uint64_t PathFinder::nextId_ = 1;

// Queued requests stay; a search under way begins again on the new grid.
void PathFinder::SetGrid(PathGrid grid) {
    grid_ = std::move(grid);
    searching_ = false;
    search_.Reset();
}

PathRequestHandle PathFinder::RequestPath(Vector3 start, Vector3 end,
                                          std::function<void(const PathResult&)> onDone, Component* owner) {
    Request r{nextId_++, start, end, std::move(onDone), owner, {}, Time::frameCount, false};
    if (owner) r.ownerLife = owner->LifeToken();
    queue_.push_back(std::move(r));
    return {queue_.back().id};
}

bool PathFinder::Cancel(PathRequestHandle h) {
    for (Request& r : queue_)
        if (r.id == h.id && !r.cancelled) {
            // Marked, not erased: OnUpdate drops the request without a callback when it reaches
            // the front.
            r.cancelled = true;
            return true;
        }
    return false;
}

int PathFinder::CancelRequests(const Component* owner) {
    // Null would otherwise match the requests made without an owner.
    if (!owner) return 0;
    int n = 0;
    for (Request& r : queue_)
        if (r.owner == owner && !r.cancelled) {
            r.cancelled = true;
            ++n;
        }
    return n;
}

bool PathFinder::IsPending(PathRequestHandle h) const {
    for (const Request& r : queue_)
        if (r.id == h.id) return !r.cancelled;
    return false;
}

size_t PathFinder::pendingCount() const {
    return static_cast<size_t>(
        std::count_if(queue_.begin(), queue_.end(), [](const Request& r) { return !r.cancelled; }));
}

bool PathFinder::OwnerGone(const Request& r) const {
    if (!r.owner) return false;
    // The token is tested before r.owner is followed, because the raw pointer may dangle by now.
    if (r.ownerLife.expired()) return true;
    const Entity* e = r.owner->entity();
    return !e || e->destroyPending();  // being destroyed this frame counts as gone
}

bool PathFinder::BeginFront(Request& r) {
    // Assumes failure, so a refusal has only to set its message; BuildPath clears the flag on
    // success.
    result_.error = true;
    result_.vectorPath.clear();
    result_.message.clear();
    if (grid_.empty()) {
        result_.message = "no path grid in this scene";
        return false;
    }
    const GridCell s0 = grid_.ClampedCellAt(r.start), e0 = grid_.ClampedCellAt(r.end);
    if (!grid_.NearestWalkable(s0, maxSnapCells, startCell_)) {
        result_.message = "no walkable cell near the start";
        return false;
    }
    if (!grid_.NearestWalkable(e0, maxSnapCells, endCell_)) {
        result_.message = "no walkable cell near the end";
        return false;
    }
    // True when the point lay outside the grid or its cell was swapped for a walkable one; the
    // path then uses the cell centre instead of the requested point.
    startSnapped_ = !(startCell_ == s0) || !grid_.Contains(r.start);
    endSnapped_ = !(endCell_ == e0) || !grid_.Contains(r.end);
    const int si = grid_.Index(startCell_.x, startCell_.y), ei = grid_.Index(endCell_.x, endCell_.y);
    // Different regions are refused here, before expansions are spent on a search.
    if (grid_.RegionOf(si) != grid_.RegionOf(ei)) {
        result_.message = "the end cannot be reached from the start";
        return false;
    }
    search_.Begin(grid_, startCell_, endCell_);
    searching_ = true;
    return true;
}

void PathFinder::BuildPath(const Request& r) {
    result_.error = false;
    result_.message.clear();
    result_.vectorPath.clear();
    search_.ExtractCells(cells_);
    auto& out = result_.vectorPath;
    const GridCell* kept = cells_.data();
    size_t keptCount = cells_.size();
    if (smoothPaths && cells_.size() > 2) {
        // String pulling: from each anchor, go as far as the line of sight allows.
        size_t w = 1, anchor = 0;
        for (size_t i = 2; i < cells_.size(); ++i) {
            if (!grid_.LineOfSight(cells_[anchor], cells_[i])) {
                cells_[w++] = cells_[i - 1];
                anchor = i - 1;
            }
        }
        cells_[w++] = cells_.back();
        keptCount = w;
    }
    // One more than the cells, since a one-cell path still gives two points, start and end.
    out.reserve(keptCount + 1);
    auto centre = [&](const GridCell& c) {
        Vector2 p = grid_.CellCentre(c.x, c.y);
        return Vector3{p.x, p.y, 0};
    };
    out.push_back(startSnapped_ ? centre(kept[0]) : Vector3{r.start.x, r.start.y, 0});
    for (size_t i = 1; i + 1 < keptCount; ++i) out.push_back(centre(kept[i]));
    out.push_back(endSnapped_ ? centre(kept[keptCount - 1]) : Vector3{r.end.x, r.end.y, 0});
}

void PathFinder::Deliver(Request& r) {
    // What is needed later is taken out of r before pop_front destroys it; popping first lets the
    // callback queue new requests.
    auto onDone = std::move(r.onDone);
    const Component* owner = r.owner;
    const bool gone = OwnerGone(r);
    queue_.pop_front();
    searching_ = false;
    if (!onDone || gone) return;
    try {
        onDone(result_);
    } catch (const std::exception& ex) {
        Debug::LogErrorf("Exception in path callback of {}: {}", DescribeComponent(owner), ex.what());
    } catch (...) {
        Debug::LogErrorf("Exception in path callback of {}", DescribeComponent(owner));
    }
}

void PathFinder::OnUpdate() {
    // At least 1, so a zero or negative setting still makes progress.
    int budget = std::max(1, maxExpansionsPerFrame);
    while (budget > 0 && !queue_.empty()) {
        Request& r = queue_.front();
        if (r.cancelled || OwnerGone(r)) {
            queue_.pop_front();
            searching_ = false;
            continue;
        }
        // Requests of this frame wait for the next: an answer never comes back in the asking frame.
        if (r.frame >= Time::frameCount) break;
        // An edited grid makes the search start over, snapping included.
        if (searching_ && search_.gridVersion() != grid_.version()) searching_ = false;
        if (!searching_) {
            --budget;  // even a refused request costs something, so a flood of them still spreads out
            if (!BeginFront(r)) {
                Deliver(r);
                continue;
            }
        }
        const PathSearch::Status st = search_.Step(budget);
        // search_ keeps its state, and the next update goes on from there.
        if (st == PathSearch::Status::Running) break;
        if (st == PathSearch::Status::Found) {
            BuildPath(r);
        } else {
            result_.error = true;
            result_.vectorPath.clear();
            result_.message = "the end cannot be reached from the start";
        }
        Deliver(r);
    }
}

}  // namespace engine
