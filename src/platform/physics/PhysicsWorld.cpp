/*
 * Owns a Box2D world and keeps it in line with the entity transforms. Colliders are queued by
 * MarkDirty and turned into fixtures later by BuildDirty, on the rigidbody found for them or on a
 * static body of their own. A fixed step pushes transforms that scripts changed into Box2D, steps
 * it, writes the poses back, then gathers and dispatches contacts, in that order. Remembered
 * transform versions tell a script's change from the world's own write. StaticChanged accompanies
 * changes to static bodies, on which the static query tree depends.
 */
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/FrameCost.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsCallbacks.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeBuilderContext.h"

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

struct Pose {
    Vector2 p;
    float angle;  // radians
};

Pose PoseOf(const Transform& t) {
    Vector3 p = t.parent() ? t.position() : t.localPosition();
    float deg = t.parent() ? t.eulerAngles().z : t.localEulerAngles().z;
    return {{p.x, p.y}, deg * Mathf::Deg2Rad};
}

// The tolerance swallows the rounding of a trip through degrees and back, which could otherwise
// teleport a resting body. Angles are compared as plain numbers, so 0 and a full turn differ.
bool SamePose(const b2Body* b, const Pose& pose) {
    const b2Vec2& p = b->GetPosition();
    return std::fabs(p.x - pose.p.x) <= 1e-6f && std::fabs(p.y - pose.p.y) <= 1e-6f &&
           std::fabs(b->GetAngle() - pose.angle) <= 1e-6f;
}

// Entity-local frame of the collider -> frame of the body that carries it.
Affine2 ShapeMapFor(const Collider2D* c, const b2Body* body) {
    // A body has position and rotation but no scale, so scale stays in the map and ends up in the
    // shapes. Entries 0, 1 and 4, 5 are the axes, 12 and 13 the position.
    const Matrix4& m = c->entity()->transform().localToWorldMatrix();
    const b2Transform& xf = body->GetTransform();
    const float cs = xf.q.c, sn = xf.q.s;
    // Turns back by the body's angle. For a body at (2, 0) turned 90 degrees and an entity at (2,
    // 1), the offset (0, 1) becomes (1, 0).
    auto inv = [&](float x, float y) { return Vector2(cs * x + sn * y, -sn * x + cs * y); };
    Vector2 c0 = inv(m.m[0], m.m[1]);
    Vector2 c1 = inv(m.m[4], m.m[5]);
    Vector2 t = inv(m.m[12] - xf.p.x, m.m[13] - xf.p.y);
    return {c0.x, c0.y, c1.x, c1.y, t.x, t.y};
}

b2Filter FilterFor(int layer) {
    b2Filter f;
    // Layers above 15 have no Box2D bit; queries then look at the collider itself.
    f.categoryBits = layer < 16 ? static_cast<uint16_t>(1u << layer) : 0;
    f.maskBits = static_cast<uint16_t>(Physics2D::GetLayerCollisionMask(layer) & 0xFFFF);
    return f;
}

constexpr float kMapTolerance = 1e-4f;

