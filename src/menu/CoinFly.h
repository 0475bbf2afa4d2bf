#pragma once
// A main-menu decoration: bursts a handful of coin images around the screen and flies them one by
// one to the coin counter.
#include <vector>

#include "platform/Component.h"
#include "platform/Ease.h"
#include "platform/Entity.h"

namespace engine {
struct EntityTemplate;
class RectTransform;
}  // namespace engine

class CoinFly : public engine::Component {
public:
    static constexpr float kBurstSeconds = 0.1f;  // each coin's pop and the wait after it
    static constexpr float kHoldSeconds = 0.6f;
    static constexpr float kFlySeconds = 0.3f;
    static constexpr float kFlyInterval = 0.1f;

    const engine::EntityTemplate* coinTemplate = nullptr;  // a UI coin image
    engine::ComponentRef<engine::RectTransform> startPos;
    engine::ComponentRef<engine::RectTransform> endPos;
    std::vector<engine::EntityRef> coinEach;  // every image made so far, kept across restarts
    int coinNumber = 9;
    float randomRange = 80;  // UI units
    engine::Ease ease1 = engine::Ease::Default;
    engine::Ease ease2 = engine::Ease::Default;
    // Where the coins live when there is no menu (the menu's own layer otherwise).
    engine::ComponentRef<engine::RectTransform> coinLayer;

    // Runs the burst again; images of earlier bursts fly again as well.
    void StartFlying();

    void Start() override;

private:
    engine::Routine FlyingDelay();
    engine::Transform* Layer() const;
};
