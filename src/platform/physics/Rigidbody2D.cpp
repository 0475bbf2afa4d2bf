/*
 * Ties an entity's transform to a Box2D body and keeps the physics settings on the component.
 * Settings are stored first and passed on only if body_ exists, so they can be changed while it is
 * null; forces, by contrast, are dropped then. Angles and spins are in degrees on this side and in
 * radians in Box2D. Whenever the body is placed here, the transform's version goes into
 * syncedVersion_, which marks the two as agreeing.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}
}  // namespace

void Rigidbody2D::Awake() {
    world_ = &PhysicsWorld::Of(*scene());
    world_->Register(this);
}

void Rigidbody2D::OnEnable() { ApplyEnabled(); }
void Rigidbody2D::OnDisable() { ApplyEnabled(); }

void Rigidbody2D::OnDestroy() {
    if (world_) world_->Unregister(this);
    world_ = nullptr;
}

// Brings the body's enabled flag in line with simulated_ and the component's state. OnEnable and
// OnDisable both come here, so isActiveAndEnabled() must already report the new state when they
// run.
void Rigidbody2D::ApplyEnabled() {
    if (!body_) return;
    bool on = simulated_ && isActiveAndEnabled();
    if (on == body_->IsEnabled()) return;
    if (on) {
        // Back where the entity is now (a pooled entity is placed before it is switched on).
        Vector3 p = transform()->position();
        float a = transform()->eulerAngles().z * Mathf::Deg2Rad;
        body_->SetTransform(b2Vec2(p.x, p.y), a);
        syncedVersion_ = transform()->version();
        lastStepPos_ = {p.x, p.y};
    }
    // Comes after SetTransform because Box2D builds the collision proxies from the body's current
    // transform; enabled first, the body would enter the broad phase at its old place.
    body_->SetEnabled(on);
}

// Gives the body mass_ but keeps the shapes' mass distribution. Box2D reports inertia about the
// body origin, so the share due to the centre's offset is removed, the rest scaled, and the share
// for the new mass added. Shapes of mass 2 centred at (1, 0) with inertia 5 leave 3 about the
// centre; mass 4 doubles that to 6, and adding 4 gives 10.
void Rigidbody2D::ApplyMass() {
    if (!body_) return;
    if (type_ != RigidbodyType2D::Dynamic) return;  // Box2D gives other types no mass
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    float m = std::max(mass_, 1e-4f);
    float cc = b2Dot(md.center, md.center);
    float iCenter = std::max(0.0f, md.I - md.mass * cc);
    float ratio = md.mass > 0 ? m / md.mass : 0;
    md.I = iCenter * ratio + m * cc;
    md.mass = m;
    body_->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    if (t == type_) return;
    type_ = t;
    if (body_) {
        body_->SetType(ToB2(t));
        // SetType recomputes the mass from the shapes, so the chosen mass has to be put back.
        ApplyMass();
    }
}

void Rigidbody2D::SetIsKinematic(bool on) {
    SetBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool on) {
    simulated_ = on;
    ApplyEnabled();
}

Vector2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degPerSecond) {
    angularVelocity_ = degPerSecond;
    // Box2D would still turn a body with fixed rotation that is given a spin.
    if (body_ && !freezeRotation_) body_->SetAngularVelocity(degPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetMass(float m) {
    mass_ = std::max(m, 1e-4f);
    ApplyMass();
}

void Rigidbody2D::SetGravityScale(float s) {
    gravityScale_ = s;
    if (body_) {
        body_->SetGravityScale(s);
        // Box2D does not integrate a sleeping body, so a new scale would have no effect until
        // something else woke it.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetDrag(float d) {
    drag_ = std::max(0.0f, d);
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = std::max(0.0f, d);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (body_) {
        body_->SetFixedRotation(on);
        ApplyMass();
    }
}

Vector2 Rigidbody2D::position() const {
    if (!body_) {
        Vector3 p = entity()->transform().position();
        return {p.x, p.y};
    }
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 p) {
    Transform& t = entity()->transform();
    Vector3 cur = t.position();
    t.SetPosition({p.x, p.y, cur.z});
    if (body_) {
        body_->SetTransform(b2Vec2(p.x, p.y), body_->GetAngle());
        body_->SetAwake(true);
        // Read after the transform is written, so that it covers this change; an earlier read
        // would leave the version behind.
        syncedVersion_ = t.version();
    }
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * Mathf::Rad2Deg : entity()->transform().eulerAngles().z;
}

void Rigidbody2D::SetRotation(float degrees) {
    Transform& t = entity()->transform();
    Vector3 e = t.eulerAngles();
    t.SetEulerAngles({e.x, e.y, degrees});
    if (body_) {
        body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
        body_->SetAwake(true);
        syncedVersion_ = t.version();
    }
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    if (!body_) return position();
    b2Vec2 c = body_->GetWorldCenter();
    return {c.x, c.y};
}

void Rigidbody2D::MovePosition(Vector2 p) {
    movePending_ = true;
    moveTarget_ = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
    moveRotationPending_ = true;
    moveRotationTarget_ = degrees;
}

// An impulse changes a dynamic body's velocity at once, by impulse over mass: 4 on a mass of 2
// adds 2. A force accumulates and acts during the next step. Both wake the body.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    else body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (!body_) return;
    b2Vec2 f(force.x, force.y), p(worldPoint.x, worldPoint.y);
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulse(f, p, true);
    else body_->ApplyForce(f, p, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
    else body_->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

// Box2D also zeroes the velocity and the accumulated forces of a body put to sleep.
void Rigidbody2D::Sleep() {
    if (body_) body_->SetAwake(false);
}

// One shared bit is enough, and a mask of -1 becomes all 32 bits in the cast. A disabled body
// reports no touch, whatever touchMask_ still holds.
bool Rigidbody2D::IsTouchingLayers(int layerMask) const {
    return body_ && body_->IsEnabled() && (touchMask_ & static_cast<uint32_t>(layerMask)) != 0;
}

bool Rigidbody2D::IsTouching(const Collider2D* other) const {
    for (const Collider2D* c : colliders_)
        if (c->IsTouching(other)) return true;
    return false;
}

}  // namespace engine
