/*
 * Follows the target with easing, look-ahead, bounds and shake. Each LateUpdate takes the goal
 * from Goal, eases toward it, confines the result and adds the shake last. The bounds are a
 * world-space rectangle that SetBoundingShape derives from a collider. The shake of the last frame
 * is remembered so that it can be taken off before the next easing step.
 */
#include "rig/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Camera.h"
#include "rig/CameraShake.h"

using engine::Vector2;

void CameraFollow::SetBounds(const engine::Rect& r) {
    bounds_ = r;
    // A rectangle without width or height counts as no bounds, so the view then moves freely.
    hasBounds_ = r.width > 0 && r.height > 0;
}

void CameraFollow::SetBoundingShape(const engine::Collider2D* shape) {
    // Cleared first, so a null shape or one without points removes the old bounds.
    hasBounds_ = false;
    if (!shape) return;
    const engine::Transform& t = shape->entity()->transform();
    bool any = false;
    Vector2 lo, hi;
    auto add = [&](Vector2 local) {
        // The collider's offset is in local space and must be added before the transform, so that
        // scale and turn apply to it too.
        engine::Vector3 w = t.TransformPoint(engine::Vector3(local.x + shape->offset().x, local.y + shape->offset().y, 0));
        Vector2 p(w.x, w.y);
        if (!any) {
            lo = hi = p;
            any = true;
        }
        lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    };
    // The points are read directly: a confiner kept out of the physics (disabled) has no shapes to ask.
    if (auto* edge = dynamic_cast<const engine::EdgeCollider2D*>(shape)) {
        for (Vector2 p : edge->points()) add(p);
    } else if (auto* poly = dynamic_cast<const engine::PolygonCollider2D*>(shape)) {
        for (Vector2 p : poly->points()) add(p);
    } else if (auto* box = dynamic_cast<const engine::BoxCollider2D*>(shape)) {
        Vector2 h = box->size() * 0.5f;
        // All four corners are needed: once the box is turned, two opposite ones no longer give
        // its full extent.
        add({-h.x, -h.y});
        add({h.x, h.y});
        add({-h.x, h.y});
        add({h.x, -h.y});
    } else {
        engine::Bounds2D b = shape->bounds();
        SetBounds(engine::Rect(b.min().x, b.min().y, b.size().x, b.size().y));
        return;
    }
    if (any) SetBounds(engine::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y));
}

Vector2 CameraFollow::HalfView() const {
    const auto* cam = entity()->GetComponent<engine::Camera>();
    if (!cam) return {0, 0};
    return cam->camera2D().halfExtents();
}

Vector2 CameraFollow::Confine(Vector2 wanted) const {
    if (!hasBounds_) return wanted;
    const Vector2 half = HalfView();
    auto axis = [](float v, float lo, float hi, float halfView) {
        // A view wider than the bounds is centred on them.
        if (hi - lo <= 2 * halfView) return (lo + hi) * 0.5f;
        // The centre stays half a view inside each edge: bounds 0 to 20 with a half view of 5
        // allow 5 to 15. Bounds 0 to 8 are narrower than that view and take the branch above,
        // giving 4.
        return std::clamp(v, lo + halfView, hi - halfView);
    };
    return {axis(wanted.x, bounds_.x, bounds_.xMax(), half.x),
            axis(wanted.y, bounds_.y - extendBelow, bounds_.yMax(), half.y)};
}

Vector2 CameraFollow::Goal() {
    if (!target) {
        if (engine::Entity* p = scene()->FindWithTag("Player")) target = engine::EntityRef(p);
    }
    engine::Entity* t = target.get();
    // With no target the camera's own position is the goal, so it stays in place.
    if (!t) {
        engine::Vector3 p = transform()->position();
        return {p.x, p.y};
    }
    const engine::Vector3 p = t->transform().position();
    if (hasLast_) {
        const float dx = p.x - lastX_;
        // The movement since the previous call must exceed the dead zone to turn the look-ahead,
        // so small jitters or standing still keep the last facing.
        if (std::fabs(dx) > directionDeadZone) facing_ = dx > 0 ? 1.0f : -1.0f;
    }
    lastX_ = p.x;
    hasLast_ = true;
    return {p.x + facing_ * lookAhead, p.y + verticalOffset};
}

void CameraFollow::SnapToTarget() {
    const Vector2 goal = Confine(Goal());
    const float z = transform()->position().z;
    transform()->SetPosition(engine::Vector3(goal.x, goal.y, z));
}

void CameraFollow::LateUpdate() {
    // Runs before the early return, so a hit stop also counts down while the camera waits for its
    // bounds.
    CameraShake::UpdateHitStop(engine::Time::unscaledDeltaTime);
    if (waitForBounds && !hasBounds_) return;
    const Vector2 goal = Goal();
    engine::Vector3 now = transform()->position();
    // Without taking off the old shake, easing would start from the shaken place and the offsets
    // would build up.
    now.x -= shake_.x;
    now.y -= shake_.y;
    Vector2 next = goal;
    if (damping > 0) {
        // Frame-rate independent easing; unscaled so the view keeps up during slow motion.
        const float k = 1.0f - std::exp(-engine::Time::unscaledDeltaTime * 3.0f / damping);
        next = Vector2(now.x + (goal.x - now.x) * k, now.y + (goal.y - now.y) * k);
    }
    next = Confine(next);
    // Added after confining, so a shake at the edge is not clamped away and may show a little
    // beyond the bounds.
    shake_ = CameraShake::Step(engine::Time::unscaledDeltaTime);
    transform()->SetPosition(engine::Vector3(next.x + shake_.x, next.y + shake_.y, now.z));
}