void Teleport(b2World* world, b2Body* b, const Pose& pose) {
    b->SetTransform(b2Vec2(pose.p.x, pose.p.y), pose.angle);
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    // Box2D leaves sleeping bodies alone when a static or kinematic body jumps away from under them
    // or onto them: wake what it touched and what it lands on.
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
    // The contact list above still describes the place left behind, as Box2D updates contacts
    // during a step. A dynamic body was woken itself and needs no search.
    if (b->GetType() == b2_dynamicBody) return;
    struct Wake final : b2QueryCallback {
        const b2Body* self;
        bool ReportFixture(b2Fixture* f) override {
            b2Body* o = f->GetBody();
            if (o != self && o->GetType() == b2_dynamicBody && !o->IsAwake()) o->SetAwake(true);
            return true;
        }
    } wake;
    wake.self = b;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        b2AABB box;
        // Computed from the shape, because BuildCollider may teleport a body that is still
        // disabled and has no proxies.
        f->GetShape()->ComputeAABB(&box, b->GetTransform(), 0);
        world->QueryAABB(&wake, box);
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      world_(std::make_unique<b2World>(b2Vec2(Physics2D::defaultGravity.x, Physics2D::defaultGravity.y))),
      callbacks_(std::make_unique<Callbacks>(*this)) {
    world_->SetContactListener(callbacks_.get());
    world_->SetContactFilter(callbacks_.get());
    layerMatrixVersion_ = Physics2D::layerMatrixVersion();
    touching_.reserve(256);
    previous_.reserve(256);
    touchingData_.reserve(64);
    previousData_.reserve(64);
    events_.reserve(256);
    candidates_.reserve(64);
    approaches_.reserve(64);
    hitScratch_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    Physics2D::ForgetWorld(this);
    // Components that outlive the world (scene teardown order) must not touch Box2D any more.
    for (Rigidbody2D* rb : bodies_) {
        // With the index at -1 a later Unregister returns at once, and no pointer into the dying
        // world is left.
        rb->body_ = nullptr;
        rb->world_ = nullptr;
        rb->worldIndex_ = -1;
        rb->colliders_.clear();
    }
    for (Collider2D* c : colliders_) {
        c->fixtures_.clear();
        c->ownBody_ = nullptr;
        c->attached_ = nullptr;
        c->world_ = nullptr;
        c->worldIndex_ = -1;
        c->queued_ = false;
    }
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

Vector2 PhysicsWorld::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vector2 g) { world_->SetGravity(b2Vec2(g.x, g.y)); }

int PhysicsWorld::bodyCount() const { return world_->GetBodyCount(); }

int PhysicsWorld::fixtureCount() const {
    int n = 0;
    for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

int PhysicsWorld::touchingPairCount() const {
    int n = 0;
    for (const ContactRecord& r : touching_) n += r.dead ? 0 : 1;
    return n;
}

// --- registration ---

void PhysicsWorld::Register(Rigidbody2D* rb) {
    if (rb->body_) return;
    FrameCost::Scope cost(Work::PhysicsBuild);
    rb->world_ = this;
    const Transform& t = rb->entity()->transform();
    Pose pose = PoseOf(t);
    b2BodyDef def;
    def.type = ToB2(rb->type_);
    def.position.Set(pose.p.x, pose.p.y);
    def.angle = pose.angle;
    def.enabled = false;  // OnEnable switches it on
    def.fixedRotation = rb->freezeRotation_;
    def.gravityScale = rb->gravityScale_;
    def.linearDamping = rb->drag_;
    def.angularDamping = rb->angularDrag_;
    def.linearVelocity.Set(rb->velocity_.x, rb->velocity_.y);
    def.angularVelocity = rb->freezeRotation_ ? 0.0f : rb->angularVelocity_ * Mathf::Deg2Rad;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->body_ = world_->CreateBody(&def);
    rb->worldIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(rb);
    // The body was just made from this pose, so PreStep has nothing to copy until the transform
    // changes again.
    rb->syncedVersion_ = t.version();
    // PreStep derives a kinematic body's script velocity from this, so without it the first step
    // would see a jump from a wrong place.
    rb->lastStepPos_ = pose.p;
    rb->ApplyMass();
    rb->ApplyEnabled();
    // Colliders below it may sit on static bodies or on a parent's body: they move onto this one.
    scratchColliders_.clear();
    // These are queued, not moved at once; BuildCollider later finds this rigidbody as their home.
    rb->entity()->GetComponentsInChildren<Collider2D>(scratchColliders_, true);
    for (Collider2D* c : scratchColliders_)
        if (c->world_ == this) MarkDirty(c);
}

void PhysicsWorld::Unregister(Rigidbody2D* rb) {
    if (rb->worldIndex_ < 0) return;
    // Read while the body lives: Register builds the next body from these fields, so speed
    // survives a move to another scene.
    rb->velocity_ = rb->velocity();
    rb->angularVelocity_ = rb->angularVelocity();
    // Has to precede DestroyBody, since the fixtures are removed through rb->body_.
    ReleaseColliders(rb);
    world_->DestroyBody(rb->body_);
    rb->body_ = nullptr;
    size_t i = static_cast<size_t>(rb->worldIndex_);
    // The last entry fills the gap: removing slot 0 of three moves the body from slot 2 there. If
    // rb is the last one itself, its index is set to its own slot first, so -1 must be written at
    // the end.
    bodies_[i] = bodies_.back();
    bodies_[i]->worldIndex_ = static_cast<int>(i);
    bodies_.pop_back();
    rb->worldIndex_ = -1;
}

void PhysicsWorld::ReleaseColliders(Rigidbody2D* rb) {
    // The fixtures die with the body; the colliders look for a new home at the next build.
    for (Collider2D* c : rb->colliders_) {
        for (b2Fixture* f : c->fixtures_) rb->body_->DestroyFixture(f);
        c->fixtures_.clear();
        // Cleared by hand, because DestroyShapes would erase from the list this loop is walking.
        c->attached_ = nullptr;
        MarkDirty(c);
    }
    rb->colliders_.clear();
}

void PhysicsWorld::Register(Collider2D* c) {
    if (c->worldIndex_ >= 0) return;
    c->world_ = this;
    // A fresh id for each registration, so a collider that changes worlds gets a new place in the
    // order of hits.
    c->id_ = nextColliderId_++;
    c->worldIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    c->layer_ = c->entity()->layer();
    c->layerBit_ = 1u << (c->layer_ & 31);
    // MarkDirty ignores a collider without index or world, so this comes after both are set. The
    // shapes are built later, when its body is known.
    MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider2D* c) {
    if (c->worldIndex_ < 0) return;
    DropContactsOf(c);
    DestroyShapes(c);
    if (c->ownBody_) {
        StaticChanged();
        world_->DestroyBody(c->ownBody_);
        c->ownBody_ = nullptr;
    }
    if (c->queued_) {
        // A pointer left in the queue could be followed by BuildDirty after the collider is gone.
        dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), c), dirty_.end());
        c->queued_ = false;
    }
    if (!ignoredPairs_.empty()) {
        for (auto it = ignoredPairs_.begin(); it != ignoredPairs_.end();) {
            // A pair holds two ids in one 64-bit key: 3 and 7 are 3 in the high half and 7 in the
            // low one. This collider may be in either.
            if ((*it >> 32) == c->id_ || (*it & 0xFFFFFFFFu) == c->id_) it = ignoredPairs_.erase(it);
            else ++it;
        }
    }
    size_t i = static_cast<size_t>(c->worldIndex_);
    colliders_[i] = colliders_.back();
    colliders_[i]->worldIndex_ = static_cast<int>(i);
    colliders_.pop_back();
    c->worldIndex_ = -1;
}

