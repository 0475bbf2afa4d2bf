#pragma once
#include "platform/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size() const { return size_; }
    // Sizes are kept as given; a side that is not positive builds no shape (with a log line).
    void SetSize(Vector2 s);

protected:
    void BuildShapes(ShapeBuilder& b) const override;

private:
    Vector2 size_{1, 1};
};

}  // namespace engine
