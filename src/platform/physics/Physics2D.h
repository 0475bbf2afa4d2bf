#pragma once
// Global physics settings (layer collision matrix, query options) and the queries against the active
// scene's world. Every query takes a layer mask over entity layers; triggers are hit while
// queriesHitTriggers is set. Queries see bodies as of the last physics step (or SyncTransforms), plus
// colliders created or changed since, which are built on demand.
#include <span>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;

class Physics2D {
public:
    // Queries report trigger colliders.
    static bool queriesHitTriggers;
    // A ray or shape cast that starts inside (or overlapping) a collider reports it at distance 0. Shape
    // casts give the collider's surface point nearest the cast shape and a normal pointing out of the
    // collider towards it; when the cast centre lies inside a box or polygon, and for rays, the point is
    // the origin and the normal is opposite the cast direction (zero for a zero direction). A cast with
    // no direction is an overlap test that still says where to push out. Off: such colliders are
    // skipped by casts.
    static bool queriesStartInColliders;
    static int velocityIterations;
    static int positionIterations;
    // Box2D's sweep that keeps fast dynamic bodies from passing through static ones. A scene of slow
    // walkers can do without it and save its per-contact test at every step.
    static bool continuousCollision;
    // Gravity given to worlds made from now on.
    static Vector2 defaultGravity;

    // Layer collision matrix (symmetric, all layers collide at first).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Mask of the layers that layer collides with.
    static int GetLayerCollisionMask(int layer);
    static bool LayersCollide(int layerA, int layerB) {
        return (layerMatrix_[layerA & 31] >> (layerB & 31)) & 1u;
    }
    static uint32_t layerMatrixVersion() { return layerMatrixVersion_; }
    // Back to the defaults above, every layer colliding with every layer (tests, a fresh app).
    static void ResetSettings();

    // A pair of colliders that never make contacts (both must be in the same world).
    static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);

    // The active scene's world (made on first use); nullptr without an active scene.
    static PhysicsWorld* ActiveWorld();
    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    // Moves bodies to their entities' transforms now rather than at the next step.
    static void SyncTransforms();

    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                int layerMask = kDefaultRaycastLayers);
    // Whether the ray hits anything at all (a start inside counts): for probes that need no hit
    // details, it stops at the first collider it finds instead of looking for the nearest.
    static bool RaycastAny(Vector2 origin, Vector2 direction, float distance = kInfinity,
                           int layerMask = kDefaultRaycastLayers);
    // Nearest first. The vector form allocates; the others fill what they are given.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                                int layerMask = kDefaultRaycastLayers);
    static int RaycastAll(Vector2 origin, Vector2 direction, std::vector<RaycastHit2D>& results,
                          float distance = kInfinity, int layerMask = kDefaultRaycastLayers);
    static int RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                               float distance = kInfinity, int layerMask = kDefaultRaycastLayers);

    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = kInfinity,
                                   int layerMask = kDefaultRaycastLayers);
    static std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance = kInfinity,
                                                   int layerMask = kDefaultRaycastLayers);
    static int CircleCastAll(Vector2 origin, float radius, Vector2 direction, std::vector<RaycastHit2D>& results,
                             float distance = kInfinity, int layerMask = kDefaultRaycastLayers);
    static int CircleCastNonAlloc(Vector2 origin, float radius, Vector2 direction, std::span<RaycastHit2D> results,
                                  float distance = kInfinity, int layerMask = kDefaultRaycastLayers);

    // angle in degrees.
    static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                float distance = kInfinity, int layerMask = kDefaultRaycastLayers);
    static int BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                          std::vector<RaycastHit2D>& results, float distance = kInfinity,
                          int layerMask = kDefaultRaycastLayers);

    static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = kDefaultRaycastLayers);
    static int OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& results,
                                int layerMask = kDefaultRaycastLayers);
    static int OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results,
                                     int layerMask = kDefaultRaycastLayers);
    static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask = kDefaultRaycastLayers);
    static int OverlapBoxAll(Vector2 point, Vector2 size, float angle, std::vector<Collider2D*>& results,
                             int layerMask = kDefaultRaycastLayers);
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = kDefaultRaycastLayers);
    static int OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results,
                               int layerMask = kDefaultRaycastLayers);

private:
    friend class PhysicsWorld;
    static void ForgetWorld(PhysicsWorld* w);
    static uint32_t layerMatrix_[32];
    static uint32_t layerMatrixVersion_;
};

}  // namespace engine
