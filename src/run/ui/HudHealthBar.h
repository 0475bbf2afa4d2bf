#pragma once
// The character's health on screen: the bar in the corner with its number, and a small bar that rides
// above the character. Both bars join the character's own list, so its hits and heals move them.
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"

namespace engine {
class ProgressBar;
class RectTransform;
class UiText;
}  // namespace engine

class HudHealthBar : public engine::Component {
public:
    engine::ProgressBar* cornerBar = nullptr;
    engine::UiText* valueText = nullptr;
    engine::ProgressBar* headBar = nullptr;
    // Above the character's origin, world units.
    engine::Vector3 headOffset{0, 0.6f, 0};

    void Start() override;
    void LateUpdate() override;

private:
    void Link();
    bool linked_ = false;
    int shownCurrent_ = -1;
    int shownMax_ = -1;
};
