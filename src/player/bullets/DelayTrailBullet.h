#pragma once
// Hides a reused bullet's trail for a moment after each activation so it does not streak from where the
// bullet was last.
#include "platform/Component.h"

namespace engine {
class ParticleSystem;
}

class DelayTrailBullet : public engine::Component {
public:
    engine::ParticleSystem* trail = nullptr;
    float timeEnable = 0.1f;

    void OnEnable() override;

private:
    engine::Routine ShowLater();
};
