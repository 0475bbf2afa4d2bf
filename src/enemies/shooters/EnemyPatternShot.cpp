/*
 * Turns bullets placed by a pattern emitter into armed enemy shots. Awake hooks OnBullet into the
 * emitter, and Start fills in the enemy and the bullet parent if they are unset. From then on the
 * emitter's callback moves a bullet under the run's holder if needed, arms it, sets its speed and
 * starts it.
 */
#include "enemies/shooters/EnemyPatternShot.h"

#include "enemies/core/Enemy.h"
#include "enemies/shooters/EnemyBullet.h"
#include "enemies/shooters/EnemyShotKit.h"
#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/ai/PatternEmitter.h"
#include "core/RunContext.h"

void EnemyPatternShot::Awake() {
    if (!emitter) emitter = entity()->GetComponent<engine::PatternEmitter>();
    if (!emitter) {
        engine::Debug::LogWarningf("{}: no pattern emitter on '{}'", engine::DescribeComponent(this),
                                   entity()->name());
        return;
    }
    // The callback captures this component by bare pointer, so the component must outlive the
    // emitter's calls.
    emitter->onBullet = [this](engine::Entity& b, const engine::PatternBullet& info) { OnBullet(b, info); };
    // Aimed shots look for the character unless the template named a target.
    if (!emitter->aimTarget && emitter->aimTag.empty()) emitter->aimTag = "Player";
}

void EnemyPatternShot::Start() {
    if (!enemy) enemy = entity()->GetComponentInParent<Enemy>();
    if (emitter && !emitter->bulletParent)
        if (RunContext* run = RunContext::Find(scene())) emitter->bulletParent = run->enemyBulletHolder;
}

void EnemyPatternShot::OnBullet(engine::Entity& bullet, const engine::PatternBullet& info) {
    // The holder may have come after this emitter's first frame.
    if (RunContext* run = RunContext::Find(scene()))
        if (engine::Entity* holder = run->enemyBulletHolder.get())
            if (bullet.transform().parent() != &holder->transform()) {
                bullet.transform().SetParent(&holder->transform(), true);
                // Remembered so that the emitter can place later bullets under the holder
                // directly.
                if (emitter) emitter->bulletParent = holder->ref();
            }
    EnemyShotKit::Arm(&bullet, enemy, withShooter);
    // Set before the flight starts. A template resting at 5 with a pattern speed of 8 is scaled by
    // 1.6; zero or less leaves the speed alone.
    if (auto* b = bullet.GetComponent<EnemyBullet>()) b->SetFlightSpeed(info.speed);
    EnemyShotKit::Straight(&bullet);
}
