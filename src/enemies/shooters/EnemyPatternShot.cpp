#include "enemies/shooters/EnemyPatternShot.h"

#include "enemies/core/Enemy.h"
#include "enemies/shooters/EnemyBullet.h"
#include "enemies/shooters/EnemyShotKit.h"
#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/ai/PatternEmitter.h"
#include "run/GameController.h"

void EnemyPatternShot::Awake() {
    if (!emitter) emitter = entity()->GetComponent<engine::PatternEmitter>();
    if (!emitter) {
        engine::Debug::LogWarningf("{}: no pattern emitter on '{}'", engine::DescribeComponent(this),
                                   entity()->name());
        return;
    }
    emitter->onBullet = [this](engine::Entity& b, const engine::PatternBullet& info) { OnBullet(b, info); };
    // Aimed shots look for the character unless the template named a target.
    if (!emitter->aimTarget && emitter->aimTag.empty()) emitter->aimTag = "Player";
}

void EnemyPatternShot::Start() {
    if (!enemy) enemy = entity()->GetComponentInParent<Enemy>();
    if (emitter && !emitter->bulletParent)
        if (GameController* gc = GameController::Instance) emitter->bulletParent = gc->enemyBulletHolder;
}

void EnemyPatternShot::OnBullet(engine::Entity& bullet, const engine::PatternBullet& info) {
    // The holder may have come after this emitter's first frame.
    if (GameController* gc = GameController::Instance)
        if (engine::Entity* holder = gc->enemyBulletHolder.get())
            if (bullet.transform().parent() != &holder->transform()) {
                bullet.transform().SetParent(&holder->transform(), true);
                if (emitter) emitter->bulletParent = holder->ref();
            }
    EnemyShotKit::Arm(&bullet, enemy, withShooter);
    if (auto* b = bullet.GetComponent<EnemyBullet>()) b->SetFlightSpeed(info.speed);
    EnemyShotKit::Straight(&bullet);
}