void PhysicsWorld::MarkDirty(Collider2D* c) {
    if (c->queued_ || c->worldIndex_ < 0 || c->world_ != this) return;
    c->queued_ = true;
    dirty_.push_back(c);
}

void PhysicsWorld::ColliderDisabled(Collider2D* c) {
    if (c->ownBody_ && !c->attached_) {
        StaticChanged();
        c->ownBody_->SetEnabled(false);  // keeps its shapes for the next activation
        return;
    }
    // Deactivated together with its body's entity: the body is switched off as well, so the shapes
    // can stay for the next activation (pooled entities come and go all the time).
    if (c->attached_ && c->attached_->entity() == c->entity() && !c->entity()->activeInHierarchy()) return;
    // Its body may go on without it, so the fixtures have to go or they would keep colliding.
    DestroyShapes(c);
}

// Takes the fixtures away but leaves ownBody_ in place, for the caller to reuse or destroy. The
// body must still exist.
void PhysicsWorld::DestroyShapes(Collider2D* c) {
    b2Body* body = c->attached_ ? c->attached_->body_ : c->ownBody_;
    if (!c->attached_ && c->ownBody_) StaticChanged();
    if (body)
        for (b2Fixture* f : c->fixtures_) body->DestroyFixture(f);
    c->fixtures_.clear();
    if (Rigidbody2D* rb = c->attached_) {
        rb->colliders_.erase(std::remove(rb->colliders_.begin(), rb->colliders_.end(), c), rb->colliders_.end());
        // Comes after the fixtures are gone, so the mass is worked out without them.
        rb->ApplyMass();
        c->attached_ = nullptr;
    }
}

