#pragma once
// Gives the menu's background particles a fresh look on each visit: one of the configured colour ramps,
// picked at random, becomes their colour over lifetime, and each particle starts somewhere between
// white and black.
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/render/ColorGradient.h"

namespace engine {
class ParticleSystem;
}

class ChangeColorBG : public engine::Component {
public:
    std::vector<engine::ColorGradient> colors;
    std::vector<engine::ComponentRef<engine::ParticleSystem>> particlesBG;

    // The ramp picked at the first frame (-1 before, or when there are none).
    int chosen() const { return chosen_; }

    void Start() override;

private:
    int chosen_ = -1;
};
