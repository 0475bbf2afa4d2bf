#pragma once
// On pattern bullets: finds the pool the pattern emitter draws from, so the bullet can go back to it.
#include "platform/Component.h"

namespace engine {
class ObjectPool;
}

class RecycleBullet : public engine::Component {
public:
    engine::ObjectPool* pool = nullptr;
    void Start() override;
};
