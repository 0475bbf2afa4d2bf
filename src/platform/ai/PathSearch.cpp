/*
 * Finds the cheapest path between two cells with A*, in slices sized by the caller's budget. Begin
 * has to come first: it keeps the grid's address, so the grid must outlive the search, and pushes
 * the start cell. Step then closes the cheapest open cell and pushes its neighbours until the goal
 * is closed, the heap runs dry or the budget is gone. The cost and the path are read back from the
 * per-cell arrays.
 */
#include "platform/ai/PathSearch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {
constexpr float kSqrt2 = 1.41421356f;

// The heap is keyed by one integer: lower f first, and on equal f the deeper node (higher g), which
// reaches the goal with fewer expansions. Non-negative floats order like their bit patterns.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
struct OpenLess {
    template <typename N>
    bool operator()(const N& a, const N& b) const {
        // The standard heap calls keep the largest element in front, so the test is turned round
        // to put the smallest key there.
        return a.key > b.key;
    }
};
}  // namespace

void PathSearch::Begin(const PathGrid& grid, GridCell start, GridCell goal) {
    grid_ = &grid;
    gridVersion_ = grid.version();
    expansions_ = 0;
    open_.clear();
    const size_t n = static_cast<size_t>(grid.cellCount());
    if (stamp_.size() != n) {
        g_.assign(n, 0);
        parent_.assign(n, -1);
        stamp_.assign(n, 0);
        closed_.assign(n, 0);
        search_ = 0;
    }
    // A new stamp makes the per-cell values of earlier searches stale at once, without clearing
    // the arrays.
    if (++search_ == 0) {  // the stamp wrapped: old stamps could collide, so start clean
        std::fill(stamp_.begin(), stamp_.end(), 0u);
        search_ = 1;
    }
    if (!grid.InBounds(start.x, start.y) || !grid.InBounds(goal.x, goal.y) ||
        !grid.IsWalkable(start.x, start.y) || !grid.IsWalkable(goal.x, goal.y)) {
        status_ = Status::Failed;
        start_ = goal_ = -1;
        return;
    }
    start_ = grid.Index(start.x, start.y);
    goal_ = grid.Index(goal.x, goal.y);
    goalCell_ = goal;
    status_ = Status::Running;
    // When start and goal are the same cell, the first expansion finds it, with cost 0 and a path
    // of one cell.
    Push(start.x, start.y, 0, -1);
}

float PathSearch::Heuristic(int x, int y) const {
    const float dx = static_cast<float>(std::abs(x - goalCell_.x));
    const float dy = static_cast<float>(std::abs(y - goalCell_.y));
    if (!grid_->allowDiagonal) return dx + dy;
    // For dx = 3 and dy = 1 this gives 4 - 0.586 = 3.414, one diagonal and two straight steps.
    // That is the least an open grid allows, so blocked cells can only make the real path longer.
    return dx + dy + (kSqrt2 - 2.0f) * std::min(dx, dy);  // octile distance
}

void PathSearch::Push(int x, int y, float g, int parent) {
    const int index = grid_->Index(x, y);
    const size_t i = static_cast<size_t>(index);
    if (stamp_[i] == search_) {
        // A closed cell is settled, and an open one is pushed again only for a cheaper route. Its
        // older heap entry stays behind, and Step drops it later.
        if (closed_[i] || g >= g_[i]) return;
    } else {
        stamp_[i] = search_;
        closed_[i] = 0;
    }
    g_[i] = g;
    parent_[i] = parent;
    const uint64_t key = (static_cast<uint64_t>(Bits(g + Heuristic(x, y))) << 32) | (0xFFFFFFFFu - Bits(g));
    open_.push_back({key, index});
    std::push_heap(open_.begin(), open_.end(), OpenLess{});
}

PathSearch::Status PathSearch::Step(int& budget) {
    if (status_ != Status::Running) return status_;
    const PathGrid& grid = *grid_;
    while (budget > 0) {
        if (open_.empty()) {
            status_ = Status::Failed;
            return status_;
        }
        std::pop_heap(open_.begin(), open_.end(), OpenLess{});
        const OpenNode node = open_.back();
        open_.pop_back();
        const size_t ni = static_cast<size_t>(node.index);
        // A stale duplicate: the better entry for the cell had a lower key and closed it already.
        if (closed_[ni]) continue;
        closed_[ni] = 1;
        const float g = g_[ni];
        // Stale entries skipped above cost no budget.
        --budget;
        ++expansions_;
        // Tested when the goal leaves the heap, not when it enters: a cell just pushed may still
        // get a cheaper route.
        if (node.index == goal_) {
            status_ = Status::Found;
            return status_;
        }
        const GridCell c = grid.CellOf(node.index);
        const bool e = grid.IsWalkable(c.x + 1, c.y), w = grid.IsWalkable(c.x - 1, c.y);
        const bool n = grid.IsWalkable(c.x, c.y + 1), s = grid.IsWalkable(c.x, c.y - 1);
        if (e) Push(c.x + 1, c.y, g + 1, node.index);
        if (w) Push(c.x - 1, c.y, g + 1, node.index);
        if (n) Push(c.x, c.y + 1, g + 1, node.index);
        if (s) Push(c.x, c.y - 1, g + 1, node.index);
        if (!grid.allowDiagonal) continue;
        // No corner cutting: a diagonal step needs both cells beside it.
        const float gd = g + kSqrt2;
        if (e && n && grid.IsWalkable(c.x + 1, c.y + 1)) Push(c.x + 1, c.y + 1, gd, node.index);
        if (e && s && grid.IsWalkable(c.x + 1, c.y - 1)) Push(c.x + 1, c.y - 1, gd, node.index);
        if (w && n && grid.IsWalkable(c.x - 1, c.y + 1)) Push(c.x - 1, c.y + 1, gd, node.index);
        if (w && s && grid.IsWalkable(c.x - 1, c.y - 1)) Push(c.x - 1, c.y - 1, gd, node.index);
    }
    return status_;
}

PathSearch::Status PathSearch::Run() {
    while (status_ == Status::Running) {
        int budget = 1 << 30;
        Step(budget);
    }
    return status_;
}

float PathSearch::cost() const {
    if (status_ != Status::Found) return 0;
    return g_[static_cast<size_t>(goal_)];
}

void PathSearch::ExtractCells(std::vector<GridCell>& out) const {
    out.clear();
    if (status_ != Status::Found) return;
    // The start was pushed with parent -1, which ends this walk back from the goal; the list is
    // then turned round.
    for (int i = goal_; i >= 0; i = parent_[static_cast<size_t>(i)]) out.push_back(grid_->CellOf(i));
    std::reverse(out.begin(), out.end());
}

}  // namespace engine
