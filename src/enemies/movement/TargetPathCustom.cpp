/*
 * Chases the character by pushing a body along a planned path. Replan asks the seeker for a new
 * path at intervals, OnPathComplete stores it and resets currentWaypoint, and FixedUpdate steers
 * from waypoint to waypoint between plans. Start ensures the grid before it starts Replan, so that
 * the first plan can already use it.
 */
#include "enemies/movement/TargetPathCustom.h"

#include "enemies/movement/PathGridSetup.h"
#include "platform/Time.h"
#include "platform/ai/PathFinder.h"
#include "platform/ai/Seeker.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerAttack.h"

using engine::Vector2;
using engine::Vector3;

void TargetPathCustom::Start() {
    if (PlayerAttack::Instance) target = PlayerAttack::Instance->entity()->ref();
    if (!seeker) seeker = entity()->GetComponent<engine::Seeker>();
    if (!rb) rb = entity()->GetComponent<engine::Rigidbody2D>();
    if (scene()) PathGridSetup::EnsureGrid(*scene());
    StartRoutine(Replan());
}

void TargetPathCustom::OnEnable() {
    // Deactivation ended the re-planning; a chaser taken again from a pool plans again.
    if (started()) StartRoutine(Replan());
}

engine::Routine TargetPathCustom::Replan() {
    while (true) {
        UpdatePath();
        co_await engine::WaitSeconds(kReplanSeconds);
    }
}

// Planning and steering both measure from here, so they agree on where the body is.
Vector3 TargetPathCustom::BodyPosition() const {
    if (rb) {
        Vector2 p = rb->position();
        return {p.x, p.y, 0};
    }
    Vector3 p = transform()->position();
    return {p.x, p.y, 0};
}

void TargetPathCustom::UpdatePath() {
    engine::Entity* goal = target.get();
    // A plan still being searched is left to finish rather than restarted, so a slow search is not
    // cancelled over and over.
    if (!seeker || !goal || !seeker->IsDone()) return;
    seeker->StartPath(BodyPosition(), goal->transform().position(),
                      [this](const engine::PathResult& p) { OnPathComplete(p); });
}

void TargetPathCustom::OnPathComplete(const engine::PathResult& p) {
    // A failed search leaves the previous path in use.
    if (p.error) return;
    path.assign(p.vectorPath.begin(), p.vectorPath.end());
    currentWaypoint = 0;
    hasPath_ = true;
}

void TargetPathCustom::FixedUpdate() {
    if (!hasPath_ || !rb) return;
    // Past the last waypoint no more force is added; the body is left to its momentum until a new
    // path arrives.
    if (currentWaypoint >= static_cast<int>(path.size())) {
        reachEndOfPath = true;
        return;
    }
    reachEndOfPath = false;
    Vector3 here = BodyPosition();
    Vector3 wp = path[static_cast<size_t>(currentWaypoint)];
    Vector2 dir = Vector2{wp.x - here.x, wp.y - here.y}.normalized();
    // The direction is normalized, so the push does not depend on the distance: speed 200 at 0.02
    // s steps gives a force of 4.
    rb->AddForce(dir * (speed * engine::Time::fixedDeltaTime));
    if (Vector2::Distance(here, wp) < nextWaypointDistance) ++currentWaypoint;
}