Rigidbody2D* PhysicsWorld::FindRigidbodyFor(Collider2D* c) const {
    return c->entity()->GetComponentInParent<Rigidbody2D>();
}

void PhysicsWorld::BuildDirty() {
    if (dirty_.empty()) return;
    FrameCost::Scope cost(Work::PhysicsBuild);
    // Building may queue more (a rigidbody made on the way): walk by index.
    for (size_t i = 0; i < dirty_.size(); ++i) {
        Collider2D* c = dirty_[i];
        if (!c->queued_) continue;
        // Cleared before building, so that the collider can be queued again on the way; the loop
        // then meets it once more at the end.
        c->queued_ = false;
        BuildCollider(c);
    }
    dirty_.clear();
}

void PhysicsWorld::BuildCollider(Collider2D* c) {
    if (!c->isActiveAndEnabled()) {
        ColliderDisabled(c);
        return;
    }
    Rigidbody2D* rb = FindRigidbodyFor(c);
    // Register queues the colliders below the rigidbody, this one included; its second turn can
    // find fitting shapes and return early.
    if (rb && !rb->body_) Register(rb);
    if (!rb || c->ownBody_) StaticChanged();
    const int layer = c->entity()->layer();
    // Reactivated with nothing changed: the shapes it kept are still right.
    if (!c->fixtures_.empty() && !c->shapeStale_ && layer == c->layer_) {
        if (!rb && c->ownBody_ && !c->attached_) {
            Pose pose = PoseOf(c->entity()->transform());
            // The map is relative to the body, so the body must stand in its new place before the
            // comparison below.
            if (!SamePose(c->ownBody_, pose)) Teleport(world_.get(), c->ownBody_, pose);
            if (ShapeMapFor(c, c->ownBody_).NearlyEquals(c->shapeMap_, kMapTolerance)) {
                c->ownBody_->SetEnabled(true);
                c->syncedVersion_ = c->entity()->transform().version();
                return;
            }
        } else if (rb && c->attached_ == rb && ShapeMapFor(c, rb->body_).NearlyEquals(c->shapeMap_, kMapTolerance)) {
            c->syncedVersion_ = c->entity()->transform().version();
            return;
        }
    }
    // Uses the old body, so it must run before that is destroyed below. It also clears attached_.
    DestroyShapes(c);
    b2Body* body;
    if (rb) {
        if (c->ownBody_) {
            world_->DestroyBody(c->ownBody_);
            c->ownBody_ = nullptr;
        }
        body = rb->body_;
    } else {
        Pose pose = PoseOf(c->entity()->transform());
        if (!c->ownBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position.Set(pose.p.x, pose.p.y);
            def.angle = pose.angle;
            c->ownBody_ = world_->CreateBody(&def);
        } else if (!SamePose(c->ownBody_, pose)) {
            Teleport(world_.get(), c->ownBody_, pose);
        }
        c->ownBody_->SetEnabled(true);
        body = c->ownBody_;
    }
    // What is recorded here is what PreStep compares with to see whether a rebuild is needed.
    c->layer_ = layer;
    c->layerBit_ = 1u << (layer & 31);
    c->shapeMap_ = ShapeMapFor(c, body);
    c->syncedVersion_ = c->entity()->transform().version();
    c->shapeStale_ = false;

    ShapeBuilder::Context ctx;
    ctx.body = body;
    ctx.owner = c;
    ctx.map = c->shapeMap_;
    ctx.out = &c->fixtures_;
    ctx.def.isSensor = c->isTrigger_;
    ctx.def.friction = c->friction_;
    ctx.def.restitution = c->bounciness_;
    ctx.def.density = 1.0f;
    ctx.def.filter = FilterFor(layer);
    ctx.def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    ShapeBuilder builder(ctx);
    c->BuildShapes(builder);
    // Joined after the shapes exist, so that ApplyMass sees them.
    if (rb) {
        c->attached_ = rb;
        bodyLayers_ |= c->layerBit_;
        rb->colliders_.push_back(c);
        rb->ApplyMass();
    }
}

