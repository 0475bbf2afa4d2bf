#pragma once
// The character's own velocity integrator. The physics solver never moves the character: this component
// holds its velocity and mass, pulls it down, clamps its speed and moves the entity every physics step.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/PhysicsTypes.h"

class Player;
class PlayerMovement;
class GameManager;

class PlayerVelocity : public engine::Component {
public:
    // Built-in pull, world units per second squared.
    static constexpr float kBuiltInPull = 20.0f;
    // The nominal physics step; force-mode additions use it, not the measured step.
    static constexpr float kNominalStep = 0.02f;

    bool simulated = true;
    bool isKinematic = false;
    engine::Vector2 velocity{0, 0};
    float mass = 100;
    float angularVelocity = 0;
    Player* player = nullptr;
    PlayerMovement* playerMovement = nullptr;
    GameManager* gameManager = nullptr;
    float maxVelocity = 10;

    void AddForce(engine::Vector2 force, engine::ForceMode2D mode);
    void AddForce(engine::Vector2 force) { AddForce(force, engine::ForceMode2D::Force); }
    void AddForce(engine::Vector3 force) { AddForce(engine::Vector2{force.x, force.y}); }
    // The character does not turn; kept for callers written against a physics body.
    void AddTorque(float) {}

    engine::Vector2 position() const;
    void SetPosition(engine::Vector2 p);

    void Start() override;
    void FixedUpdate() override;
};
