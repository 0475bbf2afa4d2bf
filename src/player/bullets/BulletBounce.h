#pragma once
// Launch of the bouncing template: flies along the aim at its first frame; the physics material does
// the bouncing.
#include "platform/Component.h"

namespace engine {
class Rigidbody2D;
}
class PlayerAttack;

class BulletBounce : public engine::Component {
public:
    PlayerAttack* playerAttack = nullptr;
    engine::Rigidbody2D* rb = nullptr;
    float speed = 5;

    void Start() override;
};
