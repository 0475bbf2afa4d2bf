/*
 * Blends the local Euler angles each frame toward yaw 0 for leftward motion and 180 otherwise.
 */
#include "rig/LegRotator.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "platform/Transform.h"
#include "player/Player.h"
#include "player/PlayerVelocity.h"

using engine::Vector3;

void LegRotator::Start() {
    if (!gameManager) gameManager = GameManager::Instance;
}

void LegRotator::Update() {
    if (!player || !player->body) return;
    float vx = player->body->velocity.x;
    // Speed sets the blend: 0.5 gives 0.15, and anything from 1 up gives 0.3. At standstill it is
    // 0, so the legs keep their facing.
    float b = engine::Mathf::Clamp01(std::min(std::fabs(vx), 1.0f) * 0.3f);
    Vector3 goal = vx < 0 ? Vector3{0, 0, 0} : Vector3{0, 180, 0};
    engine::Transform* t = transform();
    t->SetLocalEulerAngles(Vector3::Lerp(t->localEulerAngles(), goal, b));
}
