/*
 * Drifts an entity by chaining position tweens: Update watches the distance to newPos, and NextLeg
 * replaces the running tween, whose id is kept in leg_ for cancelling.
 */
#include "enemies/movement/PingPong.h"

#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

using engine::Vector3;

void PingPong::Awake() {
    originPos = transform()->position();
}

void PingPong::OnEnable() {
    NextLeg();
}

void PingPong::OnDisable() {
    if (leg_ && scene()) engine::TweenManager::Of(*scene()).Kill(leg_);
    leg_ = 0;
}

void PingPong::Update() {
    // The test is strict, so distant must be above 0 for an arrival to be noticed.
    if (Vector3::Distance(transform()->position(), newPos) < distant) NextLeg();
}

void PingPong::NextLeg() {
    // With originPos.x 4 and max 3, x falls between 1 and 7; the box stays centred on the Awake
    // position.
    newPos = {engine::Random::Range(originPos.x - max, originPos.x + max),
              engine::Random::Range(originPos.y - max, originPos.y + max), 0};
    if (!scene()) return;
    // The leg before has all but arrived; it must not keep pulling against the new one.
    if (leg_) engine::TweenManager::Of(*scene()).Kill(leg_);
    engine::Tween* t = engine::TweenPosition(*transform(), newPos, time);
    t->SetEase(engine::Ease::OutCubic);
    leg_ = t->id();
}
