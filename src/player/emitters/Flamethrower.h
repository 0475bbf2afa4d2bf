#pragma once
// Flamethrower perk: burns every enemy its flame touches, then rests rateCheck seconds. The damage comes
// from the base damage saved at the last map end, not the live one.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class Collider2D;
}

class Flamethrower : public engine::Component {
public:
    // The flame's trigger shape, for the template and the debug drawing.
    engine::Vector2 detectorSize{1, 1};
    engine::Vector2 originOffset{0, 0};
    float distanceDealDamage = 3.5f;
    float detectorDelay = 0.2f;
    int layerDetect = 0;
    engine::Collider2D* detectP = nullptr;
    float damage = 20;
    bool damThisFrame = false;
    float lastTimeDam = 0;
    engine::Color GizmosIdleColor = engine::Color(0, 1, 0, 0.3f);
    engine::Color GizmosDetectColor = engine::Color(1, 0, 0, 0.3f);
    float rateCheck = 0.2f;
    float lastCheck = 0;

    void Start() override;
    void LateUpdate() override;
    void OnCollisionStay(const engine::Collision2D& c) override;
    void OnTriggerStay(engine::Collider2D* other) override;

private:
    engine::Routine TakeSavedDamage();
    void Burn(engine::Collider2D* other);
};
