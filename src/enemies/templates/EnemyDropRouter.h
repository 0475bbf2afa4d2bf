#pragma once
// Takes the spawner's drop settings for the enemy and passes them on, choosing the pick-up that shows
// the shard's kind: a spawner that names the general shard pick-up, or none at all, gets the picture
// of the kind it drops. Added before the Enemy, so the spawner finds it first.
#include "platform/Component.h"
#include "core/GameInterfaces.h"

class Enemy;

class EnemyDropRouter : public engine::Component, public IEnemyDrops {
public:
    Enemy* enemy = nullptr;  // the Enemy on the same entity when unset

    void SetItemFlags(bool haveItem, bool isSecondItem) override;
    void SetItemDrop(TypeShardsDrop typeShardsDrop, const engine::EntityTemplate* itemDrops) override;

private:
    Enemy* Target();
};
