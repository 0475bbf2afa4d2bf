#pragma once
#include "platform/physics/Collider2D.h"

namespace engine {

// Under a non-uniform scale the radius follows the larger axis.
class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

protected:
    void BuildShapes(ShapeBuilder& b) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
