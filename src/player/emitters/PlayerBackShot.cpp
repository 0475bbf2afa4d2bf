#include "player/emitters/PlayerBackShot.h"

#include "core/EventDispatcher.h"
#include "player/Player.h"
#include "player/bullets/BulletMovement.h"
#include "player/emitters/PlayerNormalShot.h"

namespace {
void BigSpeed() { ReduceSharedAttackDelay(0.3f); }
void SmallSpeed() { ReduceSharedAttackDelay(0.1f); }
}  // namespace

void PlayerBackShot::OnEnable() {
    using Observer::Callback;
    Observer::EventDispatcherExtension::RegisterListener(this, EventID::SetUpBigAttackSpeedPlayer,
                                                         Callback([] { BigSpeed(); }));
    Observer::EventDispatcherExtension::RegisterListener(this, EventID::SetUpSmallAttackSpeedPlayer,
                                                         Callback([] { SmallSpeed(); }));
    player = Player::Instance;
    bCorotine = StartRoutine(Fire());
}

void PlayerBackShot::OnDisable() { StopRoutine(bCorotine); }

engine::Routine PlayerBackShot::Fire() {
    for (;;) {
        co_await engine::WaitSeconds(SharedAttackDelay() + delayT);
        if (BulletMovement* m = SpawnPlayerBullet(backBullet, transform()->position())) m->StartBulletMoveBack();
    }
}
