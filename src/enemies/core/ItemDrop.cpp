/*
 * Launches a pick-up with a random push, freezes its body shortly after it nears the ground and,
 * once the game is won, flies it to the player for collection. Start and later activations both go
 * through Launch, which resets the state that Update and SetRbKinematic change. Collection ends in
 * a pool return or a deactivation, and OnDisable plays the coin sound.
 */
#include "enemies/core/ItemDrop.h"

#include "core/GameManager.h"
#include "platform/Entity.h"
#include "platform/ObjectPool.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "services/AudioManager.h"

using engine::Vector2;
using engine::Vector3;

void ItemDrop::Start() {
    gameManager = GameManager::Instance;
    player = Player::Instance;
    playerMovement = PlayerMovement::Instance;
    rb2d = entity()->GetComponent<engine::Rigidbody2D>();
    // Comes last because Launch needs rb2d, which is still unset when OnEnable runs for the first
    // activation.
    Launch();
}

void ItemDrop::OnEnable() {
    // A pick-up handed out again by the pool pops up again; the first activation waits for Start.
    if (started()) Launch();
}

void ItemDrop::Launch() {
    _lastPosition = transform()->position() - transform()->up();
    once = false;
    if (rb2d) {
        // Undoes the frozen state SetRbKinematic left on a reused pick-up, before the new push is
        // applied.
        rb2d->SetSimulated(true);
        rb2d->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
    AddRandomForce();
}

void ItemDrop::AddRandomForce() {
    force = Vector2{engine::Random::Range(-kForceX, kForceX), engine::Random::Range(kForceYMin, kForceYMax)};
    if (rb2d) rb2d->AddForce(force);
}

void ItemDrop::Update() {
    const Vector3 p = transform()->position();
    if (!once) {
        if (engine::Physics2D::Raycast(Vector2{p.x, p.y}, Vector2{0, -1}, kGroundProbe, layerGround)) {
            // Latches until the next Launch; otherwise each frame near the ground would start
            // another settle routine.
            once = true;
            StartRoutine(SetRbKinematic());
        }
    }
    // Until the win the pick-up stays where physics leaves it, and touching it collects nothing.
    if (!gameManager || gameManager->gameState != GameState::Win || !player) return;
    const Vector3 to = player->transform()->position();
    Vector3 next = Vector3::MoveTowards(p, to, speed * engine::Time::deltaTime);
    // Keeps the flight in the 2D plane even if the player's z differs.
    next.z = 0;
    transform()->SetPosition(next);
    const Vector3 d = next - _lastPosition;
    const Vector2 dir = Vector2{d.x, d.y}.normalized();
    if (engine::Physics2D::CircleCast(Vector2{next.x, next.y}, radius, dir, kPickupCast, playerLayer)) {
        if (engine::ObjectPool::Of(*scene()).IsPooled(entity()))
            engine::ObjectPool::Of(*scene()).GiveBack(entity());
        else
            entity()->SetActive(false);
    }
}

engine::Routine ItemDrop::SetRbKinematic() {
    co_await engine::WaitSeconds(kSettleSeconds);
    if (!rb2d) co_return;
    rb2d->SetVelocity({});
    rb2d->SetSimulated(false);
    rb2d->SetIsKinematic(true);
}

void ItemDrop::OnDisable() {
    // No jingle for pick-ups that go with an unloading scene.
    if (engine::SceneManager::Get().GetActiveScene() != scene()) return;
    if (AudioManager::Instance) AudioManager::Instance->PlayCoinsSound();
}
