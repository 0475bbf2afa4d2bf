/*
 * Keeps one walkable flag per cell, edited in bulk by a callback or a world box, or one cell at a
 * time. Edits go through Changed, which raises the version and marks the region labels stale, so
 * RegionOf relabels the grid when next asked. The ring search, the line trace and the labelling
 * lean on IsWalkable, which treats cells outside the grid as blocked.
 */
#include "platform/ai/PathGrid.h"

#include <cmath>
#include <limits>

namespace engine {

PathGrid::PathGrid(Vector2 origin, float cellSize, int width, int height) : origin_(origin) {
    if (cellSize > 0 && width > 0 && height > 0) {
        cellSize_ = cellSize;
        width_ = width;
        height_ = height;
        walkable_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 1);
    }
}

void PathGrid::Build(const std::function<bool(Vector2)>& isWalkable) {
    if (!isWalkable) return;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            walkable_[static_cast<size_t>(Index(x, y))] = isWalkable(CellCentre(x, y)) ? 1 : 0;
    Changed();
}

void PathGrid::MarkBox(const Rect& box, bool walkable) {
    if (empty() || box.width <= 0 || box.height <= 0) return;
    // A small tolerance so a box lying exactly on cell edges does not spill into the neighbours.
    constexpr float kEdge = 1e-4f;
    const float fx0 = (box.x - origin_.x) / cellSize_, fx1 = (box.xMax() - origin_.x) / cellSize_;
    const float fy0 = (box.y - origin_.y) / cellSize_, fy1 = (box.yMax() - origin_.y) / cellSize_;
    // With origin 0 and cell size 1, a box from x = 1 to 3 gives floor(1.0001) = 1 and
    // ceil(2.9999) - 1 = 2, so cells 1 and 2 are marked but not 3. The tolerance is in cells, not
    // world units.
    const int x0 = std::max(0, static_cast<int>(std::floor(fx0 + kEdge)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(fx1 - kEdge)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(fy0 + kEdge)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(fy1 - kEdge)) - 1);
    if (x0 > x1 || y0 > y1) return;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) walkable_[static_cast<size_t>(Index(x, y))] = walkable ? 1 : 0;
    Changed();
}

void PathGrid::SetWalkable(int x, int y, bool walkable) {
    if (!InBounds(x, y)) return;
    uint8_t& c = walkable_[static_cast<size_t>(Index(x, y))];
    const uint8_t v = walkable ? 1 : 0;
    // Writing the same value must not raise the version, or a running search would look outdated
    // for no reason.
    if (c == v) return;
    c = v;
    Changed();
}

GridCell PathGrid::ClampedCellAt(Vector2 world) const {
    if (empty()) return {};
    const float fx = std::floor((world.x - origin_.x) / cellSize_);
    const float fy = std::floor((world.y - origin_.y) / cellSize_);
    // Clamp in float first: a point far outside must not overflow the int conversion.
    const int x = static_cast<int>(Mathf::Clamp(fx, 0.0f, static_cast<float>(width_ - 1)));
    const int y = static_cast<int>(Mathf::Clamp(fy, 0.0f, static_cast<float>(height_ - 1)));
    return {x, y};
}

bool PathGrid::Contains(Vector2 world) const {
    if (empty()) return false;
    return world.x >= origin_.x && world.y >= origin_.y && world.x < origin_.x + cellSize_ * width_ &&
           world.y < origin_.y + cellSize_ * height_;
}

bool PathGrid::NearestWalkable(GridCell from, int maxRadius, GridCell& out) const {
    if (empty()) return false;
    if (IsWalkable(from.x, from.y)) {
        out = from;
        return true;
    }
    // Squared distances. The first hit need not be the nearest: a corner of ring 3 has 18 while a
    // straight cell of ring 4 has 16, so the search goes on until r * r reaches the best.
    int bestD2 = std::numeric_limits<int>::max();
    for (int r = 1; r <= maxRadius; ++r) {
        // Nothing in ring r can beat a cell already found at distance <= r.
        if (bestD2 <= r * r) break;
        for (int dy = -r; dy <= r; ++dy) {
            const bool edgeRow = dy == -r || dy == r;
            // The top and bottom rows are scanned in full. The rows between jump by 2 * r from the
            // left edge to the right one, as their inner cells belong to smaller rings.
            for (int dx = -r; dx <= r; dx += edgeRow ? 1 : 2 * r) {
                const int x = from.x + dx, y = from.y + dy;
                if (!IsWalkable(x, y)) continue;
                const int d2 = dx * dx + dy * dy;
                if (d2 < bestD2) {
                    bestD2 = d2;
                    out = {x, y};
                }
            }
        }
    }
    return bestD2 != std::numeric_limits<int>::max();
}

bool PathGrid::LineOfSight(GridCell a, GridCell b) const {
    if (!IsWalkable(a.x, a.y) || !IsWalkable(b.x, b.y)) return false;
    const int nx = std::abs(b.x - a.x), ny = std::abs(b.y - a.y);
    const int sx = b.x > a.x ? 1 : -1, sy = b.y > a.y ? 1 : -1;
    int x = a.x, y = a.y;
    // Walks every cell the segment touches; an exact corner crossing needs both side cells.
    for (int ix = 0, iy = 0; ix < nx || iy < ny;) {
        // Tells in whole numbers which cell border the segment meets next; negative means x steps.
        // From (0, 0) to (2, 1) the values are -1, 1 and -3, which visits (1, 0), (1, 1) and (2,
        // 1).
        const long decision = static_cast<long>(1 + 2 * ix) * ny - static_cast<long>(1 + 2 * iy) * nx;
        if (decision == 0) {
            if (!IsWalkable(x + sx, y) || !IsWalkable(x, y + sy)) return false;
            x += sx;
            y += sy;
            ++ix;
            ++iy;
        } else if (decision < 0) {
            x += sx;
            ++ix;
        } else {
            y += sy;
            ++iy;
        }
        if (!IsWalkable(x, y)) return false;
    }
    return true;
}

int PathGrid::RegionOf(int index) const {
    // A const call may rewrite the mutable labels here. The index must lie in 0 to cellCount() -
    // 1.
    if (regionsDirty_) LabelRegions();
    return regions_[static_cast<size_t>(index)];
}

void PathGrid::LabelRegions() const {
    regions_.assign(walkable_.size(), -1);
    // An explicit stack, so filling a large area does not recurse deeply.
    std::vector<int> stack;
    int next = 0;
    for (int start = 0; start < cellCount(); ++start) {
        if (!walkable_[static_cast<size_t>(start)] || regions_[static_cast<size_t>(start)] >= 0) continue;
        regions_[static_cast<size_t>(start)] = next;
        stack.push_back(start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const GridCell c = CellOf(i);
            const GridCell around[4] = {{c.x + 1, c.y}, {c.x - 1, c.y}, {c.x, c.y + 1}, {c.x, c.y - 1}};
            for (const GridCell& n : around) {
                if (!IsWalkable(n.x, n.y)) continue;
                const int j = Index(n.x, n.y);
                if (regions_[static_cast<size_t>(j)] >= 0) continue;
                // Labelled when pushed, not when popped, so no cell enters the stack twice.
                regions_[static_cast<size_t>(j)] = next;
                stack.push_back(j);
            }
        }
        ++next;
    }
    regionsDirty_ = false;
}

}  // namespace engine
