/*
 * Works once per physics step on the stretch between lastPos and the body's present place: a ray
 * along it looks for a surface to bounce off, then a circle cast pushes the body out and alters
 * its velocity. Both casts fill hits_, so the ray's nearest hit has to be used before the second
 * one runs. lastPos is saved last, after the pushes, so the next step starts from the corrected
 * place. Bounces from either cast share one delayed routine, and isBounce lets one run at a time.
 */
#include "player/PlayerCollision.h"

#include <cmath>

#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "player/PlayerVelocity.h"

using engine::Vector2;

namespace {
constexpr float kTiny = 1e-15f;
}

void PlayerCollision::Start() {
    cirCol = entity()->GetComponent<engine::Collider2D>();
    vel = entity()->GetComponent<PlayerVelocity>();
    ignoreWallFor = 5;
    lastPos = Position();
    hits_.reserve(16);
}

void PlayerCollision::OnDisable() {
    isBounce = false;
}

Vector2 PlayerCollision::Position() const {
    engine::Vector3 p = transform()->position();
    return {p.x, p.y};
}

bool PlayerCollision::IsOwn(const engine::RaycastHit2D& hit) const {
    return hit.entity && hit.entity->rootEntity() == entity()->rootEntity();
}

void PlayerCollision::FixedUpdate() {
    Vector2 pos = Position();
    Vector2 moved = pos - lastPos;
    float dist = moved.magnitude();

    // A countdown of n keeps the ray off for n steps: the 5 from Start blocks five and the sixth
    // casts. The circle cast below ignores it. dist > 0 also guards the division.
    if (checkForGoThroughWall && ignoreWallFor < 1 && dist > 0) {
        engine::Physics2D::RaycastAll(lastPos, moved / dist, hits_, dist, mask);
        const engine::RaycastHit2D* nearest = nullptr;
        for (const auto& h : hits_) {
            if (IsOwn(h)) continue;
            if (h.normal.magnitude() * dist < kTiny) continue;
            if (Vector2::Dot(h.normal, moved) > 0) continue;  // facing away from the motion
            if (!nearest || h.distance < nearest->distance) nearest = &h;
        }
        if (nearest && player && player->flyingfor > 0) Bounce(nearest->normal);
    }
    ignoreWallFor -= 1;

    float r = playerSize.y * 0.5f * transform()->lossyScale().x;
    float r2 = r * 0.75f;
    Vector2 dir = playerMovement ? playerMovement->moveDirection.normalized() : Vector2{};
    engine::Physics2D::CircleCastAll(lastPos, r, dir, hits_, dist, mask);
    for (const auto& h : hits_) {
        if (IsOwn(h)) continue;
        // Read afresh for each hit, since the push for an earlier hit may have moved the body.
        Vector2 here = Position();
        Vector2 p = h.point;
        float d = Vector2::Distance(here, p);
        Vector2 n = (here - p).normalized();
        // One-way platforms hold the body only from above: rising through one or touching it from below
        // or the side passes.
        if (h.collider && h.collider->usedByEffector() && (n.y < 0.5f || (vel && vel->velocity.y > 0.01f))) continue;
        // With r = 0.4, r2 is 0.3. A contact at d = 0.35 gives pen 0.05 and push 0, so only the
        // velocity changes; at d = 0.25 pen is 0.15 and push 0.05, so the body is moved too.
        float pen = engine::Mathf::Clamp(r - d, 0.0f, 10.0f);
        float push = engine::Mathf::Clamp(r2 - d, 0.0f, 10.0f);
        if (vel && (vel->simulated || !vel->isKinematic)) {
            transform()->Translate({n.x * push, n.y * push, 0});
            Vector2 md = playerMovement ? playerMovement->moveDirection : Vector2{};
            if (std::fabs(n.y) < 0.45f && std::fabs(md.x) > 0.1f && Vector2::Dot(md, n) < 0) {
                if (player && player->canGrabWall)
                    player->TouchWall(n, p);
                else
                    engine::Debug::Log("Cant grab wall");
            }
            float scale = engine::Time::timeScale;
            vel->velocity += n * (pen * 10 * scale);
            vel->velocity -= vel->velocity * (pen * scale);
        }
        if (collideWithPlayerAction && h.entity)
            if (Player* other = h.entity->GetComponentInParent<Player>())
                collideWithPlayerAction(p, n * pen, other);
        if (player && player->flyingfor > 0) Bounce(h.normal);
    }
    lastPos = Position();
}

void PlayerCollision::Bounce(Vector2 normal) {
    if (!vel) return;
    Vector2 v = vel->velocity;
    if (v.magnitude() * normal.magnitude() < kTiny) return;
    if (Vector2::Dot(v, normal) > 0) return;  // already leaving the surface
    if (isBounce || v.magnitude() <= bounceTreshold) return;
    StartRoutine(BounceRoutine(v, normal));
}

// Writes the reflection of the velocity at impact, (3, -4) off a floor giving (3, 4), over
// whatever velocity the body has after the wait.
engine::Routine PlayerCollision::BounceRoutine(Vector2 v, Vector2 normal) {
    isBounce = true;
    co_await engine::WaitSeconds(0.25f);
    if (vel) vel->velocity = Vector2::Reflect(v, normal.normalized());
    isBounce = false;
}
