/*
 * Fires one backward bullet per round while enabled, with the routine started in OnEnable and
 * stopped in OnDisable.
 */
#include "player/emitters/PlayerBackShot.h"

#include "core/EventDispatcher.h"
#include "player/Player.h"
#include "player/bullets/BulletMovement.h"
#include "player/emitters/PlayerNormalShot.h"

void PlayerBackShot::OnEnable() {
    player = Player::Instance;
    bCorotine = StartRoutine(Fire());
}

void PlayerBackShot::OnDisable() { StopRoutine(bCorotine); }

engine::Routine PlayerBackShot::Fire() {
    for (;;) {
        // The shared delay is read again each round, so an attack-speed change counts from the
        // next wait.
        co_await engine::WaitSeconds(SharedAttackDelay() + delayT);
        if (BulletMovement* m = SpawnPlayerBullet(backBullet, transform()->position())) m->StartBulletMoveBack();
    }
}
