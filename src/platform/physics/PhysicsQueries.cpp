// Ray casts, shape casts and overlap tests of PhysicsWorld. They reuse the world's buffers, so the
// single-hit and caller-buffer forms allocate nothing once those have grown.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsCallbacks.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Triggers are refused first, whatever the mask. A fixture on layer 3 carries category 8, so a
// mask of 8 takes it and a mask of 4 does not; kAllLayers (-1) has every bit set.
bool Accept(const b2Fixture* f, int mask) {
    if (!Physics2D::queriesHitTriggers && f->IsSensor()) return false;
    // The fixture's category bit is its layer's (layers 0..15), which saves a visit to the collider.
    if (uint16_t cat = f->GetFilterData().categoryBits) return (static_cast<uint32_t>(mask) & cat) != 0;
    // Reached with category 0, which FilterFor gives to layers 16 and up. The collider's own
    // 32-bit layer bit decides then.
    const Collider2D* c = ColliderOfFixture(f);
    return c && (static_cast<uint32_t>(mask) & c->layerBit());
}

// Infinity passes the test and comes out as kMaxCastDistance, so the product with the direction
// stays finite. A length of 0 leaves the callers with a test at the start alone.
float CastLength(float distance) {
    if (!(distance > 0)) return 0;  // also NaN
    return std::min(distance, kMaxCastDistance);
}

// Follows the collider unchecked, so the fixture must have one. The caller keeps distance and
// fraction consistent: distance is fraction times the cast length.
RaycastHit2D MakeHit(b2Fixture* f, Vector2 point, Vector2 normal, Vector2 centroid, float distance,
                     float fraction) {
    RaycastHit2D h;
    h.collider = ColliderOfFixture(f);
    h.rigidbody = h.collider->attachedRigidbody();
    h.entity = h.collider->entity();
    h.point = point;
    h.normal = normal;
    h.centroid = centroid;
    h.distance = distance;
    h.fraction = fraction;
    h.isTrigger = f->IsSensor();
    return h;
}

// Equal distances are settled by collider id, so the result does not hang on the order in which a
// tree hands out its fixtures. Ids are dealt out on registration, so the earlier collider wins a
// tie.
bool Nearer(const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.collider->id() < b.collider->id());
}

// Keeps one hit per collider (the nearest): colliders may be made of several shapes.
void AddHit(std::vector<RaycastHit2D>& all, const RaycastHit2D& h) {
    for (RaycastHit2D& e : all)
        if (e.collider == h.collider) {
            if (Nearer(h, e)) e = h;
            return;
        }
    all.push_back(h);
}

// A little room around the point for the tree walk. Callers follow up with TestPoint, so a fixture
// that merely touches this margin is not reported.
b2AABB PointBox(Vector2 p) {
    b2AABB box;
    box.lowerBound.Set(p.x - 1e-4f, p.y - 1e-4f);
    box.upperBound.Set(p.x + 1e-4f, p.y + 1e-4f);
    return box;
}

}  // namespace

void PhysicsWorld::SortHits(std::vector<RaycastHit2D>& hits) { std::sort(hits.begin(), hits.end(), Nearer); }

// Copies what fits and returns that number, not the number found: 5 hits into room for 3 give 3.
// The callers pass a sorted list, so the nearest survive.
int PhysicsWorld::CopyHits(const std::vector<RaycastHit2D>& from, std::span<RaycastHit2D> to) {
    size_t n = std::min(from.size(), to.size());
    std::copy_n(from.begin(), n, to.begin());
    return static_cast<int>(n);
}

// Rebuilds the tree in one go when it is stale or not there yet. It holds raw fixture pointers and
// copied boxes, so it has to be marked stale whenever a static fixture is destroyed, moved or
// switched on or off.
const b2DynamicTree& PhysicsWorld::StaticTree() {
    if (staticTreeStale_ || !staticTree_) {
        staticTree_ = std::make_unique<b2DynamicTree>();
        staticProxies_.clear();
        for (Collider2D* c : colliders_) {
            // Colliders on a rigidbody are left out, as are switched-off bodies: Box2D removes the
            // proxies of a disabled body, so GetAABB below would have nothing to return.
            if (c->attached_ || !c->ownBody_ || !c->ownBody_->IsEnabled()) continue;
            for (b2Fixture* f : c->fixtures_)
                for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                    // An index stays right when staticProxies_ reallocates as it grows, where an
                    // address would not.
                    const intptr_t index = static_cast<intptr_t>(staticProxies_.size());
                    staticProxies_.push_back({f, child});
                    staticTree_->CreateProxy(f->GetAABB(child), reinterpret_cast<void*>(index));
                }
        }
        staticTreeStale_ = false;
    }
    return *staticTree_;
}

