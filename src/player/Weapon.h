#pragma once
// The held gun. Fires a single test projectile on the test key; the real shots come from the emitters.
#include "platform/Component.h"

namespace engine {
struct EntityTemplate;
}
class Player;

class Weapon : public engine::Component {
public:
    const engine::EntityTemplate* bullet = nullptr;  // a template carrying a Bullet
    engine::Entity* muzzle = nullptr;
    float bulletVelocity = 20;
    float damage = 10;

    void Shoot(Player* shooter);
    // A bullet with no gravity flies straight.
    bool ShootStraightProjectile() const;

private:
    mutable bool probed_ = false;
    mutable bool straight_ = false;
};
