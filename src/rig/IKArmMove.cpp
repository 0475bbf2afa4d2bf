/*
 * Drives the arm's target once per fixed step: pinned to the hold point while there is one,
 * otherwise pulled by a velocity toward the rest point. The rest point is the target's first local
 * position, so it has to be measured before the target is moved.
 */
#include "rig/IKArmMove.h"

#include "core/FRILerp.h"
#include "platform/Entity.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "player/Player.h"
#include "player/PlayerVelocity.h"

using engine::Vector3;

void IKArmMove::Start() {
    if (measured_ || !target) return;
    measured_ = true;
    startPos = target->localPosition();
}

void IKArmMove::RaiseHands() {
    if (weaponHoldPos) return;
    sinceRaise = 0;
    velolcity += Vector3{0, 20, 0};
}

void IKArmMove::FixedUpdate() {
    if (!target) return;
    if (!measured_) Start();
    const float dt = engine::Time::fixedDeltaTime;
    sinceRaise += dt;
    isActive = false;
    if (weaponHoldPos) {
        target->SetPosition(weaponHoldPos->position());
        // Dropping the old speed lets a released hand start from standstill.
        velolcity = Vector3::zero();
        isActive = true;
        return;
    }
    engine::Transform* parent = target->parent();
    // startPos is local to the parent, so the rest point follows the body.
    Vector3 rest = parent ? parent->TransformPoint(startPos) : startPos;
    if (sinceRaise < 0.3f) rest.y += 1;
    velolcity = FRILerp::Lerp(velolcity, (rest - target->position()) * 15, 15);
    Vector3 p = target->position() + velolcity * dt;
    engine::Vector2 bodyVel = player && player->body ? player->body->velocity : engine::Vector2{0, 0};
    // The hand lags behind the body's motion.
    p += Vector3{bodyVel.x * 0.3f * -0.3f, bodyVel.y * -0.3f, 0} * dt;
    target->SetPosition(p);
}
