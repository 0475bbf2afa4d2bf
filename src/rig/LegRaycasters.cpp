/*
 * Each fixed step casts a ray down from every cast position and turns the nearest usable ground
 * into forces on the body. The legs only supply timing: their step times feed the walking curves,
 * while the ray distance feeds the spring. All forces are multiplied by mass, so the tuning holds
 * for bodies of different weight.
 */
#include "rig/LegRaycasters.h"

#include <cmath>

#include "platform/Transform.h"
#include "platform/physics/Physics2D.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "player/PlayerVelocity.h"
#include "rig/IkLeg.h"

using engine::Vector2;
using engine::Vector3;

void LegRaycasters::Start() {
    if (legs.empty()) entity()->rootEntity()->GetComponentsInChildren<IkLeg>(legs, true);
}

void LegRaycasters::FixedUpdate() {
    if (!player || !player->body) return;
    // Planted legs add nothing, so the sum is 0 when both feet stand.
    totalStepTime = 0;
    for (IkLeg* leg : legs)
        if (leg && !leg->footDown) totalStepTime += leg->stepTime;

    engine::Entity* root = entity()->rootEntity();
    const float rootScale = root->transform().lossyScale().x;
    PlayerVelocity* body = player->body;
    const float mass = body->mass;
    for (engine::Entity* castPos : legCastPositions) {
        if (!castPos) continue;
        Vector3 o = castPos->transform().position();
        // Starting half a unit higher keeps ground at the cast position itself within the ray.
        Vector2 origin{o.x, o.y + 0.5f};
        engine::Physics2D::RaycastAll(origin, {0, -1}, hits_, rootScale, mask);
        for (const engine::RaycastHit2D& hit : hits_) {
            if (!hit.entity || hit.entity->rootEntity() == root) continue;
            // Just after a jump the ground must not catch the body again.
            if (player->sinceJump < 0.2f) break;
            if (std::fabs(Vector2::SignedAngle({0, 1}, hit.normal)) > 70) break;  // too steep to stand on
            player->TouchGround(Vector3(hit.point), Vector3(hit.normal), nullptr, nullptr);
            // Negative here, as the ground lies below the origin: a hit 0.6 below at scale 1 gives
            // -0.6. A wobble of 0.1 makes it -0.5, and the curve is read at 0.5.
            float e = (hit.point.y - origin.y) / (rootScale != 0 ? rootScale : 1);
            if (player->movement && player->movement->moveDirection.x != 0) {
                body->AddForce(Vector2{0, 1} * (forceCurve.Evaluate(totalStepTime) * mass));
                e += wobbleCurve.Evaluate(totalStepTime) * rootScale;
            }
            e = std::fabs(e);
            float spring = animationCurve.Evaluate(e);
            body->AddForce(Vector2{0, 1} * (spring * mass * force));
            // The damper opposes vertical speed and fades with the spring's own strength.
            body->AddForce(Vector2{0, 1} * (spring * -body->velocity.y * mass * drag));
            break;
        }
    }
}
