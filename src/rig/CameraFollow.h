#pragma once
// The following camera: keeps the character in view with a little lead in the walking direction, eases
// after it, and never shows past the map's bounds (a confining shape).
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"

namespace engine {
class Collider2D;
}

class CameraFollow : public engine::Component {
public:
    engine::EntityRef target;          // found by the "Player" tag when not set
    float lookAhead = 1.5f;            // world units ahead of the character in its walking direction
    float damping = 0.25f;             // seconds to close most of the distance (0: snap)
    float verticalOffset = 0.5f;       // the view sits a little above the character's centre
    float directionDeadZone = 0.02f;   // horizontal step per frame below which the direction is kept
    // Hold still until the map's bounds arrive, so the first frames (and the screen border taken from
    // them) see the view the map was made for.
    bool waitForBounds = false;
    // The view may look this far below the bounds (world units): the ground continues there, and it lets
    // the character stand clear of the touch controls along the screen's bottom.
    float extendBelow = 0;

    // Takes the shape's world bounding rectangle as the area the view must stay in. A null shape frees
    // the camera. The rectangle is copied: later changes to the shape do not reach the camera.
    void SetBoundingShape(const engine::Collider2D* shape);
    void SetBounds(const engine::Rect& r);
    bool hasBounds() const { return hasBounds_; }
    const engine::Rect& bounds() const { return bounds_; }

    // Puts the camera on its goal at once (map start, teleports).
    void SnapToTarget();
    // Where the camera's centre may be given a wanted centre: inside the bounds shrunk by the half view.
    engine::Vector2 Confine(engine::Vector2 wanted) const;

    void LateUpdate() override;

private:
    engine::Vector2 Goal();
    engine::Vector2 HalfView() const;

    engine::Rect bounds_;
    bool hasBounds_ = false;
    float facing_ = 1;
    float lastX_ = 0;
    bool hasLast_ = false;
    engine::Vector2 shake_;  // the offset drawn last frame, taken off before easing on
};
