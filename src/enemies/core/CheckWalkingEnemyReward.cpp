/*
 * Turns the deactivation of an enemy's entity into one kill event chosen by enemyType. OnDisable
 * first leaves out a scene that is no longer the active one, then asks KillEvent for the matching
 * id and posts it without arguments on the shared dispatcher. Health is not looked at here, so a
 * deactivation in the active scene counts as a kill whatever caused it.
 */
#include "enemies/core/CheckWalkingEnemyReward.h"

#include "core/EventDispatcher.h"
#include "platform/Debug.h"
#include "platform/SceneManager.h"

namespace {

// Writes out just when it returns true. The switch has no default, so a kind without a case
// reaches the final return and leaves out untouched.
bool KillEvent(EnemyType t, EventID& out) {
    switch (t) {
        case EnemyType::Walking:
            out = EventID::CheckKillWalkingEnemy;
            return true;
        case EnemyType::WalkingAndShot:
            out = EventID::CheckKillWalkingShotEnemy;
            return true;
        case EnemyType::StandShot:
            out = EventID::CheckKillStandShotEnemy;
            return true;
        case EnemyType::Flying:
            out = EventID::CheckKillFlyingEnemy;
            return true;
        case EnemyType::BigWalking:
            out = EventID::CheckKillBigWalkingEnemy;
            return true;
        case EnemyType::BigWalkingShot:
            out = EventID::CheckKillBigWalkingShotE;
            return true;
        case EnemyType::BossWave3:
            out = EventID::CheckKillBossWave3;
            return true;
        case EnemyType::BossWave4:
            out = EventID::CheckKillBossWave4;
            return true;
        case EnemyType::BossWave5:
            out = EventID::CheckKillBossWave5;
            return true;
    }
    return false;
}

}  // namespace

void CheckWalkingEnemyReward::OnDisable() {
    // Enemies going with an unloading scene were not killed.
    if (engine::SceneManager::Get().GetActiveScene() != scene()) return;
    // Has no value until KillEvent returns true, so the failure path must not read it.
    EventID id;
    if (!KillEvent(enemyType, id)) {
        // A kind from bad data counts for no reward rather than for the wrong one.
        engine::Debug::LogWarningf("{}: no kill report for enemy kind {}", DescribeComponent(this),
                                   static_cast<int>(enemyType));
        return;
    }
    Observer::EventDispatcher::Instance().PostEvent(id);
}
