#pragma once
// Gives an arm its fixed starting turn.
#include "platform/Component.h"
#include "platform/Math.h"

class ArmRotator : public engine::Component {
public:
    engine::Vector3 rotation;

    void Start() override;
};