// --- stepping ---

void PhysicsWorld::OnFixedStep(float dt) {
    // PreStep divides by dt, so a zero step must not get through.
    if (dt <= 0) return;
    lastDt_ = dt;
    PreStep(dt, true);
    world_->SetContinuousPhysics(Physics2D::continuousCollision);
    world_->Step(dt, Physics2D::velocityIterations, Physics2D::positionIterations);
    PostStep(dt);
    // Contacts are handed out last, so handlers see transforms that already hold the new poses.
    GatherContacts();
    DispatchContacts();
}

// Copies script changes to Box2D without stepping; pending moves wait for the real step.
void PhysicsWorld::SyncTransforms() { PreStep(lastDt_, false); }

void PhysicsWorld::RefilterAll() {
    layerMatrixVersion_ = Physics2D::layerMatrixVersion();
    for (Collider2D* c : colliders_) {
        b2Filter f = FilterFor(c->layer_);
        // SetFilterData also makes Box2D check existing contacts again.
        for (b2Fixture* fx : c->fixtures_) fx->SetFilterData(f);
    }
}

void PhysicsWorld::PreStep(float dt, bool inStep) {
    FlushPending();
    if (layerMatrixVersion_ != Physics2D::layerMatrixVersion()) RefilterAll();
    const float invDt = 1.0f / dt;
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b->IsEnabled()) continue;
        const Transform& t = rb->entity()->transform();
        // The version is a cheap first test; a changed one with the same pose is noted without
        // waking anything.
        if (t.version() != rb->syncedVersion_) {
            Pose pose = PoseOf(t);
            if (!SamePose(b, pose)) Teleport(world_.get(), b, pose);
            rb->syncedVersion_ = t.version();
        }
        if (!inStep) continue;
        b2Vec2 p = b->GetPosition();
        // How fast scripts pushed a kinematic body since the last step: from x = 1 to 1.1 with dt
        // 0.02 is 5 units per second.
        rb->scriptVelocity_ = rb->type_ == RigidbodyType2D::Kinematic
                                  ? Vector2((p.x - rb->lastStepPos_.x) * invDt, (p.y - rb->lastStepPos_.y) * invDt)
                                  : Vector2();
        if (rb->movePending_ || rb->moveRotationPending_) {
            // Box2D has no move request, so the body gets the speed that reaches the target in one
            // step: 0.5 away with dt 0.02 needs 25. PostStep puts the saved velocity back.
            rb->savedVelocity_ = rb->velocity();
            rb->savedAngular_ = b->GetAngularVelocity();
            rb->restoreVelocity_ = true;
            if (rb->movePending_)
                b->SetLinearVelocity(b2Vec2((rb->moveTarget_.x - p.x) * invDt, (rb->moveTarget_.y - p.y) * invDt));
            if (rb->moveRotationPending_)
                b->SetAngularVelocity((rb->moveRotationTarget_ * Mathf::Deg2Rad - b->GetAngle()) * invDt);
            rb->movePending_ = rb->moveRotationPending_ = false;
            b->SetAwake(true);
        }
    }
    for (Collider2D* c : colliders_) {
        if (c->queued_ || (!c->attached_ && !c->ownBody_)) continue;  // not built (yet)
        Entity* e = c->entity();
        if (!e->activeInHierarchy() || !c->enabled()) continue;
        if (e->layer() != c->layer_) {
            c->layer_ = e->layer();
            c->layerBit_ = 1u << (c->layer_ & 31);
            if (c->attached_) bodyLayers_ |= c->layerBit_;
            b2Filter f = FilterFor(c->layer_);
            for (b2Fixture* fx : c->fixtures_) fx->SetFilterData(f);
        }
        const Transform& t = e->transform();
        if (t.version() == c->syncedVersion_) continue;
        c->syncedVersion_ = t.version();
        b2Body* body;
        if (c->attached_) {
            body = c->attached_->body_;
            // A child collider may have been moved under another body.
            if (c->attached_->entity() != e && FindRigidbodyFor(c) != c->attached_) {
                MarkDirty(c);
                continue;
            }
        } else {
            body = c->ownBody_;
            if (!body) continue;
            // A rigidbody has appeared above, so the collider leaves its static body in
            // BuildCollider.
            if (FindRigidbodyFor(c)) {
                MarkDirty(c);
                continue;
            }
            Pose pose = PoseOf(t);
            if (!SamePose(body, pose)) {
                Teleport(world_.get(), body, pose);
                StaticChanged();
            }
        }
        // Scale, skew or a shifted child cannot be followed by moving the body, and show up here
        // as a changed map. shapeStale_ keeps BuildCollider from reusing the old shapes.
        if (!ShapeMapFor(c, body).NearlyEquals(c->shapeMap_, kMapTolerance)) {
            c->shapeStale_ = true;
            MarkDirty(c);
        }
    }
    // Builds what the loops queued, so the step or query that follows sees it.
    FlushPending();
}