// Goes from proxy id to user data to the slot in staticProxies_. Ids must come from the current
// staticTree_, as neither lookup is checked.
b2Fixture* PhysicsWorld::StaticFixture(int proxyId) const {
    return staticProxies_[static_cast<size_t>(reinterpret_cast<intptr_t>(staticTree_->GetUserData(proxyId)))].fixture;
}

namespace {
// Walks the static tree with a Box2D world query callback.
struct StaticQuery {
    const PhysicsWorld* world;
    b2QueryCallback* inner;
    b2Fixture* (PhysicsWorld::*fixtureOf)(int) const;
    bool QueryCallback(int32 id) { return inner->ReportFixture((world->*fixtureOf)(id)); }
};
}  // namespace

// Refills candidates_ with accepted fixtures found by their boxes; the exact test is left to the
// caller. The old content is lost. A fixture with several children may turn up once for each, so
// callers have to merge by collider.
void PhysicsWorld::CollectCandidates(float lx, float ly, float ux, float uy, int mask) {
    struct Query final : b2QueryCallback {
        std::vector<Candidate>* out;
        int mask;
        bool ReportFixture(b2Fixture* f) override {
            if (Accept(f, mask)) out->push_back({f});
            return true;
        }
    } q;
    q.out = &candidates_;
    q.mask = mask;
    candidates_.clear();
    b2AABB box;
    box.lowerBound.Set(lx, ly);
    box.upperBound.Set(ux, uy);
    QueryBox(&q, box, mask);
}

// Both branches report to the same callback, so callers need not care which tree was walked.
void PhysicsWorld::QueryBox(b2QueryCallback* q, const b2AABB& box, int mask) {
    if (StaticOnly(mask)) {
        // StaticTree has to run before the walk, since StaticFixture reads staticTree_ and
        // staticProxies_ as they are.
        const b2DynamicTree& tree = StaticTree();
        StaticQuery sq{this, q, &PhysicsWorld::StaticFixture};
        tree.Query(&sq, box);
        return;
    }
    world_->QueryAABB(q, box);
}

// --- rays ---

