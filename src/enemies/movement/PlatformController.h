#pragma once
// A one-way platform the character can drop through: while the character is in the platform's
// detection box, pushing the joystick (or the down key) to -0.5 or further turns the platform's one-way
// surface over and switches its collider off; once the character has left the box the collider and the
// surface come back.
//
// The surface turns relative to the effector's offset at the first frame, so a platform keeps whatever
// facing its map gave it.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/LayerMask.h"

namespace engine {
class Collider2D;
class Joystick;
class PlatformEffector2D;
}  // namespace engine

class PlatformController : public engine::Component {
public:
    float radius = 0;
    // The detection box (x, y); zero: the collider's bounds, half a unit taller above and below.
    engine::Vector3 size;
    engine::PlatformEffector2D* effector = nullptr;
    engine::Joystick* variableJoystick = nullptr;
    engine::Collider2D* col = nullptr;
    engine::LayerMask layerMaskPlayer;
    bool once = false;

    static constexpr float kDropInput = -0.5f;
    static constexpr float kProbeDistance = 0.2f;
    static constexpr float kAutoMargin = 0.5f;
    // Turning the surface this far makes the platform passable from above.
    static constexpr float kDropTurn = 180;

    void Start() override;
    void Update() override;

private:
    void PlatformIgnore();
    float VerticalInput() const;
    void SetTurn(float degrees);

    engine::Vector2 centre_;  // the collider's bounds centre, kept while the collider is off
    float restOffset_ = 0;
};
