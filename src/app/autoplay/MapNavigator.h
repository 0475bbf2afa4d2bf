#pragma once
// Where the character can stand on a loaded map and how it gets from one place to another: the map is
// sampled in columns, every walkable top surface becomes a node, and nodes are joined by walks (the
// next column on the same surface or a small step) and by jumps or falls whose arc stays clear of solid
// geometry. One-way platforms are crossed from below. The autoplay bot plans over this graph.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {
class Collider2D;
}

class MapNavigator {
public:
    enum class Link : uint8_t { None, Walk, Jump };

    struct Node {
        engine::Vector2 point;  // on the surface
        int column = 0;
    };

    // The character's reach, from its tuned movement: a jump peaks about 1.75 above the take-off and
    // lasts about 0.8 s at 6 units/s.
    static constexpr float kColumn = 0.5f;
    static constexpr float kJumpUp = 1.5f;
    static constexpr float kJumpAcross = 4.0f;
    static constexpr float kStep = 0.6f;
    static constexpr float kHeadroom = 1.0f;

    // Samples [xMin, xMax] x [yMin, yMax] against the colliders on groundMask. Returns the node count.
    int Build(const engine::Rect& area, int groundMask);

    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    const Node& node(int i) const { return nodes_[static_cast<size_t>(i)]; }

    // The node the body at pos stands on or falls to: the highest surface at or below it in the nearest
    // column that has one. -1 on an empty map.
    int NodeUnder(engine::Vector2 pos) const;
    // The node closest to a point (any height), preferring ones at or below it.
    int NodeNear(engine::Vector2 pos) const;

    // The cheapest chain of nodes from a to b (both included); false when b cannot be reached.
    bool Path(int from, int to, std::vector<int>& out);
    Link LinkBetween(int a, int b);
    // A jump from a to b that came down elsewhere: every failure makes the planner pay more for it, so it
    // tries another way before the same jump again (until the graph is built anew).
    void MarkFailed(int a, int b);
    int Failures(int a, int b) const;

private:
    std::vector<Node> nodes_;
    std::vector<std::vector<int>> byColumn_;  // node ids per column, top first
    engine::Rect area_;
    int mask_ = 0;
    std::unordered_map<uint64_t, Link> links_;
    std::unordered_map<uint64_t, int> failures_;
    std::vector<engine::RaycastHit2D> hits_;
    mutable std::vector<engine::Collider2D*> found_;
    mutable std::vector<engine::RaycastHit2D> landHits_;

    bool Solid(engine::Vector2 p, float radius) const;
    bool ArcClear(engine::Vector2 from, engine::Vector2 to) const;
    bool LandsOnPlatform(engine::Vector2 from, engine::Vector2 to) const;
    Link Compute(int a, int b) const;
    void Neighbours(int a, std::vector<int>& out) const;
};
