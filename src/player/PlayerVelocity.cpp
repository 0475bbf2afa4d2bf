/*
 * Moves the character by hand. Forces only change the stored velocity; each physics step clamps
 * it, adds the downward pull and writes the new position to the transform. A force added while
 * movement is held waits in the velocity, whereas a kinematic step wipes it.
 */
#include "player/PlayerVelocity.h"

#include "core/GameManager.h"
#include "platform/Entity.h"
#include "platform/Time.h"
#include "player/PlayerMovement.h"

using engine::Vector2;

void PlayerVelocity::AddForce(Vector2 force, engine::ForceMode2D mode) {
    // With mass 100, a force of 100 adds 1 unit per second as an impulse but 0.02 in force mode.
    if (mode == engine::ForceMode2D::Impulse)
        velocity += force / mass;
    else
        velocity += force * kNominalStep / mass;
}

Vector2 PlayerVelocity::position() const {
    engine::Vector3 p = transform()->position();
    return {p.x, p.y};
}

void PlayerVelocity::SetPosition(Vector2 p) {
    transform()->SetPosition({p.x, p.y, 0});
}

void PlayerVelocity::Start() {
    playerMovement = PlayerMovement::Instance;
    gameManager = GameManager::Instance;
}

void PlayerVelocity::FixedUpdate() {
    float speed = velocity.magnitude();
    // Clamped before the pull is added, so a step can move slightly faster than maxVelocity.
    if (speed > maxVelocity) velocity = velocity * (maxVelocity / speed);
    // Held in place while movement is off (perk roll, gate capture): the velocity is kept as it was.
    if (playerMovement && !playerMovement->isMoveable) return;
    if (isKinematic) {
        velocity = {0, 0};
        return;
    }
    if (!simulated) return;
    float scale = engine::Time::timeScale;
    float dt = engine::Time::fixedDeltaTime;
    velocity += Vector2{0, -1} * (dt * scale * kBuiltInPull);
    engine::Vector3 p = transform()->position();
    Vector2 step = velocity * (dt * scale);
    transform()->SetPosition({p.x + step.x, p.y + step.y, 0});
}
