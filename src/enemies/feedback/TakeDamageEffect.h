#pragma once
// A fill-colour flash on a puppet that fades back by itself every frame: whoever wants a flash writes
// the fill colour and alpha, this moves them a tenth of the way back to white and 0 per frame (so the
// fade is faster at higher frame rates). Keypad 9 triggers a flash, for trying the look.
#include "platform/Component.h"

namespace engine {
class SkeletonAnimation;
}

class TakeDamageEffect : public engine::Component {
public:
    static constexpr const char* kFillColor = "Fill Color";
    static constexpr const char* kFillAlpha = "Fill Alpha";
    static constexpr float kFadePerFrame = 0.1f;

    // The puppet whose overrides flash; the entity's own (or a child's), found at creation.
    engine::SkeletonAnimation* material = nullptr;

    void Awake() override;
    void Update() override;
};
