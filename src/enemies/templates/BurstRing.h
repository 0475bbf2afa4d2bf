#pragma once
// A ring that grows (or shrinks) and fades once each time its effect is taken from the pool.
#include "platform/Component.h"

namespace engine {
class SpriteRenderer;
}

class BurstRing : public engine::Component {
public:
    engine::SpriteRenderer* ring = nullptr;
    float fromScale = 0.5f, toScale = 2;
    float seconds = 0.4f;

    void OnEnable() override;
    void Update() override;

private:
    void Show(float t);
    float elapsed_ = 0;
};
