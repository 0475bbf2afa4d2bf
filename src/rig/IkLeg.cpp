/*
 * Works out one foot's place each fixed step, from a ray cast beside the body to a final write to
 * the leg's entities. Two footholds carry the state: the next one, refreshed by the ray, and the
 * previous one, where the foot stands or lifts off from. EndStep turns the next into the previous
 * when a step finishes. The numbered stages share fields, so their order matters, and Start's
 * measurements must exist before the first of them.
 */
#include "rig/IkLeg.h"

#include <cmath>

#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/Physics2D.h"
#include "player/Player.h"
#include "player/PlayerVelocity.h"

using engine::Vector2;
using engine::Vector3;

Vector2 IkLeg::BodyPosition() const {
    Vector3 p = player->transform()->position();
    return {p.x, p.y};
}

Vector2 IkLeg::BodyVelocity() const { return player->body ? player->body->velocity : Vector2{0, 0}; }

// Records the leg's length and offsets from the pose it is first seen in. FixedUpdate calls it too
// when it has not run yet, and measured_ keeps a later call from measuring a leg that has already
// moved.
void IkLeg::Start() {
    if (!player || measured_) return;
    measured_ = true;
    Vector2 body = BodyPosition();
    Vector3 self = transform()->position();
    if (footTarget) {
        Vector3 foot = footTarget->transform().position();
        legLenth = Vector2::Distance({self.x, self.y}, {foot.x, foot.y});
        startOffset = Vector2{foot.x, foot.y} - body;
        footPosition = {foot.x, foot.y};
    }
    if (legRoot) {
        Vector3 hip = legRoot->transform().position();
        legRootOffset = Vector2{hip.x, hip.y} - body;
    }
    if (moveDeltaTransform) {
        Vector3 p = moveDeltaTransform->transform().position();
        lastPos = {p.x, p.y};
    }
    previousRaycastPosWorld = raycastPosWorld = footPosition;
}

void IkLeg::EndStep() {
    // With no next foothold the previous one is kept rather than overwritten by nothing.
    if (!raycastTransform) return;
    previousRaycastTransform = raycastTransform;
    previousRaycastPosLocal = raycastPosLocal;
}

void IkLeg::FixedUpdate() {
    if (!player) return;
    if (!measured_) Start();
    const float dt = engine::Time::fixedDeltaTime;
    Vector2 body = BodyPosition();

    // 1. Smoothed motion of the predicting entity: the ray leans ahead by it.
    if (moveDeltaTransform) {
        Vector3 p3 = moveDeltaTransform->transform().position();
        Vector2 p{p3.x, p3.y};
        // Smooths the movement per step, not a speed: with a fixed step of 0.02 s, 0.3 of the
        // difference is taken over each time.
        deltaPos = Vector2::Lerp(deltaPos, p - lastPos, engine::Mathf::Clamp01(dt * 15));
        lastPos = p;
        // Only sideways motion may tilt the ray; jumping or falling must not change where it
        // points.
        deltaPos.y = 0;
    }

    // 2. Where the next foothold is.
    Vector3 right = transform()->right();
    float localX = transform()->localPosition().x;
    Vector2 origin = body + Vector2{right.x, right.y} * localX;
    Vector2 lean = deltaPos * prediction;
    Vector2 dir = Vector2{0, -1} + lean;
    // A leg of length 1 at scale 1 reaches 1.5 units down, and the lean is added so that a tilted
    // ray does not fall short.
    float length = legLenth * 1.5f * scale + lean.magnitude();
    engine::Physics2D::RaycastAll(origin, dir, hits_, length, mask);
    engine::Entity* self = player->entity()->rootEntity();
    for (const engine::RaycastHit2D& hit : hits_) {  // nearest first
        if (!hit.entity || hit.entity->rootEntity() == self) continue;
        // The first foothold after having none also becomes the previous one, so the foot plants
        // there instead of stepping over from an outdated spot.
        bool hadNone = !raycastTransform;
        raycastTransform = hit.entity->ref();
        Vector3 local = hit.entity->transform().InverseTransformPoint({hit.point.x, hit.point.y, 0});
        raycastPosLocal = {local.x, local.y};
        if (hadNone) {
            EndStep();
            if (engine::Entity* prev = previousRaycastTransform.get()) {
                Vector3 w = prev->transform().TransformPoint(Vector3(previousRaycastPosLocal));
                previousRaycastPosWorld = {w.x, w.y};
            }
        }
        break;
    }

    // 3. The next foothold in the world.
    if (engine::Entity* ground = raycastTransform.get()) {
        Vector3 w = ground->transform().TransformPoint(Vector3(raycastPosLocal));
        raycastPosWorld = {w.x, w.y};
    }

    // 4. Stepping.
    float progress = dt * stepSpeed / (scale != 0 ? scale : 1);
    if (footDown) {
        footDownTime += progress;
        // Lost step: the body has carried the next foothold more than half a leg away from the foot.
        bool lost = raycastTransform && Vector2::Distance(footPosition, raycastPosWorld) > legLenth * 0.5f;
        // A foot may lift only while its partner stands, so the two never swing together by choice
        // of this test; a leg without a partner is free to step.
        bool partnerDown = !otherLeg || otherLeg->footDown;
        // Besides the rest time, a step needs a reason: sideways speed above 1, or a lost
        // foothold. The second lets the foot catch up under a slowly drifting body.
        if (footDownTime > 1 && partnerDown && (std::fabs(BodyVelocity().x) > 1 || lost)) {
            footDownTime = 0;
            footDown = false;
        }
    } else {
        stepTime += progress;
        if (stepTime > 1) {
            stepTime = 0;
            footDown = true;
            EndStep();
        }
    }

    // 5. The last foothold in the world.
    if (engine::Entity* prev = previousRaycastTransform.get()) {
        // Recomputed from ground-local coordinates after any EndStep above, so a planted foot
        // follows ground that moves.
        Vector3 w = prev->transform().TransformPoint(Vector3(previousRaycastPosLocal));
        previousRaycastPosWorld = {w.x, w.y};
    }

    // 6. Where the foot hangs in the air.
    scale = player->transform()->lossyScale().x;
    restPosition = body + startOffset * 0.7f * scale;

    // 7. The foot.
    if (!player->isGrounded) {
        // The foot trails along the velocity: falling at 10 units per second aims it 0.8 below the
        // rest position.
        Vector2 trail = restPosition + BodyVelocity() * 0.08f;
        footPosition = Vector2::Lerp(footPosition, trail, engine::Mathf::Clamp01(dt * 15));
        // Forgetting the foothold while airborne makes the next ray hit count as a first one,
        // which is what resets the previous foothold for landing.
        raycastTransform = {};
    } else if (raycastTransform) {
        if (footDown) {
            footPosition = previousRaycastPosWorld;
        } else {
            float f = engine::Mathf::Clamp01(forwardCurve.Evaluate(stepTime));
            // forwardCurve gives the share of the way between the footholds, clamped to 0..1,
            // while upCurve adds height in world units and is not clamped.
            footPosition = previousRaycastPosWorld + (raycastPosWorld - previousRaycastPosWorld) * f +
                           Vector2{0, 1} * upCurve.Evaluate(stepTime);
        }
    }

    // 8. Apply.
    if (legRoot) legRoot->transform().SetPosition(Vector3(body + legRootOffset * scale));
    if (footTarget) footTarget->transform().SetPosition({footPosition.x, footPosition.y, 0});
}