void PhysicsWorld::PostStep(float /*dt*/) {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b->IsEnabled()) continue;
        if (rb->restoreVelocity_) {
            b->SetLinearVelocity(b2Vec2(rb->savedVelocity_.x, rb->savedVelocity_.y));
            b->SetAngularVelocity(rb->savedAngular_);
            rb->restoreVelocity_ = false;
        }
        const b2Vec2 p = b->GetPosition();
        rb->lastStepPos_ = {p.x, p.y};
        if (rb->type_ == RigidbodyType2D::Static) continue;
        Transform& t = rb->entity()->transform();
        const float deg = b->GetAngle() * Mathf::Rad2Deg;
        if (!t.parent()) {
            Vector3 lp = t.localPosition();
            // Equal values are not written, so a resting body does not count as a changed
            // transform.
            if (lp.x != p.x || lp.y != p.y) t.SetLocalPosition({p.x, p.y, lp.z});
            if (!rb->freezeRotation_) {
                Vector3 le = t.localEulerAngles();
                if (std::fabs(le.z - deg) > 1e-5f) t.SetLocalEulerAngles({le.x, le.y, deg});
            }
        } else {
            Pose now = PoseOf(t);
            if (now.p.x != p.x || now.p.y != p.y) t.SetPosition({p.x, p.y, t.position().z});
            if (!rb->freezeRotation_ && std::fabs(now.angle - b->GetAngle()) > 1e-7f) {
                Vector3 e = t.eulerAngles();
                t.SetEulerAngles({e.x, e.y, deg});
            }
        }
        // Taken after the writes above, or the next PreStep would mistake them for a script's
        // change.
        rb->syncedVersion_ = t.version();
    }
}

void PhysicsWorld::OnEntityMoved(Entity* e, Scene& to) {
    PhysicsWorld& other = PhysicsWorld::Of(to);
    if (&other == this) return;
    // Rigidbodies move first, so that the colliders find their body already in the other world.
    // Register there skips colliders that still belong here. Children are not visited.
    for (size_t i = 0; i < e->components().size(); ++i) {
        Component* comp = e->components()[i].get();
        if (auto* rb = dynamic_cast<Rigidbody2D*>(comp); rb && rb->world_ == this && rb->worldIndex_ >= 0) {
            Unregister(rb);
            other.Register(rb);
        }
    }
    for (size_t i = 0; i < e->components().size(); ++i) {
        Component* comp = e->components()[i].get();
        if (auto* c = dynamic_cast<Collider2D*>(comp); c && c->world_ == this && c->worldIndex_ >= 0) {
            Unregister(c);
            other.Register(c);
        }
    }
}

}  // namespace engine
