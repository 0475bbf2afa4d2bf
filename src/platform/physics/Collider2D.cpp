/*
 * Turns collider settings into Box2D fixtures and answers queries about them. A subclass's
 * BuildShapes feeds local geometry to a ShapeBuilder, which maps it into the body frame and
 * creates the fixtures. The component callbacks report to the PhysicsWorld, and a shape change
 * only marks the collider dirty there. Because of that delay, bounds, OverlapPoint and
 * attachedRigidbody first flush the world's pending work when this collider is queued, while
 * IsTouchingLayers reads a stored mask. Trigger, friction and bounciness changes go straight to
 * the existing fixtures.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/PolygonDecomposition.h"
#include "platform/physics/ShapeBuilderContext.h"

namespace engine {

bool Affine2::NearlyEquals(const Affine2& o, float eps) const {
    return std::fabs(a - o.a) <= eps && std::fabs(b - o.b) <= eps && std::fabs(c - o.c) <= eps &&
           std::fabs(d - o.d) <= eps && std::fabs(tx - o.tx) <= eps && std::fabs(ty - o.ty) <= eps;
}

// --- ShapeBuilder ---

const Affine2& ShapeBuilder::map() const { return ctx_.map; }

namespace {
// The determinant is the factor by which the map scales areas; near zero it flattens every polygon
// to a line or a point.
bool Degenerate(const Affine2& m) { return std::fabs(m.a * m.d - m.b * m.c) < 1e-10f; }
}  // namespace

void ShapeBuilder::AddCircle(Vector2 localCenter, float localRadius) {
    const Affine2& m = ctx_.map;
    // A Box2D circle cannot become an ellipse, so the larger axis scale decides. Scale (2, 1)
    // turns radius 0.5 into 1.
    float scale = std::max(Vector2(m.a, m.b).magnitude(), Vector2(m.c, m.d).magnitude());
    float r = localRadius * scale;
    if (!(r > 0)) return;  // a zero scale (an entity growing from nothing) builds nothing for now
    b2CircleShape shape;
    Vector2 c = m.Apply(localCenter);
    shape.m_p.Set(c.x, c.y);
    shape.m_radius = r;
    ctx_.Create(shape);
}

void ShapeBuilder::AddPolygon(const Vector2* localPoints, int count) {
    if (count < 3) return;
    const Affine2& m = ctx_.map;
    if (Degenerate(m)) return;
    // Too many points may still describe a simple outline, so the hull gets a second chance. The
    // recursion goes one level deep at most, since the hull passed on is within the limit.
    if (count > b2_maxPolygonVertices) {
        std::vector<Vector2> hull = ConvexHull(std::vector<Vector2>(localPoints, localPoints + count));
        if (static_cast<int>(hull.size()) > b2_maxPolygonVertices) {
            Debug::LogWarningf("{}: a convex piece has {} points, at most {} are supported; skipped",
                               DescribeComponent(ctx_.owner), hull.size(), b2_maxPolygonVertices);
            return;
        }
        AddPolygon(hull.data(), static_cast<int>(hull.size()));
        return;
    }
    b2Vec2 pts[b2_maxPolygonVertices];
    // Both sums are twice the signed area, before and after the map. Comparing them later tells a
    // shape shrunk by its scale from one that was tiny to begin with.
    float area2 = 0, localArea2 = 0;
    for (int i = 0; i < count; ++i) {
        const Vector2& p = localPoints[i];
        const Vector2& q = localPoints[(i + 1) % count];
        localArea2 += p.x * q.y - q.x * p.y;
    }
    for (int i = 0; i < count; ++i) {
        Vector2 p = m.Apply(localPoints[i]);
        pts[i].Set(p.x, p.y);
    }
    for (int i = 0; i < count; ++i) {
        const b2Vec2& p = pts[i];
        const b2Vec2& q = pts[(i + 1) % count];
        area2 += p.x * q.y - q.x * p.y;
    }
    // Box2D welds points closer than half a slop and cannot take a sliver.
    int distinct = 0;
    for (int i = 0; i < count; ++i) {
        bool unique = true;
        // Each point is compared with the earlier ones only, so the first of a cluster counts and
        // its near copies do not.
        for (int j = 0; j < i && unique; ++j)
            unique = b2DistanceSquared(pts[i], pts[j]) > 0.25f * b2_linearSlop * b2_linearSlop;
        distinct += unique ? 1 : 0;
    }
    // A 1 x 1 box at scale 0.0005 has area 2.5e-7 against 1 locally, so it returns without a log
    // line. A box of 0.0005 a side at scale 1 has the same small area in both frames and is
    // reported.
    if (distinct < 3 || std::fabs(area2) * 0.5f < 1e-6f) {
        // Shrunk by its entity's scale (a grow-from-nothing tween): silently nothing until it is larger.
        if (std::fabs(localArea2) * 0.5f >= 1e-6f && std::fabs(area2) < std::fabs(localArea2)) return;
        Debug::LogWarningf("{}: a piece of its shape is too small for the physics engine; skipped",
                           DescribeComponent(ctx_.owner));
        return;
    }
    b2PolygonShape shape;
    shape.Set(pts, count);
    ctx_.Create(shape);
}

// The rotation is applied in the local frame, before the map, so a turned box under a non-uniform
// scale comes out skewed. The corners run counter-clockwise from the lower left.
void ShapeBuilder::AddBox(Vector2 localCenter, Vector2 size, float angleDegrees) {
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    float rad = angleDegrees * Mathf::Deg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    Vector2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    for (Vector2& v : corners) v = localCenter + Vector2(cs * v.x - sn * v.y, sn * v.x + cs * v.y);
    AddPolygon(corners, 4);
}

void ShapeBuilder::AddEdge(Vector2 localA, Vector2 localB) {
    Vector2 a = ctx_.map.Apply(localA), b = ctx_.map.Apply(localB);
    // The length is measured after the map, so an edge can vanish through scale alone. Edges
    // shorter than b2_linearSlop are dropped without a log line.
    if ((b - a).sqrMagnitude() < b2_linearSlop * b2_linearSlop) return;
    b2EdgeShape shape;
    shape.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
    ctx_.Create(shape);
}

// CreateFixture clones the shape, so callers may pass one from their stack. def.shape is set again
// on every call and must not be read after it, as it then points at a dead local.
void ShapeBuilder::Context::Create(const b2Shape& shape) {
    def.shape = &shape;
    out->push_back(body->CreateFixture(&def));
}

// --- Collider2D ---

void Collider2D::Awake() {
    // Until this runs world_ is null, which the other methods check before they use it.
    world_ = &PhysicsWorld::Of(*scene());
    world_->Register(this);
}

void Collider2D::OnEnable() {
    if (world_) world_->MarkDirty(this);
}

void Collider2D::OnDisable() {
    if (world_) world_->ColliderDisabled(this);
}

void Collider2D::OnDestroy() {
    if (world_) world_->Unregister(this);
    // Cleared so that later setters and queries no longer reach a world that has dropped this
    // collider.
    world_ = nullptr;
}

void Collider2D::ShapeChanged() {
    // Set even while the collider is inactive or not yet awake, when nothing is queued, so the
    // change is still on record.
    shapeStale_ = true;
    if (world_ && isActiveAndEnabled()) world_->MarkDirty(this);
}

void Collider2D::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    // The sensor flag can be switched in place, so the fixtures are kept and no rebuild is queued.
    for (b2Fixture* f : fixtures_) f->SetSensor(on);
}

void Collider2D::SetUsedByEffector(bool on) { usedByEffector_ = on; }

void Collider2D::SetOffset(Vector2 o) {
    offset_ = o;
    ShapeChanged();
}

void Collider2D::SetFriction(float f) {
    // With 0 as the first argument, std::max returns 0 for NaN as well as for negative values.
    friction_ = std::max(0.0f, f);
    for (b2Fixture* fx : fixtures_) fx->SetFriction(friction_);
}

void Collider2D::SetBounciness(float b) {
    bounciness_ = Mathf::Clamp01(b);
    for (b2Fixture* fx : fixtures_) fx->SetRestitution(bounciness_);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (world_ && queued_) world_->FlushPending();
    // Once there are fixtures, a null attached_ is the answer: no Rigidbody2D. Without fixtures,
    // as while disabled, nothing has been settled, so the world is asked to search.
    if (attached_ || !world_ || !fixtures_.empty()) return attached_;
    return world_->FindRigidbodyFor(const_cast<Collider2D*>(this));
}

PlatformEffector2D* Collider2D::activeEffector() const {
    if (!usedByEffector_) return nullptr;
    auto* e = entity()->GetComponent<PlatformEffector2D>();
    return e && e->isActiveAndEnabled() ? e : nullptr;
}

Bounds2D Collider2D::bounds() const {
    if (world_ && queued_) world_->FlushPending();
    bool any = false;
    b2Vec2 lo(0, 0), hi(0, 0);
    // Grows the box by a point with a margin of r on each side. The first point replaces lo and
    // hi, since starting from (0, 0) would pull the origin into the box.
    auto add = [&](const b2Vec2& p, float r) {
        b2Vec2 l(p.x - r, p.y - r), h(p.x + r, p.y + r);
        if (!any) {
            lo = l;
            hi = h;
            any = true;
        } else {
            lo = b2Min(lo, l);
            hi = b2Max(hi, h);
        }
    };
    for (const b2Fixture* f : fixtures_) {
        const b2Transform& xf = f->GetBody()->GetTransform();
        const b2Shape* s = f->GetShape();
        switch (s->GetType()) {
            case b2Shape::e_circle: {
                auto* c = static_cast<const b2CircleShape*>(s);
                add(b2Mul(xf, c->m_p), c->m_radius);
                break;
            }
            case b2Shape::e_polygon: {
                auto* p = static_cast<const b2PolygonShape*>(s);
                for (int i = 0; i < p->m_count; ++i) add(b2Mul(xf, p->m_vertices[i]), 0);
                break;
            }
            case b2Shape::e_edge: {
                auto* e = static_cast<const b2EdgeShape*>(s);
                add(b2Mul(xf, e->m_vertex1), 0);
                add(b2Mul(xf, e->m_vertex2), 0);
                break;
            }
            default:
                break;
        }
    }
    if (!any) {
        Vector3 p = entity()->transform().position();
        return {{p.x, p.y}, {0, 0}};
    }
    // Centre and half extents, not corners. A lone circle of radius 0.5 at (2, 0) gives lo (1.5,
    // -0.5) and hi (2.5, 0.5), hence centre (2, 0) and extents (0.5, 0.5).
    return {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f}, {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f}};
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
    return isActiveAndEnabled() && (touchMask_ & static_cast<uint32_t>(layerMask)) != 0;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    if (!world_ || !other || !isActiveAndEnabled()) return false;
    return world_->IsTouchingPair(this, other);
}

bool Collider2D::OverlapPoint(Vector2 p) const {
    if (world_ && queued_) world_->FlushPending();
    // Box2D edges have no interior and fail TestPoint, so a collider made only of edges contains
    // no point.
    for (const b2Fixture* f : fixtures_)
        if (f->GetBody()->IsEnabled() && f->TestPoint(b2Vec2(p.x, p.y))) return true;
    return false;
}

}  // namespace engine
