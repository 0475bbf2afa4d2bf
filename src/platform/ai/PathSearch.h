#pragma once
// Incremental A* over a PathGrid: a search can be advanced a few node expansions at a time, so the
// path-finder spreads work over frames. Buffers are kept between searches; a new search on a grid of
// the same size allocates nothing.
#include <cstdint>
#include <vector>

#include "platform/ai/PathGrid.h"

namespace engine {

class PathSearch {
public:
    enum class Status { Idle, Running, Found, Failed };

    // Both cells must be inside the grid; a blocked start or goal fails at the first step.
    void Begin(const PathGrid& grid, GridCell start, GridCell goal);
    // Expands up to budget nodes; budget is reduced by what was used.
    Status Step(int& budget);
    // Runs to the end in one go.
    Status Run();
    void Reset() { status_ = Status::Idle; }

    Status status() const { return status_; }
    const PathGrid* grid() const { return grid_; }
    uint32_t gridVersion() const { return gridVersion_; }
    int expansions() const { return expansions_; }
    // Path length in cells (diagonal steps count sqrt 2); valid after Found.
    float cost() const;

    // The cells from start to goal, both included; valid after Found.
    void ExtractCells(std::vector<GridCell>& out) const;

private:
    struct OpenNode {
        uint64_t key;  // f, then g (see OpenLess)
        int index;
    };
    float Heuristic(int x, int y) const;
    void Push(int x, int y, float g, int parent);

    const PathGrid* grid_ = nullptr;
    uint32_t gridVersion_ = 0;
    int start_ = -1, goal_ = -1;
    GridCell goalCell_{};
    Status status_ = Status::Idle;
    int expansions_ = 0;

    // Per-cell state, valid only where stamp_ equals the current search's stamp.
    std::vector<float> g_;
    std::vector<int> parent_;
    std::vector<uint32_t> stamp_;
    std::vector<uint8_t> closed_;
    uint32_t search_ = 0;
    std::vector<OpenNode> open_;  // binary heap, lowest f first
};

}  // namespace engine
