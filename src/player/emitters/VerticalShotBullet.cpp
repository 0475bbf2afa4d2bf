/*
 * While enabled, repeats a round of waiting, announcing the shot and launching two bullets from
 * the emitter's position, one up and one down.
 */
#include "player/emitters/VerticalShotBullet.h"

#include <string>

#include "core/EventDispatcher.h"
#include "platform/Debug.h"
#include "player/Player.h"
#include "player/bullets/BulletMovement.h"
#include "player/emitters/PlayerNormalShot.h"

void VerticalShotBullet::OnEnable() {
    player = Player::Instance;
    vCorotine = StartRoutine(Fire());
}

void VerticalShotBullet::OnDisable() { StopRoutine(vCorotine); }

engine::Routine VerticalShotBullet::Fire() {
    for (;;) {
        // Read inside the loop, so a shortened delay takes effect from the next round.
        float delay = SharedAttackDelay();
        engine::Debug::Log("delayt " + std::to_string(delay));
        co_await engine::WaitSeconds(delay);
        Observer::EventDispatcherExtension::PostEvent(this, EventID::PlaySubBulletFx);
        engine::Vector3 at = transform()->position();
        // Each spawn is tested by itself, so if one bullet cannot be had the other still flies.
        if (BulletMovement* up = SpawnPlayerBullet(VerticalBullet, at)) up->StartBulletMoveUp();
        if (BulletMovement* down = SpawnPlayerBullet(VerticalBullet, at)) down->StartBulletMoveDown();
    }
}
