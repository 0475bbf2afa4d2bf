/*
 * Fires one copy of the bullet template from the muzzle along the gun's right axis, and tells
 * whether that bullet flies without gravity. The second answer needs a built body, so the first
 * query reads it off an inactive probe and caches it. A failed copy leaves the cache unset, so the
 * next query tries again.
 */
#include "player/Weapon.h"

#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/bullets/Bullet.h"

void Weapon::Shoot(Player* shooter) {
    if (!bullet) return;
    engine::Entity* muzzlePoint = muzzle ? muzzle : entity();
    engine::Vector3 at = muzzlePoint->transform().position();
    engine::Entity* copy = engine::Instantiate(bullet, at);
    if (!copy) return;
    if (auto* b = copy->GetComponent<Bullet>()) {
        engine::Vector3 r = transform()->right();
        b->Shoot(shooter, at, engine::Vector2(r.x, r.y), bulletVelocity, 1, damage);
    }
}

bool Weapon::ShootStraightProjectile() const {
    if (!bullet) return false;
    // Templates are builders, so the body's setting is read off a copy, made once and dropped.
    if (!probed_) {
        engine::Entity* probe = engine::Instantiate(bullet, engine::Vector3(0, -10000, 0));
        if (!probe) return false;
        probe->SetActive(false);
        auto* rb = probe->GetComponentInChildren<engine::Rigidbody2D>(true);
        // A bullet without a body counts as not straight.
        straight_ = rb && rb->gravityScale() == 0;
        probe->scene()->Destroy(probe);
        probed_ = true;
    }
    return straight_;
}
