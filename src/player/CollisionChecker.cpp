/*
 * Reports ground to the player from a collision's first contact, repeating it on each stay
 * callback as well as on landing.
 */
#include "player/CollisionChecker.h"

#include <cmath>

#include "platform/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "player/Player.h"

using engine::Vector2;

void CollisionChecker::OnCollisionEnter(const engine::Collision2D& c) {
    Report(c);
}
void CollisionChecker::OnCollisionStay(const engine::Collision2D& c) {
    Report(c);
}

void CollisionChecker::Report(const engine::Collision2D& c) {
    if (!player || c.contactCount <= 0) return;
    const engine::ContactPoint2D& contact = c.GetContact(0);
    // The sign only tells left from right: slopes of -30 and 30 both pass, a wall at 90 does not.
    float angle = std::fabs(Vector2::SignedAngle(contact.normal, Vector2::up()));
    if (angle > kMaxGroundAngle) return;
    player->TouchGround({contact.point.x, contact.point.y, 0}, {contact.normal.x, contact.normal.y, 0},
                        c.rigidbody, c.entity);
}