int PhysicsWorld::RayQuery(Vector2 origin, Vector2 direction, float distance, int mask, CastMode mode,
                           RaycastHit2D* first, std::vector<RaycastHit2D>* all) {
    FlushPending();
    const Vector2 d = direction.normalized();
    const float len = (d.x == 0 && d.y == 0) ? 0.0f : CastLength(distance);
    const b2Vec2 o(origin.x, origin.y);
    const bool startIn = Physics2D::queriesStartInColliders;
    b2RayCastInput input;
    input.p1 = o;
    input.p2.Set(origin.x + d.x * len, origin.y + d.y * len);
    input.maxFraction = 1.0f;
    // A ray too short to move its end point in float is no ray at all (Box2D refuses it): only the
    // start can hit.
    if (!((input.p2 - input.p1).LengthSquared() > 0.0f)) {
        if (!startIn) {
            if (mode != CastMode::All) *first = RaycastHit2D{};
            return 0;
        }
        b2AABB box = PointBox(origin);
        CollectCandidates(box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y, mask);
        RaycastHit2D best;
        for (const Candidate& c : candidates_) {
            if (!c.fixture->TestPoint(o)) continue;
            // No surface was crossed, so the normal is the reversed direction, or zero for a zero
            // direction.
            RaycastHit2D h = MakeHit(c.fixture, origin, -d, origin, 0, 0);
            if (mode == CastMode::All) AddHit(*all, h);
            else if (!best || Nearer(h, best)) best = h;
        }
        if (mode != CastMode::All) {
            *first = best;
            return best ? 1 : 0;
        }
        SortHits(*all);
        return static_cast<int>(all->size());
    }
    // One walk of the tree serves both the start-inside test and the ray: a collider holding the
    // origin always overlaps the ray however much of it is left, so the walk meets every one of them.
    struct Ray {
        // User data here are b2FixtureProxy pointers, while the static tree stores indices into
        // staticProxies_.
        const b2BroadPhase* bp;
        const PhysicsWorld* world;  // set: the static tree is walked instead
        b2Vec2 origin;
        Vector2 back;
        int mask;
        CastMode mode;
        bool startIn;
        bool inside = false;  // a collider holds the origin: only those compete from then on
        float len;
        RaycastHit2D best;
        std::vector<RaycastHit2D>* all;
        // The return value steers the walk: 0 ends it, in.maxFraction leaves the ray as it is, and
        // a smaller positive value cuts the ray there, so that boxes beyond are skipped.
        float RayCastCallback(const b2RayCastInput& in, int32 proxyId) {
            b2Fixture* f;
            int child;
            if (world) {
                const StaticProxy& proxy = world->staticProxies_[static_cast<size_t>(
                    reinterpret_cast<intptr_t>(world->staticTree_->GetUserData(proxyId)))];
                f = proxy.fixture;
                child = proxy.child;
            } else {
                auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(proxyId));
                f = proxy->fixture;
                child = proxy->childIndex;
            }
            if (!Accept(f, mask)) return in.maxFraction;
            // Comes before the ray test because Box2D reports no ray hit on a circle or polygon
            // from inside it.
            if (startIn && f->TestPoint(origin)) {
                const Vector2 o{origin.x, origin.y};
                RaycastHit2D h = MakeHit(f, o, back, o, 0, 0);
                if (mode == CastMode::Any) {
                    best = h;
                    return 0;  // ends the walk
                }
                if (mode == CastMode::All) {
                    AddHit(*all, h);
                } else {
                    // The first holder of the origin replaces even a surface hit found earlier;
                    // among holders the lowest id wins. Returning 0 below would end the walk
                    // before a holder with a lower id turned up, hence the tiny positive value.
                    if (!inside || Nearer(h, best)) best = h;
                    inside = true;
                    // Only colliders at the origin can beat this one now.
                    return std::numeric_limits<float>::min();
                }
                return in.maxFraction;
            }
            if (inside) return in.maxFraction;
            b2RayCastOutput out;
            if (!f->RayCast(&out, in, child)) return in.maxFraction;
            const float t = out.fraction;
            // Cutting the ray changes maxFraction and leaves p1 and p2 alone, so t still refers to
            // the full length: with len 20, t = 0.25 is a hit at distance 5.
            b2Vec2 p = (1.0f - t) * in.p1 + t * in.p2;
            RaycastHit2D h = MakeHit(f, {p.x, p.y}, {out.normal.x, out.normal.y}, {p.x, p.y}, t * len, t);
            if (mode == CastMode::Any) {
                best = h;
                return 0;
            }
            if (mode == CastMode::First) {
                if (!best || Nearer(h, best)) best = h;
                // Cuts the ray at this hit; what lies beyond can no longer win.
                return t;
            }
            AddHit(*all, h);
            return in.maxFraction;
        }
    } ray;
    ray.bp = &world_->GetContactManager().m_broadPhase;
    ray.world = nullptr;
    ray.origin = o;
    ray.back = -d;
    ray.mask = mask;
    ray.mode = mode;
    ray.startIn = startIn;
    ray.len = len;
    ray.all = all;
    if (StaticOnly(mask)) {
        const b2DynamicTree& tree = StaticTree();
        ray.world = this;
        tree.RayCast(&ray, input);
    } else {
        ray.bp->RayCast(&ray, input);
    }
    if (mode != CastMode::All) {
        *first = ray.best;
        return ray.best ? 1 : 0;
    }
    SortHits(*all);
    return static_cast<int>(all->size());
}

// Stops at the first hit the walk meets, which need not be the nearest, so the hit itself is
// dropped and a yes or no is returned.
bool PhysicsWorld::RaycastAny(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    RaycastHit2D hit;
    return RayQuery(origin, direction, distance, layerMask, CastMode::Any, &hit, nullptr) > 0;
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    RaycastHit2D hit;
    RayQuery(origin, direction, distance, layerMask, CastMode::First, &hit, nullptr);
    return hit;
}

int PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, std::vector<RaycastHit2D>& results,
                             float distance, int layerMask) {
    results.clear();
    return RayQuery(origin, direction, distance, layerMask, CastMode::All, nullptr, &results);
}

