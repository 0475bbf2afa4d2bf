#pragma once
// Base of the 2D colliders. A collider joins the nearest Rigidbody2D on its entity or a parent; without
// one it gets a static body of its own that follows its entity's transform. Shapes follow the entity's
// scale; changing a property rebuilds them before the next step or query.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/physics/PhysicsTypes.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class PlatformEffector2D;

// 2D affine map: p -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    bool NearlyEquals(const Affine2& o, float eps) const;
};

// Turns a collider's local shapes into Box2D fixtures on its body.
class ShapeBuilder {
public:
    struct Context;
    explicit ShapeBuilder(Context& ctx) : ctx_(ctx) {}
    // Entity-local frame -> body frame.
    const Affine2& map() const;
    void AddCircle(Vector2 localCenter, float localRadius);
    // A convex piece of at most 8 points in the entity's local frame.
    void AddPolygon(const Vector2* localPoints, int count);
    void AddBox(Vector2 localCenter, Vector2 size, float angleDegrees = 0);
    void AddEdge(Vector2 localA, Vector2 localB);

private:
    Context& ctx_;
};

class Collider2D : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    // Takes part in its entity's PlatformEffector2D.
    bool usedByEffector() const { return usedByEffector_; }
    void SetUsedByEffector(bool on);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 o);
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    Rigidbody2D* attachedRigidbody() const;
    // World-space box around the built shapes; empty at the entity's position when there are none.
    Bounds2D bounds() const;
    // Touching (collision or trigger contact) at the last step with a collider on one of these layers.
    bool IsTouchingLayers(int layerMask = kAllLayers) const;
    bool IsTouching(const Collider2D* other) const;
    bool OverlapPoint(Vector2 worldPoint) const;
    // Box2D fixtures made for this collider (0 while disabled).
    int shapeCount() const { return static_cast<int>(fixtures_.size()); }
    uint32_t id() const { return id_; }
    int layer() const { return layer_; }
    uint32_t layerBit() const { return layerBit_; }
    PhysicsWorld* world() const { return world_; }

    void Awake() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    Collider2D() = default;
    virtual void BuildShapes(ShapeBuilder& builder) const = 0;
    // Subclasses call this when a shape parameter changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    PlatformEffector2D* activeEffector() const;

    PhysicsWorld* world_ = nullptr;
    uint32_t id_ = 0;
    int worldIndex_ = -1;
    b2Body* ownBody_ = nullptr;
    Rigidbody2D* attached_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    Affine2 shapeMap_;
    uint32_t syncedVersion_ = 0;
    int layer_ = 0;
    uint32_t layerBit_ = 1;
    uint32_t touchMask_ = 0;
    uint32_t listeners_ = 0;  // contact callbacks wanted on its side, as of the last step
    bool queued_ = false;
    bool shapeStale_ = true;
    bool isTrigger_ = false;
    bool usedByEffector_ = false;
    Vector2 offset_{};
    float friction_ = 0.4f;
    float bounciness_ = 0;
};

}  // namespace engine
