#pragma once
// One Box2D world per scene. Each physics step: colliders created or changed since the last step are
// built, bodies follow transforms that scripts moved, Box2D steps, simulated bodies write their
// transforms back, and the contacts of the step are delivered to the components of both sides
// (Enter / Stay every step / Exit). Box2D is never changed from inside its own callbacks: components
// hear of contacts only after the step, and what they create or destroy takes effect from there.
//
// Box2D makes no contacts between kinematic and static (or kinematic) bodies; a kinematic
// Rigidbody2D with useFullKinematicContacts still gets them, computed here after each step.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "platform/Scene.h"
#include "platform/physics/PhysicsTypes.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;
class b2Shape;
class b2DynamicTree;
class b2QueryCallback;
struct b2AABB;
struct b2Transform;

namespace engine {

class Rigidbody2D;
class Collider2D;

class PhysicsWorld final : public SceneService {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Of(Scene& s) { return s.Service<PhysicsWorld>(); }

    // Before tweens and the pool: tweens that run in the physics step see this step's positions.
    int order() const override { return -100; }
    void OnFixedStep(float dt) override;
    void OnEntityMoved(Entity* e, Scene& to) override;

    Scene& scene() const { return scene_; }
    Vector2 gravity() const;
    void SetGravity(Vector2 g);
    // One step outside the app loop (tools, tests of the world alone).
    void Simulate(float dt) { OnFixedStep(dt); }
    // Builds pending colliders and moves bodies to their transforms now.
    void SyncTransforms();
    int bodyCount() const;
    int fixtureCount() const;
    // Pairs of colliders touching at the last step (collisions and triggers).
    int touchingPairCount() const;

