#pragma once
// Writes one health value into a slider and a set of progress bars.
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"

namespace engine {
class Slider;
class ProgressBar;
}  // namespace engine

class HealthBarController : public engine::Component {
public:
    engine::ComponentRef<engine::Slider> slider;  // optional
    std::vector<engine::ComponentRef<engine::ProgressBar>> bars;

    void SetSlider(float value);
    // Each bar moves to the value with its own transition.
    void SetBars(float value);
};
