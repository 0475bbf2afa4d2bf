/*
 * Runs one timed sequence per spawner: Start launches SpawnRoutine, which shows and hides the
 * portal, takes an enemy from the object pool through Take and passes it to GiveDrops, twice over.
 */
#include "run/SpawnEnemy.h"

#include "platform/Debug.h"
#include "platform/ObjectPool.h"
#include "platform/Resources.h"
#include "platform/Transform.h"

void SpawnEnemy::ShowGate(bool on) {
    if (gate) gate->SetActive(on);
}

void SpawnEnemy::Awake() { ShowGate(false); }

void SpawnEnemy::Start() { StartRoutine(SpawnRoutine()); }

engine::Entity* SpawnEnemy::Take() {
    if (!enemySpawn) {
        engine::Debug::LogError("SpawnEnemy '" + entity()->name() + "': no enemy template; nothing spawned");
        return nullptr;
    }
    return engine::PoolTake(enemySpawn, transform()->position());
}

void SpawnEnemy::GiveDrops(engine::Entity* e, bool have, bool second, TypeShardsDrop kind,
                           const engine::EntityTemplate* drops) {
    // Null arrives here when Take had no template, so the sequence runs on without an enemy.
    if (!e) return;
    auto* carrier = e->GetComponent<IEnemyDrops>();
    if (!carrier) return;
    carrier->SetItemFlags(have, second);
    if (have) carrier->SetItemDrop(kind, drops);
}

// With timeSpawnNext at 2, the portal opens at 0.2 s and 2.5 s, and the enemies appear at 0.5 s
// and 2.8 s.
engine::Routine SpawnEnemy::SpawnRoutine() {
    co_await engine::WaitSeconds(0.2f);
    ShowGate(true);
    co_await engine::WaitSeconds(0.3f);
    ShowGate(false);
    engine::Entity* first = Take();
    enemy1 = engine::EntityRef(first);
    GiveDrops(first, haveItem, isSecondItem, typeShardsDrop, itemDrops);
    co_await engine::WaitSeconds(timeSpawnNext);
    ShowGate(true);
    co_await engine::WaitSeconds(0.3f);
    engine::Entity* second = Take();
    ShowGate(false);
    enemy2 = engine::EntityRef(second);
    GiveDrops(second, haveItem2, isSecondItem2, typeShardsDrop2, itemDrops2);
}