// Sorts all hits in hitScratch_ before copying, so a short span gets the nearest ones. A count
// equal to the span's size may mean that more were found.
int PhysicsWorld::RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                                  float distance, int layerMask) {
    hitScratch_.clear();
    RayQuery(origin, direction, distance, layerMask, CastMode::All, nullptr, &hitScratch_);
    return CopyHits(hitScratch_, results);
}

// --- shape casts ---

int PhysicsWorld::Cast(const b2Shape& shape, Vector2 origin, float angleRad, Vector2 direction, float distance,
                       int mask, CastMode mode, RaycastHit2D* first, std::vector<RaycastHit2D>* all) {
    FlushPending();
    const Vector2 d = direction.normalized();
    const float len = (d.x == 0 && d.y == 0) ? 0.0f : CastLength(distance);
    const b2Vec2 move(d.x * len, d.y * len);
    b2Transform xf0;
    xf0.Set(b2Vec2(origin.x, origin.y), angleRad);
    b2Transform xf1 = xf0;
    xf1.p += move;
    b2AABB a0, a1;
    // The shape moves without turning, so the box around its start and end boxes covers the whole
    // sweep: a circle of radius 0.5 moved 4 to the right from x = 0 gives -0.5 to 4.5.
    shape.ComputeAABB(&a0, xf0, 0);
    shape.ComputeAABB(&a1, xf1, 0);
    b2AABB sweep;
    sweep.Combine(a0, a1);
    CollectCandidates(sweep.lowerBound.x, sweep.lowerBound.y, sweep.upperBound.x, sweep.upperBound.y, mask);

    const bool startIn = Physics2D::queriesStartInColliders;
    b2ShapeCastInput in;
    // The moving shape is proxy B and the fixture proxy A, so the translation belongs to B and
    // lambda is a fraction of move.
    in.proxyB.Set(&shape, 0);
    in.transformB = xf0;
    in.translationB = move;
    // A circle cast against a circle: where the sweep passes clearly wide, neither Box2D's cast nor
    // the start-overlap test below can find a hit, so the iterative cast is not worth running.
    const bool castIsCircle = shape.GetType() == b2Shape::e_circle;
    b2Vec2 castCentre;
    if (castIsCircle) castCentre = b2Mul(xf0, static_cast<const b2CircleShape&>(shape).m_p);
    const float moveSq = b2Dot(move, move);
    RaycastHit2D best;
    for (const Candidate& c : candidates_) {
        b2Fixture* f = c.fixture;
        in.transformA = f->GetBody()->GetTransform();
        if (castIsCircle && f->GetType() == b2Shape::e_circle) {
            const auto* other = static_cast<const b2CircleShape*>(f->GetShape());
            const b2Vec2 w = b2Mul(in.transformA, other->m_p) - castCentre;
            // Finds the point of the sweep closest to the other centre. With move (4, 0) and w (1,
            // 2), s is 4 / 16 = 0.25 and gap is (0, 2); two radii of 0.5 reach about 1, so the
            // pair is skipped. With no move, s = 0 measures from the start.
            const float s = moveSq > 0 ? std::clamp(b2Dot(w, move) / moveSq, 0.0f, 1.0f) : 0.0f;
            const b2Vec2 gap = w - s * move;
            const float wide = other->m_radius + shape.m_radius + b2_linearSlop;
            if (b2Dot(gap, gap) > wide * wide) continue;
        }
        in.proxyA.Set(f->GetShape(), 0);
        b2ShapeCastOutput out;
        float lambda;
        Vector2 point, normal;
        // A hit without a normal is handled as an overlap at the start, in the branch below.
        if (b2ShapeCast(&out, &in) && (out.normal.x != 0 || out.normal.y != 0)) {
            lambda = std::max(0.0f, out.lambda);
            // Touching at the start counts as starting inside, so it follows the same setting.
            if (lambda == 0 && !startIn) continue;
            point = {out.point.x, out.point.y};
            normal = {out.normal.x, out.normal.y};
        } else {
            // Box2D reports no hit for shapes that overlap at the start (always for two circles).
            if (!startIn || !b2TestOverlap(a0, f->GetAABB(0))) continue;
            b2DistanceInput di;
            di.proxyA = in.proxyA;
            di.proxyB = in.proxyB;
            di.transformA = in.transformA;
            di.transformB = xf0;
            // Without the radii the distance is measured between the cores, which still gives a
            // direction when the rounded outlines overlap. Two circles of radius 1 with centres
            // 1.5 apart yield 1.5, less than 2, so they overlap.
            di.useRadii = false;
            b2SimplexCache cache;
            cache.count = 0;
            b2DistanceOutput dout;
            b2Distance(&dout, &cache, &di);
            const float rA = std::max(in.proxyA.m_radius, b2_polygonRadius);
            const float rB = std::max(in.proxyB.m_radius, b2_polygonRadius);
            if (dout.distance > rA + rB - 0.5f * b2_linearSlop) continue;  // apart: a real miss
            lambda = 0;
            // Below this the two core points nearly coincide, and dividing by their distance gives
            // no usable normal.
            if (dout.distance > 1e-5f) {
                b2Vec2 n = (1.0f / dout.distance) * (dout.pointB - dout.pointA);
                normal = {n.x, n.y};
                b2Vec2 p = dout.pointA + in.proxyA.m_radius * n;
                point = {p.x, p.y};
            } else {
                // The centre itself is inside the collider.
                point = origin;
                normal = -d;
            }
        }
        const float dist = lambda * len;
        RaycastHit2D h = MakeHit(f, point, normal, origin + d * dist, dist, lambda);
        // Serves First and All; any other mode would take the second branch and need a vector.
        if (mode == CastMode::First) {
            if (!best || Nearer(h, best)) best = h;
        } else {
            AddHit(*all, h);
        }
    }
    if (mode == CastMode::First) {
        *first = best;
        return best ? 1 : 0;
    }
    SortHits(*all);
    return static_cast<int>(all->size());
}

