#pragma once
// Internal: Box2D's contact listener and filter for one PhysicsWorld. They only record what happens
// during the step; nothing here calls game code.
#include <box2d/box2d.h>

#include "platform/physics/PhysicsWorld.h"

namespace engine {

class PhysicsWorld::Callbacks final : public b2ContactListener, public b2ContactFilter {
public:
    explicit Callbacks(PhysicsWorld& w) : w_(w) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

private:
    PhysicsWorld& w_;
};

inline Collider2D* ColliderOfFixture(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

}  // namespace engine
