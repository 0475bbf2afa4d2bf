#pragma once
// Marks a weapon the hands can hold: where the rear hand grips it and where the front hand rests.
#include "platform/Component.h"

namespace engine {
class Transform;
}
class Weapon;

class Holdable : public engine::Component {
public:
    engine::Transform* underBarrel = nullptr;
    engine::Transform* grip = nullptr;
    Weapon* weapon = nullptr;

    void Awake() override;
};
