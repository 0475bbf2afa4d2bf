#pragma once
// A Box2D body on an entity. Colliders on the entity and its children (up to the next Rigidbody2D)
// become its shapes. Dynamic bodies move their entity after each step; a script that moves the entity
// teleports the body before the next step.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/physics/PhysicsTypes.h"

class b2Body;

namespace engine {

class PhysicsWorld;

class Rigidbody2D final : public Component {
public:
    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D t);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    // true: kinematic; false: dynamic.
    void SetIsKinematic(bool on);
    // A body that is not simulated takes no part in contacts or queries.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);
    // Kinematic bodies only: also get contacts from static and kinematic bodies.
    bool useFullKinematicContacts() const { return fullKinematicContacts_; }
    void SetUseFullKinematicContacts(bool on) { fullKinematicContacts_ = on; }

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    // Degrees per second.
    float angularVelocity() const;
    void SetAngularVelocity(float degPerSecond);
    float mass() const { return mass_; }
    void SetMass(float m);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);

    // The body's position and angle (degrees); setting them teleports body and entity.
    Vector2 position() const;
    void SetPosition(Vector2 p);
    float rotation() const;
    void SetRotation(float degrees);
    Vector2 worldCenterOfMass() const;
    // Moves there during the next step (with the velocity that takes it there), then stops.
    void MovePosition(Vector2 p);
    void MoveRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();

    // Any of its colliders touched one on these layers at the last step.
    bool IsTouchingLayers(int layerMask = kAllLayers) const;
    bool IsTouching(const Collider2D* other) const;
    int attachedColliderCount() const { return static_cast<int>(colliders_.size()); }
    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

    // How the entity moved between steps when scripts move a kinematic body (used for contacts).
    Vector2 scriptVelocity() const { return scriptVelocity_; }
    b2Body* body() const { return body_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    void ApplyMass();
    void ApplyEnabled();

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    int worldIndex_ = -1;
    std::vector<Collider2D*> colliders_;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    bool fullKinematicContacts_ = false;
    bool freezeRotation_ = false;
    float mass_ = 1;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    Vector2 velocity_{};       // kept while there is no body
    float angularVelocity_ = 0;
    bool movePending_ = false;
    Vector2 moveTarget_{};
    bool moveRotationPending_ = false;
    float moveRotationTarget_ = 0;
    bool restoreVelocity_ = false;
    Vector2 savedVelocity_{};
    float savedAngular_ = 0;
    uint32_t syncedVersion_ = 0;
    Vector2 lastStepPos_{};
    Vector2 scriptVelocity_{};
    uint32_t touchMask_ = 0;
};

}  // namespace engine
