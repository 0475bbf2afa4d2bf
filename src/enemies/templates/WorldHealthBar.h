#pragma once
// Draws an enemy's progress bar in the world, above the enemy: a dark back and a fill that shrinks
// from the right as the bar's shown value falls. Small enemies show it only once hurt; bosses always.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class ProgressBar;
class SpriteRenderer;
}  // namespace engine

class WorldHealthBar : public engine::Component {
public:
    engine::ProgressBar* bar = nullptr;  // on the same entity when unset
    engine::SpriteRenderer* back = nullptr;
    engine::SpriteRenderer* fill = nullptr;
    float width = 1;          // world units of the full fill
    bool alwaysShown = false;

    void Awake() override;
    void LateUpdate() override;
};
