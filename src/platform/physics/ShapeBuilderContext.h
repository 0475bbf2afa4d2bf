#pragma once
// Internal: what a ShapeBuilder writes into (Box2D types stay out of the public headers).
#include <box2d/box2d.h>

#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

struct ShapeBuilder::Context {
    b2Body* body = nullptr;
    const Collider2D* owner = nullptr;
    Affine2 map;
    b2FixtureDef def;
    std::vector<b2Fixture*>* out = nullptr;
    void Create(const b2Shape& shape);
};

}  // namespace engine
