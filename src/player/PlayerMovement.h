#pragma once
// Reads the joystick and the jump input, accelerates the character, makes jumps and wall jumps, adds the
// jetpack thrust and the drag, and plays footsteps. The joystick is read through the "Horizontal" /
// "Vertical" input axes, which the on-screen joystick, the arrow / A-D keys and game pads all feed.
#include <functional>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"

namespace engine {
class Joystick;
}
class Player;
class PlayerVelocity;

class PlayerMovement : public engine::Component {
public:
    static PlayerMovement* Instance;

    Player* player = nullptr;
    engine::Joystick* variableJoystick = nullptr;
    bool isMoveable = false;
    engine::Vector2 moveDirection{0, 0};
    float verticalJoyValue = 0;
    float moveSpeed = 10;
    float airControl = 0.3f;
    float extraDrag = 0;
    float extraAngularDrag = 0;
    float multiplier = 1;
    float upForce = 0;
    std::function<void()> JumpAction;
    float sideForce = 1;
    float upForceJetpack = 0.5f;
    engine::EntityRef feetPos;
    float checkRadius = 0;
    int whatisGround = 0;
    int GroundEffector = 0;
    bool isGrounded = false;
    bool isGroundedEffector = false;
    float startTimePress = 0;
    float timeHold = 0;
    bool isPress = false;
    bool engineIsOn = false;
    float hAxis = 0;
    float hAxisKeyboard = 0;
    float jumpRate = 0.2f;
    float lastJump = 0;
    float nextRate = 0;
    float spawnRate = 0.2f;
    engine::EntityRef lastTargetAim;

    void Jump(bool forceJump, float multiplier);
    void Move(engine::Vector2 direction);
    void UpdateMultiplier();
    void UpgradeJumpPercent(float p) { upForce += upForce * p; }
    void UpgradeMoveSpeedPercent(float p) { moveSpeed += moveSpeed * p; }
    void StopMoveable() { isMoveable = false; }
    void CanMove() { isMoveable = true; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    PlayerVelocity* body() const;
    void JetpackTouchCheck();
};
