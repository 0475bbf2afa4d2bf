/*
 * Lets the character drop through a platform by polling a box around it each frame. While the box
 * cast hits, PlatformIgnore reads the vertical input and may turn the surface and disable the
 * collider. The first frame without a hit restores both, and once keeps that from being repeated.
 */
#include "enemies/movement/PlatformController.h"

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/ui/Joystick.h"

using engine::Vector2;

void PlatformController::Start() {
    if (scene()) variableJoystick = scene()->FindObjectOfType<engine::Joystick>();
    if (!effector) effector = entity()->GetComponent<engine::PlatformEffector2D>();
    if (!col) col = entity()->GetComponent<engine::Collider2D>();
    if (effector) restOffset_ = effector->rotationalOffset;
    if (col) {
        engine::Bounds2D b = col->bounds();
        centre_ = b.center;
        // A collider of 4 by 0.5 gives a box of 4 by 1.5, so a character standing on top is inside
        // it.
        if (size.x <= 0 || size.y <= 0) size = {b.size().x, b.size().y + 2 * kAutoMargin, 0};
    } else {
        Vector2 p = transform()->position();
        centre_ = p;
    }
}

void PlatformController::Update() {
    // A switched-off collider has no bounds: the box stays where the platform was.
    if (col && col->enabled()) centre_ = col->bounds().center;
    engine::RaycastHit2D hit =
        engine::Physics2D::BoxCast(centre_, {size.x, size.y}, 0, {1, 0}, kProbeDistance, layerMaskPlayer);
    if (hit) {
        once = false;
        PlatformIgnore();
    } else if (!once) {
        SetTurn(0);
        if (col) col->SetEnabled(true);
        once = true;
    }
}

void PlatformController::PlatformIgnore() {
    float v = VerticalInput();
    // At -0.7 the platform opens. At -0.3 nothing changes, so easing off the stick during a drop
    // does not close it. At 0.4 the surface turns back, but the collider stays off until the box
    // is empty.
    if (v <= kDropInput) {
        SetTurn(kDropTurn);
        if (col) col->SetEnabled(false);
    } else if (v > 0) {
        SetTurn(0);
    }
}

float PlatformController::VerticalInput() const {
    float v = variableJoystick ? variableJoystick->Vertical() : 0.0f;
    // Keys and game pads drop through as well as the on-screen stick.
    if (v == 0) v = engine::Input::GetAxis("Vertical");
    return v;
}

void PlatformController::SetTurn(float degrees) {
    // Set from restOffset_ rather than added up, since this repeats each frame the input is held:
    // a rest of 90 gives 270 every time.
    if (effector) effector->rotationalOffset = restOffset_ + degrees;
}
