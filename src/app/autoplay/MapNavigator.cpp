/*
 * Turns a map's ground colliders into a graph of standing points and finds cheap routes over it.
 * Build casts a ray down through the middle of every column and keeps the surfaces with room to
 * stand. Links are not worked out there: Path asks for them as it expands nodes, and LinkBetween
 * caches the answers of the physics tests. Node ids are plain indices into nodes_, so ids, links
 * and failure counts held from before a Build mean nothing after it. The const queries share
 * mutable hit buffers, so they must not run at the same time on one navigator.
 */
#include "app/autoplay/MapNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

using engine::Vector2;

namespace {
// One-way platforms (the loader tags them and gives them an effector) never block from below.
bool PassThrough(const engine::Collider2D* c) { return c->usedByEffector(); }

// Packs a directed pair into one map key, so a to b and b to a stay separate: Key(1, 2) is
// 0x100000002 and Key(2, 1) is 0x200000001. Going through uint32_t first keeps a negative b from
// sign-extending over the upper half.
uint64_t Key(int a, int b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

constexpr float kFailedJumpCost = 25.0f;  // about a walk across the whole map
}  // namespace

int MapNavigator::Build(const engine::Rect& area, int groundMask) {
    nodes_.clear();
    byColumn_.clear();
    links_.clear();
    failures_.clear();
    area_ = area;
    mask_ = groundMask;
    // An area 32 wide gives 64 columns of 0.5, sampled at their centres, so the first ray falls at
    // area.x + 0.25. An area narrower than one column still gets one.
    int columns = std::max(1, static_cast<int>(area.width / kColumn));
    byColumn_.resize(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        float x = area.x + (static_cast<float>(c) + 0.5f) * kColumn;
        Vector2 top{x, area.yMax() + 1};
        // The ray starts 1 above the area and ends 1 below it, so surfaces lying exactly on either
        // edge are still crossed.
        engine::Physics2D::RaycastAll(top, {0, -1}, hits_, area.height + 2, groundMask);
        for (const engine::RaycastHit2D& hit : hits_) {
            // A normal with y below 0.5 belongs to a slope steeper than 60 degrees, a wall or an
            // underside, none of which counts as standing ground.
            if (hit.isTrigger || hit.normal.y < 0.5f) continue;
            Vector2 p{x, hit.point.y};
            if (p.y >= area.yMax() - 0.5f) continue;            // the top edge of the map
            if (Solid({x, p.y + 0.15f + kHeadroom / 2}, 0.2f)) continue;  // buried under geometry
            // Ids are appended in hit order, and NodeUnder depends on that order being from the
            // top down.
            byColumn_[static_cast<size_t>(c)].push_back(static_cast<int>(nodes_.size()));
            nodes_.push_back({p, c});
        }
    }
    return nodeCount();
}

// One-way platforms and triggers count as empty here. Landing on a platform from above is a
// separate test, made by LandsOnPlatform.
bool MapNavigator::Solid(Vector2 p, float radius) const {
    engine::Physics2D::OverlapCircleAll(p, radius, found_, mask_);
    for (const engine::Collider2D* c : found_)
        if (!c->isTrigger() && !PassThrough(c)) return true;
    return false;
}

bool MapNavigator::ArcClear(Vector2 from, Vector2 to) const {
    // The body's centre rides about half a unit over the feet; the arc peaks above the higher end.
    Vector2 a{from.x, from.y + 0.55f};
    Vector2 b{to.x, to.y + 0.55f};
    // The apex is the control point of a quadratic curve, not a point on it. For a level jump with
    // both ends at 0.55 it sits at 1.15, and the curve peaks at 0.85, which is 0.3 above the ends.
    float apex = std::max(a.y, b.y) + 0.6f;
    Vector2 mid{(a.x + b.x) / 2, apex};
    constexpr int kSamples = 7;
    Vector2 prevFeet = from;
    for (int i = 1; i <= kSamples; ++i) {
        float t = static_cast<float>(i) / kSamples;
        float u = 1 - t;
        Vector2 p = a * (u * u) + mid * (2 * u * t) + b * (t * t);
        if (i < kSamples && Solid(p, 0.25f)) return false;
        // Coming down, the feet land on any platform they meet: a one-way platform is only passed from
        // below (the character cannot drop through one it stands on).
        Vector2 feet{p.x, p.y - 0.55f};
        // Ending the last segment 0.05 above the target keeps its ray from hitting the platform
        // being jumped to, which would reject every landing on a one-way platform.
        if (i == kSamples) feet.y = to.y + 0.05f;  // the landing surface itself does not count
        if (feet.y < prevFeet.y && LandsOnPlatform(prevFeet, feet)) return false;
        prevFeet = feet;
    }
    return true;
}

bool MapNavigator::LandsOnPlatform(Vector2 from, Vector2 to) const {
    Vector2 d = to - from;
    float length = d.magnitude();
    // Leaves before the division below when the two points coincide.
    if (length < 1e-4f) return false;
    engine::Physics2D::RaycastAll(from, d / length, landHits_, length, mask_);
    for (const engine::RaycastHit2D& hit : landHits_)
        if (hit.collider && !hit.isTrigger && PassThrough(hit.collider) && hit.normal.y > 0.5f) return true;
    return false;
}

MapNavigator::Link MapNavigator::Compute(int a, int b) const {
    const Node& na = nodes_[static_cast<size_t>(a)];
    const Node& nb = nodes_[static_cast<size_t>(b)];
    float dx = std::fabs(nb.point.x - na.point.x);
    float dy = nb.point.y - na.point.y;
    // A blocked step between neighbouring columns is not refused here; it goes on to be judged as
    // a jump.
    if (std::abs(nb.column - na.column) == 1 && std::fabs(dy) <= kStep) {
        // A walk when nothing stands in the way at body height.
        Vector2 mid{(na.point.x + nb.point.x) / 2, std::max(na.point.y, nb.point.y) + 0.55f};
        if (!Solid(mid, 0.25f)) return Link::Walk;
    }
    if (dy > kJumpUp) return Link::None;
    // Higher targets leave less of the air time for the crossing; falls allow a little more.
    float reach = dy > 0 ? kJumpAcross - 1.2f * dy : kJumpAcross + std::min(-dy, 4.0f) * 0.5f;
    // Climbing 1.5 leaves a reach of 2.2, falling 2 gives 5, and falls of 4 or more stop at 6.
    // Nodes of the same column have dx 0 and are never linked, so a climb to a platform overhead
    // has to end in another column.
    if (dx > reach || dx < 0.01f) return Link::None;
    return ArcClear(na.point, nb.point) ? Link::Jump : Link::None;
}

// The count raises the price of the jump in Path but leaves the cached link alone, so the jump
// remains available when nothing cheaper exists.
void MapNavigator::MarkFailed(int a, int b) {
    if (a >= 0 && b >= 0) ++failures_[Key(a, b)];
}

int MapNavigator::Failures(int a, int b) const {
    auto it = failures_.find(Key(a, b));
    return it == failures_.end() ? 0 : it->second;
}

// The cache also keeps None, so a rejected pair is not tested against the physics again. Colliders
// that change after Build go unnoticed until the next Build.
MapNavigator::Link MapNavigator::LinkBetween(int a, int b) {
    const uint64_t key = Key(a, b);
    auto it = links_.find(key);
    if (it != links_.end()) return it->second;
    Link l = Compute(a, b);
    links_.emplace(key, l);
    return l;
}

void MapNavigator::Neighbours(int a, std::vector<int>& out) const {
    out.clear();
    const Node& na = nodes_[static_cast<size_t>(a)];
    // The widest reach Compute allows is 6, for a deep fall, which makes 12 columns either side.
    // Raising the fall bonus there means widening this span too, or valid links would never be
    // tried.
    int span = static_cast<int>(std::ceil((kJumpAcross + 2) / kColumn));
    int lo = std::max(0, na.column - span);
    int hi = std::min(static_cast<int>(byColumn_.size()) - 1, na.column + span);
    for (int c = lo; c <= hi; ++c)
        for (int n : byColumn_[static_cast<size_t>(c)])
            if (n != a) out.push_back(n);
}

// Dijkstra's search over links found on demand. On failure out is left empty, and when from equals
// to it holds that single node.
bool MapNavigator::Path(int from, int to, std::vector<int>& out) {
    out.clear();
    if (from < 0 || to < 0 || from >= nodeCount() || to >= nodeCount()) return false;
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> cost(nodes_.size(), inf);
    std::vector<int> prev(nodes_.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    cost[static_cast<size_t>(from)] = 0;
    open.push({0, from});
    std::vector<int> around;
    while (!open.empty()) {
        auto [c, n] = open.top();
        open.pop();
        // The queue has no way to lower an entry's cost, so a cheaper route pushes a second entry
        // and the outdated one is dropped here.
        if (c > cost[static_cast<size_t>(n)]) continue;
        if (n == to) break;
        Neighbours(n, around);
        for (int m : around) {
            Link l = LinkBetween(n, m);
            if (l == Link::None) continue;
            float d = Vector2::Distance(nodes_[static_cast<size_t>(n)].point, nodes_[static_cast<size_t>(m)].point);
            // Jumps cost more than the walk beside them, and more the further across they go: a jump
            // straight up through a one-way platform is the surest.
            float across = std::fabs(nodes_[static_cast<size_t>(m)].point.x - nodes_[static_cast<size_t>(n)].point.x);
            // A level jump 2 across costs 2 + 1.5 + 4 = 7.5, while four walks over the same
            // distance cost 2. One recorded failure raises that jump to 32.5.
            float step = l == Link::Walk ? d : d + 1.5f + 2.0f * across;
            if (l == Link::Jump && !failures_.empty()) step += kFailedJumpCost * static_cast<float>(Failures(n, m));
            if (c + step < cost[static_cast<size_t>(m)]) {
                cost[static_cast<size_t>(m)] = c + step;
                prev[static_cast<size_t>(m)] = n;
                open.push({c + step, m});
            }
        }
    }
    if (cost[static_cast<size_t>(to)] == inf) return false;
    // The start keeps prev -1, which ends this walk back from the goal.
    for (int n = to; n != -1; n = prev[static_cast<size_t>(n)]) out.push_back(n);
    std::reverse(out.begin(), out.end());
    return true;
}

int MapNavigator::NodeUnder(Vector2 pos) const {
    if (byColumn_.empty()) return -1;
    int col = static_cast<int>(std::floor((pos.x - area_.x) / kColumn));
    // A position beside the map is treated as being over its first or last column.
    col = std::clamp(col, 0, static_cast<int>(byColumn_.size()) - 1);
    // Columns are tried outwards from the body's own, the left one first at equal distance. The
    // 0.2 of slack below accepts a surface that the feet have sunk into slightly.
    for (int off = 0; off < static_cast<int>(byColumn_.size()); ++off) {
        for (int c : {col - off, col + off}) {
            if (c < 0 || c >= static_cast<int>(byColumn_.size())) continue;
            for (int n : byColumn_[static_cast<size_t>(c)])  // top first
                if (nodes_[static_cast<size_t>(n)].point.y <= pos.y + 0.2f) return n;
        }
    }
    // Reached when no surface anywhere lies at or below pos; the nearest one above is then the
    // answer.
    return NodeNear(pos);
}

int MapNavigator::NodeNear(Vector2 pos) const {
    int best = -1;
    float bestD = std::numeric_limits<float>::infinity();
    for (int i = 0; i < nodeCount(); ++i) {
        Vector2 p = nodes_[static_cast<size_t>(i)].point;
        // A node more than 0.2 above pos is charged 2 extra, so one 1 unit overhead counts as 3
        // and loses to one 2.5 below.
        float d = Vector2::Distance(p, pos) + (p.y > pos.y + 0.2f ? 2.0f : 0.0f);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}