RaycastHit2D PhysicsWorld::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                      int layerMask) {
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.0f);
    RaycastHit2D hit;
    Cast(circle, origin, 0, direction, distance, layerMask, CastMode::First, &hit, nullptr);
    return hit;
}

int PhysicsWorld::CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                std::vector<RaycastHit2D>& results, float distance, int layerMask) {
    results.clear();
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.0f);
    return Cast(circle, origin, 0, direction, distance, layerMask, CastMode::All, nullptr, &results);
}

// Shares hitScratch_ with RaycastNonAlloc; the hits are copied out before returning, nearest
// first.
int PhysicsWorld::CircleCastNonAlloc(Vector2 origin, float radius, Vector2 direction,
                                     std::span<RaycastHit2D> results, float distance, int layerMask) {
    hitScratch_.clear();
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.0f);
    Cast(circle, origin, 0, direction, distance, layerMask, CastMode::All, nullptr, &hitScratch_);
    return CopyHits(hitScratch_, results);
}

namespace {
// Refuses zero, negative and NaN sizes, from which no polygon can be made; the callers then report
// nothing found. SetAsBox takes half sizes, so (2, 1) goes in as 1 and 0.5.
bool MakeBox(Vector2 size, b2PolygonShape& box) {
    if (!(size.x > 0 && size.y > 0)) return false;
    box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
    return true;
}
}  // namespace

RaycastHit2D PhysicsWorld::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                                   int layerMask) {
    RaycastHit2D hit;
    b2PolygonShape box;
    if (MakeBox(size, box))
        Cast(box, origin, angle * Mathf::Deg2Rad, direction, distance, layerMask, CastMode::First, &hit, nullptr);
    return hit;
}

int PhysicsWorld::BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                             std::vector<RaycastHit2D>& results, float distance, int layerMask) {
    results.clear();
    b2PolygonShape box;
    if (!MakeBox(size, box)) return 0;
    return Cast(box, origin, angle * Mathf::Deg2Rad, direction, distance, layerMask, CastMode::All, nullptr,
                &results);
}

// --- overlaps ---

