#pragma once
// Value types shared by the physics components and queries.
#include <cstdint>
#include <limits>

#include "platform/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Entity;
class Transform;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Force: applied over the next step (scaled by the step length and divided by the mass).
// Impulse: an immediate change of momentum.
enum class ForceMode2D { Force, Impulse };

// Layer masks are plain bit masks over entity layers.
constexpr int kAllLayers = -1;
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
// Casts longer than this are cut to it (Box2D works in single precision).
constexpr float kMaxCastDistance = 10000.0f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Bounds2D {
    Vector2 center;
    Vector2 extents;  // half the size
    Vector2 min() const { return center - extents; }
    Vector2 max() const { return center + extents; }
    Vector2 size() const { return extents * 2.0f; }
    bool Contains(Vector2 p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
               p.y <= center.y + extents.y;
    }
};

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;    // points from the other collider towards the receiving one
    float separation;  // negative when overlapping
};

// What a component receives in OnCollisionEnter/Stay/Exit. As in the usual engines, `collider`,
// `rigidbody` and `entity` are the incoming (other) side; `otherCollider` / `otherRigidbody` are the
// receiver's own. Exit carries no contact points.
struct Collision2D {
    static constexpr int kMaxContacts = 4;
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    Entity* entity = nullptr;
    Vector2 relativeVelocity;  // velocity of the other side minus the receiver's, at the first contact
    int contactCount = 0;
    ContactPoint2D contacts[kMaxContacts]{};

    const ContactPoint2D& GetContact(int i) const { return contacts[i]; }
    Transform* transform() const;
};

// Result of a ray or shape cast. A cast that starts inside a collider reports it at distance 0 (see
// Physics2D::queriesStartInColliders).
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Entity* entity = nullptr;  // the collider's entity
    Vector2 point;             // on the collider's surface
    Vector2 normal;            // surface normal at the point
    Vector2 centroid;          // ray origin / cast shape centre at the hit
    float distance = 0;
    float fraction = 0;  // distance / cast length
    bool isTrigger = false;

    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
};

}  // namespace engine