    // Queries: see Physics2D for their meaning.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                         int layerMask = kDefaultRaycastLayers);
    bool RaycastAny(Vector2 origin, Vector2 direction, float distance = kInfinity,
                    int layerMask = kDefaultRaycastLayers);
    int RaycastAll(Vector2 origin, Vector2 direction, std::vector<RaycastHit2D>& results,
                   float distance = kInfinity, int layerMask = kDefaultRaycastLayers);
    int RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                        float distance = kInfinity, int layerMask = kDefaultRaycastLayers);
    RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = kInfinity,
                            int layerMask = kDefaultRaycastLayers);
    int CircleCastAll(Vector2 origin, float radius, Vector2 direction, std::vector<RaycastHit2D>& results,
                      float distance = kInfinity, int layerMask = kDefaultRaycastLayers);
    int CircleCastNonAlloc(Vector2 origin, float radius, Vector2 direction, std::span<RaycastHit2D> results,
                           float distance = kInfinity, int layerMask = kDefaultRaycastLayers);
    RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                         float distance = kInfinity, int layerMask = kDefaultRaycastLayers);
    int BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                   std::vector<RaycastHit2D>& results, float distance = kInfinity,
                   int layerMask = kDefaultRaycastLayers);
    Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = kDefaultRaycastLayers);
    int OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& results,
                         int layerMask = kDefaultRaycastLayers);
    int OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results,
                              int layerMask = kDefaultRaycastLayers);
    Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask = kDefaultRaycastLayers);
    int OverlapBoxAll(Vector2 point, Vector2 size, float angle, std::vector<Collider2D*>& results,
                      int layerMask = kDefaultRaycastLayers);
    Collider2D* OverlapPoint(Vector2 point, int layerMask = kDefaultRaycastLayers);
    int OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, int layerMask = kDefaultRaycastLayers);

    void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const;

    // The underlying world, for debug drawing and tools; do not create or destroy through it.
    b2World* box2d() const { return world_.get(); }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    class Callbacks;

    static constexpr uint32_t kNoData = 0xFFFFFFFFu;
    // One pair of colliders touching at a step. a has the lower id.
    struct ContactRecord {
        uint64_t key = 0;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        uint32_t data = kNoData;  // index into the step's ContactData, when someone listens
        bool trigger = false;
        bool dead = false;  // one side was destroyed since
    };
    struct ContactData {
        int pointCount = 0;
        Vector2 points[Collision2D::kMaxContacts];
        float separations[Collision2D::kMaxContacts];
        Vector2 normal;            // from a to b
        Vector2 relativeVelocity;  // b minus a
    };
    enum class EventKind : uint8_t { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        bool fromOld;  // record lives in the previous step's list
        uint32_t index;
    };
    struct Candidate {
        b2Fixture* fixture;
    };
    enum class CastMode { First, All, Any };

    // Components.
    void Register(Rigidbody2D* rb);
    void Unregister(Rigidbody2D* rb);
    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    void MarkDirty(Collider2D* c);
    void ColliderDisabled(Collider2D* c);
    void FlushPending() {
        if (!dirty_.empty()) BuildDirty();
    }
    void BuildDirty();
    void BuildCollider(Collider2D* c);
    void DestroyShapes(Collider2D* c);
    void ReleaseColliders(Rigidbody2D* rb);
    Rigidbody2D* FindRigidbodyFor(Collider2D* c) const;

    // Step phases.
    void PreStep(float dt, bool inStep);
    void PostStep(float dt);
    void GatherContacts();
    void AddKinematicContacts(Rigidbody2D* rb);
    void DispatchContacts();
    void Deliver(const ContactRecord& r, const ContactData* data, EventKind kind, const Collider2D* onlyTo);
    ContactData& NewData(ContactRecord& r);
    void UpdateListeners();
    bool WasTouching(uint64_t key) const;
    // A collider goes away: its pairs end and the other side hears Exit now.
    void DropContactsOf(Collider2D* c);
    bool ShouldCollide(const Collider2D* a, const Collider2D* b) const;
    bool IsTouchingPair(const Collider2D* a, const Collider2D* b) const;
    void RefilterAll();

    // Queries.
    int Cast(const b2Shape& shape, Vector2 origin, float angleRad, Vector2 direction, float distance, int mask,
             CastMode mode, RaycastHit2D* first, std::vector<RaycastHit2D>* all);
    int RayQuery(Vector2 origin, Vector2 direction, float distance, int mask, CastMode mode, RaycastHit2D* first,
                 std::vector<RaycastHit2D>* all);
    int Overlap(const b2Shape& shape, const b2Transform& xf, int mask, Collider2D** first,
                std::vector<Collider2D*>* all);
    int OverlapPointQuery(Vector2 p, int mask, Collider2D** first, std::vector<Collider2D*>* all);
    void CollectCandidates(float lx, float ly, float ux, float uy, int mask);
    // Queries for layers that no collider on a rigidbody has ever had need only the colliders without
    // one, which never move by themselves: those sit in a tree of their own, much smaller than Box2D's.
    bool StaticOnly(int mask) const { return (static_cast<uint32_t>(mask) & bodyLayers_) == 0; }
    const b2DynamicTree& StaticTree();
    void QueryBox(b2QueryCallback* q, const b2AABB& box, int mask);
    b2Fixture* StaticFixture(int proxyId) const;
    void StaticChanged() { staticTreeStale_ = true; }
    static void SortHits(std::vector<RaycastHit2D>& hits);
    static int CopyHits(const std::vector<RaycastHit2D>& from, std::span<RaycastHit2D> to);

    Scene& scene_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Callbacks> callbacks_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> dirty_;
    std::vector<Collider2D*> scratchColliders_;
    std::unordered_set<uint64_t> ignoredPairs_;
    std::vector<b2Contact*> passing_;       // one-way contacts let through since their start
    std::vector<uint64_t> kinPassing_;      // same for the contacts computed here, by pair key
    std::vector<uint64_t> kinPassingNext_;
    struct Approach {
        b2Contact* contact;
        Vector2 velocity;  // fixture B's body minus fixture A's, before the step's solver ran
    };
    std::vector<Approach> approaches_;      // contacts that began during this step
    std::vector<ContactRecord> touching_;   // this step's pairs, sorted by key
    std::vector<ContactRecord> previous_;   // the step before
    std::vector<ContactData> touchingData_;
    std::vector<ContactData> previousData_;
    std::vector<Event> events_;
    std::vector<Candidate> candidates_;
    std::vector<RaycastHit2D> hitScratch_;
    std::vector<Collider2D*> overlapScratch_;
    struct StaticProxy {
        b2Fixture* fixture;
        int child;
    };
    std::unique_ptr<b2DynamicTree> staticTree_;
    std::vector<StaticProxy> staticProxies_;
    bool staticTreeStale_ = true;
    uint32_t bodyLayers_ = 0;  // layers of every collider ever put on a rigidbody (only ever grows)
    uint32_t nextColliderId_ = 1;
    uint32_t layerMatrixVersion_ = 0;
    float lastDt_ = 0.02f;
};

}  // namespace engine
