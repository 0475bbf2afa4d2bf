/*
 * Runs a firing loop while the component is enabled: wait, announce the shot, then launch one
 * bullet toward each of up to four child points. The children give the facing, while the dirX and
 * dirY pairs go to BulletMovement as the custom launch values.
 */
#include "player/emitters/CrossShot.h"

#include <cmath>
#include <string>

#include "core/EventDispatcher.h"
#include "platform/Debug.h"
#include "platform/Entity.h"
#include "player/Player.h"
#include "player/bullets/BulletMovement.h"
#include "player/emitters/PlayerNormalShot.h"

void CrossShot::OnEnable() {
    player = Player::Instance;
    cCorotine = StartRoutine(Fire());
}

void CrossShot::OnDisable() { StopRoutine(cCorotine); }

engine::Routine CrossShot::Fire() {
    for (;;) {
        float delay = SharedAttackDelay();
        engine::Debug::Log("delayt " + std::to_string(delay));
        co_await engine::WaitSeconds(delay);
        Observer::EventDispatcherExtension::PostEvent(this, EventID::PlaySubBulletFx);
        // Entries 0 and 1 are opposites, as are 2 and 3, matching the order in which EmitterSetup
        // creates the child points.
        const float bend[4][2] = {{dirX, dirY}, {-dirX, -dirY}, {dirX1, dirY1}, {-dirX1, -dirY1}};
        engine::Vector3 at = transform()->position();
        int points = transform()->childCount() < 4 ? transform()->childCount() : 4;
        for (int k = 0; k < points; ++k) {
            engine::Vector3 d = transform()->GetChild(k)->position() - at;
            // An offset of (1, 1) gives 45 degrees and (-1, 1) gives 135.
            float angle = std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg;
            BulletMovement* m = SpawnPlayerBullet(CrossBullet, at, engine::Quaternion::Euler(0, 0, angle));
            // One failed spawn skips only its own direction.
            if (!m) continue;
            m->transform()->SetEulerAngles(engine::Vector3(0, 0, angle));
            m->StartBulletMoveCustom(bend[k][0], bend[k][1]);
        }
    }
}
