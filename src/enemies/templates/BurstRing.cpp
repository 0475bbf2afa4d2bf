/*
 * Plays one pass of scale and fade: OnEnable rewinds it to the opaque start, and Update advances
 * elapsed_ until seconds is reached, then leaves the ring alone.
 */
#include "enemies/templates/BurstRing.h"

#include "platform/Entity.h"
#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/render/SpriteRenderer.h"

void BurstRing::OnEnable() {
    elapsed_ = 0;
    Show(0);
}

void BurstRing::Update() {
    if (elapsed_ >= seconds) return;
    elapsed_ += engine::Time::deltaTime;
    Show(seconds > 0 ? engine::Mathf::Clamp01(elapsed_ / seconds) : 1);
}

void BurstRing::Show(float t) {
    // Halfway, t = 0.5 gives 0.75, so a ring going from 0.4 to 3.2 stands at 2.5.
    const float eased = 1 - (1 - t) * (1 - t);  // out-quad: quick at first, settling
    const float s = fromScale + (toScale - fromScale) * eased;
    transform()->SetLocalScale({s, s, 1});
    if (ring) ring->SetAlpha(1 - t);
}
