/*
 * Holds the settings that TiledMap::Build copies from a map's spawner object, and the routine that
 * Start launches to act on them; the suffix 2 marks the second enemy's set.
 */
#pragma once
// A spawner placed in a map: flashes its portal and drops two enemies of one template, handing each its
// drop settings.
#include "core/GameEnums.h"
#include "core/GameInterfaces.h"
#include "platform/Component.h"
#include "platform/Entity.h"

namespace engine {
struct EntityTemplate;
}

class SpawnEnemy : public engine::Component {
public:
    const engine::EntityTemplate* enemySpawn = nullptr;
    engine::EntityRef gate;
    // Seconds from the first enemy's arrival to the portal's second flash; the second enemy
    // follows 0.3 s after that.
    float timeSpawnNext = 2;
    // Unset until the routine has taken the first enemy.
    engine::EntityRef enemy1;
    bool haveItem = false;
    bool isSecondItem = false;
    TypeShardsDrop typeShardsDrop = TypeShardsDrop::ShotGun;
    const engine::EntityTemplate* itemDrops = nullptr;
    engine::EntityRef enemy2;
    bool haveItem2 = false;
    bool isSecondItem2 = false;
    TypeShardsDrop typeShardsDrop2 = TypeShardsDrop::ShotGun;
    const engine::EntityTemplate* itemDrops2 = nullptr;

    void Awake() override;
    void Start() override;

private:
    engine::Routine SpawnRoutine();
    engine::Entity* Take();
    static void GiveDrops(engine::Entity* e, bool have, bool second, TypeShardsDrop kind,
                          const engine::EntityTemplate* drops);
    void ShowGate(bool on);
};
