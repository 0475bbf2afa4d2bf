#pragma once
// A walkability grid over a rectangle of the world, for the A* path-finder.
// Cell (x, y) covers [origin + (x, y) * cellSize, origin + (x + 1, y + 1) * cellSize).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Math.h"

namespace engine {

struct GridCell {
    int x = 0, y = 0;
    constexpr bool operator==(const GridCell&) const = default;
};

class PathGrid {
public:
    PathGrid() = default;
    // Every cell starts walkable. A non-positive size or cell size gives an empty grid.
    PathGrid(Vector2 origin, float cellSize, int width, int height);

    Vector2 origin() const { return origin_; }
    float cellSize() const { return cellSize_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    int cellCount() const { return width_ * height_; }

    // Diagonal steps never cut a corner: both side cells must be walkable.
    bool allowDiagonal = true;

    // Asks the callback about every cell centre.
    void Build(const std::function<bool(Vector2 worldCellCentre)>& isWalkable);
    // Marks every cell the world box overlaps (touching an edge does not count).
    void MarkBox(const Rect& worldBox, bool walkable);
    void SetWalkable(int x, int y, bool walkable);
    bool IsWalkable(int x, int y) const {
        return InBounds(x, y) && walkable_[static_cast<size_t>(Index(x, y))] != 0;
    }
    bool IsWalkableIndex(int index) const { return walkable_[static_cast<size_t>(index)] != 0; }

    bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    int Index(int x, int y) const { return y * width_ + x; }
    GridCell CellOf(int index) const { return {index % width_, index / width_}; }
    Vector2 CellCentre(int x, int y) const {
        return {origin_.x + (static_cast<float>(x) + 0.5f) * cellSize_,
                origin_.y + (static_cast<float>(y) + 0.5f) * cellSize_};
    }
    // The cell under a world point, clamped into the grid.
    GridCell ClampedCellAt(Vector2 world) const;
    bool Contains(Vector2 world) const;

    // The walkable cell nearest (by distance between centres) to a cell, searching outward up to
    // maxRadius cells. False when there is none that close.
    bool NearestWalkable(GridCell from, int maxRadius, GridCell& out) const;

    // True when a straight segment between two cell centres crosses only walkable cells and slips
    // past no blocked corner.
    bool LineOfSight(GridCell a, GridCell b) const;

    // Connected areas: cells of different regions have no path between them. Diagonal steps need both
    // side cells, so 4-neighbour connectivity is the whole story. Blocked cells are region -1. Recomputed
    // after a change, on first use.
    int RegionOf(int index) const;

    // Bumped on every change, so a running search can notice that its grid moved under it.
    uint32_t version() const { return version_; }

private:
    void Changed() {
        ++version_;
        regionsDirty_ = true;
    }
    void LabelRegions() const;

    Vector2 origin_{};
    float cellSize_ = 1;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> walkable_;
    uint32_t version_ = 1;
    mutable std::vector<int> regions_;
    mutable bool regionsDirty_ = true;
};

}  // namespace engine