int PhysicsWorld::Overlap(const b2Shape& shape, const b2Transform& xf, int mask, Collider2D** first,
                          std::vector<Collider2D*>* all) {
    FlushPending();
    struct Query final : b2QueryCallback {
        const b2Shape* shape;
        const b2Transform* xf;
        int mask;
        Collider2D* found = nullptr;
        // Null selects the single-result form, which then needs first.
        std::vector<Collider2D*>* all;
        bool ReportFixture(b2Fixture* f) override {
            if (!Accept(f, mask)) return true;
            if (!b2TestOverlap(f->GetShape(), 0, shape, 0, f->GetBody()->GetTransform(), *xf)) return true;
            Collider2D* c = ColliderOfFixture(f);
            if (!all) {
                // Whichever collider the walk meets first, which may be neither the nearest nor
                // the lowest id.
                found = c;
                return false;  // the first is enough
            }
            // A collider made of several fixtures is listed once.
            if (std::find(all->begin(), all->end(), c) == all->end()) all->push_back(c);
            return true;
        }
    } q;
    q.shape = &shape;
    q.xf = &xf;
    q.mask = mask;
    q.all = all;
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    QueryBox(&q, box, mask);
    if (!all) {
        *first = q.found;
        return q.found ? 1 : 0;
    }
    // Ordering by id makes the list independent of how the tree was walked.
    std::sort(all->begin(), all->end(), [](const Collider2D* a, const Collider2D* b) { return a->id() < b->id(); });
    return static_cast<int>(all->size());
}

Collider2D* PhysicsWorld::OverlapCircle(Vector2 point, float radius, int layerMask) {
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.0f);
    b2Transform xf(b2Vec2(point.x, point.y), b2Rot(0));
    Collider2D* c = nullptr;
    Overlap(circle, xf, layerMask, &c, nullptr);
    return c;
}

int PhysicsWorld::OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& results, int layerMask) {
    results.clear();
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.0f);
    b2Transform xf(b2Vec2(point.x, point.y), b2Rot(0));
    return Overlap(circle, xf, layerMask, nullptr, &results);
}

// Goes through overlapScratch_, sorted by id, so a short span gets the lowest ids rather than the
// nearest colliders.
int PhysicsWorld::OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results,
                                        int layerMask) {
    OverlapCircleAll(point, radius, overlapScratch_, layerMask);
    size_t n = std::min(overlapScratch_.size(), results.size());
    std::copy_n(overlapScratch_.begin(), n, results.begin());
    return static_cast<int>(n);
}

Collider2D* PhysicsWorld::OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask) {
    b2PolygonShape box;
    if (!MakeBox(size, box)) return nullptr;
    b2Transform xf(b2Vec2(point.x, point.y), b2Rot(angle * Mathf::Deg2Rad));
    Collider2D* c = nullptr;
    Overlap(box, xf, layerMask, &c, nullptr);
    return c;
}

int PhysicsWorld::OverlapBoxAll(Vector2 point, Vector2 size, float angle, std::vector<Collider2D*>& results,
                                int layerMask) {
    results.clear();
    b2PolygonShape box;
    if (!MakeBox(size, box)) return 0;
    b2Transform xf(b2Vec2(point.x, point.y), b2Rot(angle * Mathf::Deg2Rad));
    return Overlap(box, xf, layerMask, nullptr, &results);
}

// Unlike Overlap, the single form looks at each candidate and keeps the lowest id, so the answer
// is the same whatever the tree order. Shares candidates_ with the casts.
int PhysicsWorld::OverlapPointQuery(Vector2 p, int mask, Collider2D** first, std::vector<Collider2D*>* all) {
    FlushPending();
    b2AABB box = PointBox(p);
    CollectCandidates(box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y, mask);
    const b2Vec2 bp(p.x, p.y);
    Collider2D* found = nullptr;
    for (const Candidate& c : candidates_) {
        if (!c.fixture->TestPoint(bp)) continue;
        Collider2D* col = ColliderOfFixture(c.fixture);
        if (!all) {
            if (!found || col->id() < found->id()) found = col;
        } else if (std::find(all->begin(), all->end(), col) == all->end()) {
            all->push_back(col);
        }
    }
    if (!all) {
        *first = found;
        return found ? 1 : 0;
    }
    std::sort(all->begin(), all->end(), [](const Collider2D* a, const Collider2D* b) { return a->id() < b->id(); });
    return static_cast<int>(all->size());
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, int layerMask) {
    Collider2D* c = nullptr;
    OverlapPointQuery(point, layerMask, &c, nullptr);
    return c;
}

int PhysicsWorld::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, int layerMask) {
    results.clear();
    return OverlapPointQuery(point, layerMask, nullptr, &results);
}

}  // namespace engine
