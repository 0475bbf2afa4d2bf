/*
 * Each activation stops and disables the trail, then a routine enables it again after timeEnable
 * seconds.
 */
#include "player/bullets/DelayTrailBullet.h"

#include "platform/render/ParticleSystem.h"

void DelayTrailBullet::OnEnable() {
    if (!trail) return;
    trail->Stop(true);
    trail->SetEnabled(false);
    StartRoutine(ShowLater());
}

engine::Routine DelayTrailBullet::ShowLater() {
    co_await engine::WaitSeconds(timeEnable);
    if (trail) trail->SetEnabled(true);
}
