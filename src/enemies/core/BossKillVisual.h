#pragma once
// Listens in the level for a boss kill and showers coins and shards where the boss died. Pure
// decoration: the kill's coins and shards were credited by the boss itself.
#include "core/EventCallback.h"
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"

namespace engine {
struct EntityTemplate;
}

class BossKillVisual : public engine::Component {
public:
    static constexpr int kShowerCount = 150;
    static constexpr float kShowerInterval = 0.01f;

    const engine::EntityTemplate* coin = nullptr;
    const engine::EntityTemplate* shards = nullptr;
    Observer::Callback listener;
    bool isStop = false;
    engine::RoutineHandle shower;
    engine::EntityRef bossTranform;

    BossKillVisual();

    void OnSpawnRandomShard(engine::Vector3 position);

    void Start() override;
    void OnDisable() override;

private:
    engine::Routine SpawnDelay(engine::Vector3 position);
};
