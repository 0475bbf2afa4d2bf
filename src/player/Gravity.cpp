/*
 * Pushes the body down harder the longer it is off ground and wall, until the DisableGravity event
 * makes it kinematic and tweens it to the gate.
 */
#include "player/Gravity.h"

#include <algorithm>
#include <cmath>

#include "core/EventDispatcher.h"
#include "platform/Entity.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "player/PlayerVelocity.h"
#include "core/RunContext.h"
#include "services/AudioManager.h"

using Observer::Callback;
using Observer::EventDispatcherExtension;

void Gravity::Awake() {
    EventDispatcherExtension::RegisterListener(this, EventID::DisableGravity,
                                               Callback(this, &Gravity::DisableGravity));
}

void Gravity::Start() {
    if (!rig) rig = entity()->GetComponent<PlayerVelocity>();
    if (!rb2d) rb2d = entity()->GetComponent<engine::Rigidbody2D>();
}

void Gravity::FixedUpdate() {
    if (!rig || !player) return;
    float scale = engine::Time::timeScale;
    // The smaller timer wins, so resetting either one drops the pull. With the default cap of 0.5
    // and exponent 1, the pull stops growing at 0.5 times the time scale.
    float t = engine::Mathf::Clamp(std::min(player->sinceWallGrab, player->sinceGrounded), 0.0f, maxGravity);
    float pull;
    if (t > 0)
        pull = scale * std::pow(t, exponent);
    else
        pull = player->isGrounded ? 0.0f : 0.4f * scale;
    rig->AddForce(engine::Vector2{0, -1} * (gravityForce * pull * rig->mass), engine::ForceMode2D::Force);
}

void Gravity::DisableGravity() {
    if (AudioManager::Instance) AudioManager::Instance->SoundPlayOneShot(1);
    if (rb2d) rb2d->SetIsKinematic(true);
    // FixedUpdate keeps running after the capture, and a zero force here is what cancels its pull
    // during the tween.
    gravityForce = 0;
    isSuckToGate = true;
    if (playerMovement) playerMovement->isGrounded = false;
    EventDispatcherExtension::PostEvent(this, EventID::Unmoveable);
    if (RunContext* run = RunContext::Find(scene())) engine::TweenPosition(*transform(), run->winGatePos, 0.6f);
}
