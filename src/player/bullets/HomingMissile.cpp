/*
 * While following is on, each physics step sets the body's turn rate toward the target and its
 * velocity along its own right axis, so the path curves as the body turns.
 */
#include "player/bullets/HomingMissile.h"

#include "platform/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Player.h"
#include "player/bullets/BulletMovement.h"

void HomingMissile::Start() {
    if (Player::Instance) target = Player::Instance->aimRoot;
    if (auto* m = entity()->GetComponent<BulletMovement>()) speed = m->speed;
    rb2D = entity()->GetComponent<engine::Rigidbody2D>();
}

void HomingMissile::FixedUpdate() {
    if (!isFollow || !rb2D) return;
    engine::Vector3 r = transform()->right();
    if (engine::Entity* t = target.get()) {
        engine::Vector3 d = (t->transform().position() - transform()->position()).normalized();
        // The sine of the angle to the target, with its sign flipped. Facing right with the target
        // straight up gives -1, hence a turn of +200 at the default rate; the turn eases off as
        // the two line up.
        float crossZ = d.x * r.y - d.y * r.x;
        rb2D->SetAngularVelocity(-crossZ * rotateSpd);
    }
    rb2D->SetVelocity(engine::Vector2(r.x, r.y) * speed);
}

void HomingMissile::StartFollowDelay() { StartRoutine(FollowDelay()); }

engine::Routine HomingMissile::FollowDelay() {
    isFollow = true;
    co_await engine::WaitSeconds(kFollowSeconds);
    isFollow = false;
}
