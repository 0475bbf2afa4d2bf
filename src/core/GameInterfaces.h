#pragma once
// What a hit looks up on the entity it touched. Enemies and the character implement these next to
// their engine::Component base; callers find them with GetComponent<IHealth>() and friends.
#include "core/GameEnums.h"

namespace engine {
struct EntityTemplate;
}

// Damage from a shot.
class IHealth {
public:
    virtual ~IHealth() = default;
    virtual void TakeDamage(float damage) = 0;
};

// Damage from touching an enemy.
class ICloseDmgHealth {
public:
    virtual ~ICloseDmgHealth() = default;
    virtual void CloseDamage(float damage) = 0;
};

// Movers that a zapping or freezing hit stops for a while.
class IMoving {
public:
    virtual ~IMoving() = default;
    virtual void FreezeFor(float freezeTime) = 0;
};

// Damage from the flamethrower's cone.
class IFlamethrower {
public:
    virtual ~IFlamethrower() = default;
    virtual void TakeFlameDamage(float damage) = 0;
};

// The drop settings a map spawner hands the enemy it spawns; the enemy component implements it.
class IEnemyDrops {
public:
    virtual ~IEnemyDrops() = default;
    virtual void SetItemFlags(bool haveItem, bool isSecondItem) = 0;
    virtual void SetItemDrop(TypeShardsDrop typeShardsDrop, const engine::EntityTemplate* itemDrops) = 0;
};
