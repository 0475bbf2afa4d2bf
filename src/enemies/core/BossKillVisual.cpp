#include "enemies/core/BossKillVisual.h"

#include "core/EventDispatcher.h"
#include "platform/ObjectPool.h"
#include "platform/Random.h"

BossKillVisual::BossKillVisual() : listener(this, &BossKillVisual::OnSpawnRandomShard) {}

void BossKillVisual::Start() {
    Observer::EventDispatcher::Instance().RegisterListener(EventID::VisualBossKill, listener);
}

void BossKillVisual::OnSpawnRandomShard(engine::Vector3 position) {
    // The bus may call while the level is inactive; a routine would not run then.
    if (!entity()->activeInHierarchy()) return;
    shower = StartRoutine(SpawnDelay(position));
}

engine::Routine BossKillVisual::SpawnDelay(engine::Vector3 position) {
    for (int i = 0; i < kShowerCount; ++i) {
        // One in nine is a shard.
        engine::PoolTake(engine::Random::Range(1, 10) == 1 ? shards : coin, position);
        co_await engine::WaitSeconds(kShowerInterval);
    }
}

void BossKillVisual::OnDisable() {
    StopRoutine(shower);
}
