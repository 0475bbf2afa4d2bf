#pragma once
// Draws a limb as a smooth curved line through three joints (hip or shoulder, knee or elbow, foot or
// hand) in the character's colour.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class Transform;
class LineRenderer;
}  // namespace engine

class BodyPartRenderer : public engine::Component {
public:
    engine::Color partColor = engine::Color::white();
    engine::Transform* start = nullptr;
    engine::Transform* mid = nullptr;
    engine::Transform* end = nullptr;
    int segmentCount = 10;
    engine::LineRenderer* line = nullptr;
    float t = 0;
    bool useFixedUpdate = false;

    void SetColor(engine::Color c);
    // Places the line's points on the curve through the joints now.
    void Refresh();

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
};
