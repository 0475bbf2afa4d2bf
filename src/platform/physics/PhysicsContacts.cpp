// Contact bookkeeping of PhysicsWorld: Box2D's callbacks during the step, the pairs touching after it,
// the contacts Box2D does not make for kinematic bodies, and the delivery to components.
#include <box2d/box2d.h>

#include <algorithm>

#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsCallbacks.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Gives the same key for either order: ids 7 and 3 both make (3 << 32) | 7. The lower id sits in
// the high half, so sorting by key groups the pairs by their lower id.
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

Vector2 V(const b2Vec2& v) { return {v.x, v.y}; }

// Velocity of a body at a point, counting how scripts move kinematic bodies.
Vector2 PointVelocity(b2Body* b, Vector2 point) {
    Vector2 v = V(b->GetLinearVelocityFromWorldPoint(b2Vec2(point.x, point.y)));
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer)) v += rb->scriptVelocity();
    return v;
}

// The one-way rule for a contact starting now; normal points from the platform to the other side.
bool OneWayPasses(const PlatformEffector2D* eff, b2Fixture* platform, b2Fixture* other, Vector2 normal,
                  Vector2 point) {
    // Motion of the other body as seen from the platform, so a platform that rises under a resting
    // body counts like a body falling onto it.
    Vector2 rel = PointVelocity(other->GetBody(), point) - PointVelocity(platform->GetBody(), point);
    return eff->ShouldPass(normal, rel, ColliderOfFixture(other)->layer());
}

bool Contains(const std::vector<b2Contact*>& v, const b2Contact* c) {
    return std::find(v.begin(), v.end(), c) != v.end();
}

// Manifold of two shapes, shape A first as Box2D's functions want it. swapped: the manifold was made
// with the arguments the other way round.
bool Collide(const b2Shape* sa, const b2Transform& xa, const b2Shape* sb, const b2Transform& xb, b2Manifold& m,
             bool& swapped) {
    using T = b2Shape::Type;
    // Box2D has functions for polygon against circle and edge against circle or polygon, but not
    // for the reverse order. Those cases call with the arguments exchanged and set swapped; the
    // normal then points from sb to sa, and the caller has to turn it round.
    T ta = sa->GetType(), tb = sb->GetType();
    swapped = false;
    auto circle = [](const b2Shape* s) { return static_cast<const b2CircleShape*>(s); };
    auto poly = [](const b2Shape* s) { return static_cast<const b2PolygonShape*>(s); };
    auto edge = [](const b2Shape* s) { return static_cast<const b2EdgeShape*>(s); };
    if (ta == T::e_circle && tb == T::e_circle) b2CollideCircles(&m, circle(sa), xa, circle(sb), xb);
    else if (ta == T::e_polygon && tb == T::e_circle) b2CollidePolygonAndCircle(&m, poly(sa), xa, circle(sb), xb);
    else if (ta == T::e_circle && tb == T::e_polygon) {
        b2CollidePolygonAndCircle(&m, poly(sb), xb, circle(sa), xa);
        swapped = true;
    } else if (ta == T::e_polygon && tb == T::e_polygon) b2CollidePolygons(&m, poly(sa), xa, poly(sb), xb);
    else if (ta == T::e_edge && tb == T::e_circle) b2CollideEdgeAndCircle(&m, edge(sa), xa, circle(sb), xb);
    else if (ta == T::e_circle && tb == T::e_edge) {
        b2CollideEdgeAndCircle(&m, edge(sb), xb, circle(sa), xa);
        swapped = true;
    } else if (ta == T::e_edge && tb == T::e_polygon) b2CollideEdgeAndPolygon(&m, edge(sa), xa, poly(sb), xb);
    else if (ta == T::e_polygon && tb == T::e_edge) {
        b2CollideEdgeAndPolygon(&m, edge(sb), xb, poly(sa), xa);
        swapped = true;
    } else {
        return false;  // edge against edge never touches
    }
    return m.pointCount > 0;
}

// kind indexes enter, stay, exit in that order. kFlags uses the same layout, and EventKind is cast
// straight to this index, so the three must agree.
const char* CallbackName(bool trigger, int kind) {
    static const char* names[2][3] = {{"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
                                      {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
    return names[trigger ? 1 : 0][kind];
}

constexpr uint32_t kFlags[2][3] = {{kCbCollisionEnter, kCbCollisionStay, kCbCollisionExit},
                                   {kCbTriggerEnter, kCbTriggerStay, kCbTriggerExit}};

// Orders by key and then puts the collision record of a pair before its trigger record. The sort
// in GatherContacts and the merge in DispatchContacts both rely on this one order.
bool RecordLess(uint64_t ka, bool ta, uint64_t kb, bool tb) { return ka < kb || (ka == kb && ta < tb); }

}  // namespace

// --- Box2D callbacks (inside Step: record only) ---

bool PhysicsWorld::Callbacks::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const Collider2D* ca = ColliderOfFixture(a);
    const Collider2D* cb = ColliderOfFixture(b);
    // A fixture without a collider behind it has no layer or id to filter by, so it collides with
    // everything.
    if (!ca || !cb) return true;
    return w_.ShouldCollide(ca, cb);
}

// Runs inside the step, before the solver changes the velocities. Sensors are left out because
// they have no manifold and are never solved.
void PhysicsWorld::Callbacks::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;
    Collider2D* a = ColliderOfFixture(fa);
    Collider2D* b = ColliderOfFixture(fb);
    if (!a || !b) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    Vector2 point = contact->GetManifold()->pointCount > 0 ? V(wm.points[0]) : V(fb->GetBody()->GetPosition());
    // The solver is about to stop the bodies: keep the speed they met with.
    w_.approaches_.push_back({contact, PointVelocity(fb->GetBody(), point) - PointVelocity(fa->GetBody(), point)});
    // If both sides have an active effector, the one of a decides and that of b is not asked.
    const PlatformEffector2D* eff = a->activeEffector();
    bool platformIsA = eff != nullptr;
    if (!eff) eff = b->activeEffector();
    if (!eff) return;
    // Box2D's normal points from A to B, so it is negated when the platform is B, to lead away
    // from the platform as OneWayPasses expects.
    Vector2 n = platformIsA ? V(wm.normal) : -V(wm.normal);
    if (platformIsA ? OneWayPasses(eff, fa, fb, n, point) : OneWayPasses(eff, fb, fa, n, point))
        w_.passing_.push_back(contact);
}

// Box2D frees ended contacts and can reuse their memory, so a pointer left in either list could
// later match an unrelated contact. The order of the lists does not matter, which is why the last
// entry fills the gap.
void PhysicsWorld::Callbacks::EndContact(b2Contact* contact) {
    auto& ap = w_.approaches_;
    for (size_t i = 0; i < ap.size(); ++i)
        if (ap[i].contact == contact) {
            ap[i] = ap.back();
            ap.pop_back();
            break;
        }
    auto& p = w_.passing_;
    if (p.empty()) return;
    auto it = std::find(p.begin(), p.end(), contact);
    if (it != p.end()) {
        *it = p.back();
        p.pop_back();
    }
}

// Box2D enables a contact again at each update, so disabling has to be repeated every step until
// EndContact takes it off the list. This keeps the choice made in BeginContact for as long as the
// contact lasts.
void PhysicsWorld::Callbacks::PreSolve(b2Contact* contact, const b2Manifold*) {
    if (!w_.passing_.empty() && Contains(w_.passing_, contact)) contact->SetEnabled(false);
}

// --- filtering ---

bool PhysicsWorld::ShouldCollide(const Collider2D* a, const Collider2D* b) const {
    if (!Physics2D::LayersCollide(a->layer_, b->layer_)) return false;
    if (!ignoredPairs_.empty() && ignoredPairs_.count(PairKey(a->id_, b->id_))) return false;
    return true;
}

void PhysicsWorld::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    if (!a || !b || a == b) return;
    if (a->world_ != this || b->world_ != this) {
        Debug::LogWarningf("Physics2D.IgnoreCollision: {} and {} are not in the same physics world",
                           DescribeComponent(a), DescribeComponent(b));
        return;
    }
    // The ignored pair is stored by id in either order, so ignoring (a, b) and later allowing (b,
    // a) cancel out.
    uint64_t key = PairKey(a->id_, b->id_);
    if (ignore) ignoredPairs_.insert(key);
    else ignoredPairs_.erase(key);
    // Existing contacts are filtered again (and dropped) at the next step.
    for (b2Fixture* f : a->fixtures_) f->Refilter();
    // Refiltering also makes the broad phase propose the pairs again, so colliders that already
    // overlap can meet once the ignore is lifted, without having to move.
    for (b2Fixture* f : b->fixtures_) f->Refilter();
}

bool PhysicsWorld::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const {
    if (!a || !b) return false;
    return ignoredPairs_.count(PairKey(a->id_, b->id_)) != 0;
}

// Both pointers must be non-null. The binary search needs touching_ sorted by key, as
// GatherContacts leaves it. A pair can have a collision and a trigger record, so the loop walks
// over equal keys and skips dead ones.
bool PhysicsWorld::IsTouchingPair(const Collider2D* a, const Collider2D* b) const {
    uint64_t key = PairKey(a->id_, b->id_);
    auto it = std::lower_bound(touching_.begin(), touching_.end(), key,
                               [](const ContactRecord& r, uint64_t k) { return r.key < k; });
    for (; it != touching_.end() && it->key == key; ++it)
        if (!it->dead) return true;
    return false;
}

// --- after the step ---

namespace {
constexpr uint32_t kCollisionFlags = kCbCollisionEnter | kCbCollisionStay | kCbCollisionExit;
constexpr uint32_t kContactFlags = kCollisionFlags | kCbTriggerEnter | kCbTriggerStay | kCbTriggerExit;

// Collects the contact callbacks that the active, enabled components of an entity want; other
// callback bits are masked off at the end.
uint32_t ListenersOn(const Entity* e) {
    uint32_t m = 0;
    for (const auto& c : e->components())
        if ((c->callbacks() & kContactFlags) && c->isActiveAndEnabled()) m |= c->callbacks();
    return m & kContactFlags;
}
}  // namespace

// Covers the same entities that Deliver visits: the collider's own and, if different, that of its
// attached body. If the two drifted apart, DispatchContacts would skip events that somebody waits
// for.
void PhysicsWorld::UpdateListeners() {
    for (Collider2D* c : colliders_) {
        const Entity* e = c->entity();
        uint32_t m = ListenersOn(e);
        if (c->attached_ && c->attached_->entity() != e) m |= ListenersOn(c->attached_->entity());
        c->listeners_ = m;
    }
}

// The record stores an index because touchingData_ may move when it grows. For the same reason the
// returned reference holds only until the next NewData.
PhysicsWorld::ContactData& PhysicsWorld::NewData(ContactRecord& r) {
    r.data = static_cast<uint32_t>(touchingData_.size());
    return touchingData_.emplace_back();
}

// Turns the state after a step into sorted records, one per pair and kind. The last step's records
// move to previous_, new ones come from Box2D and from AddKinematicContacts, and then they are
// sorted, merged and turned into touch masks. DispatchContacts later compares the two lists.
// Swapping and clearing lets the vectors keep their memory between steps.
void PhysicsWorld::GatherContacts() {
    std::swap(previous_, touching_);
    std::swap(previousData_, touchingData_);
    touching_.clear();
    touchingData_.clear();
    UpdateListeners();
    for (Collider2D* c : colliders_) c->touchMask_ = 0;
    for (Rigidbody2D* rb : bodies_) rb->touchMask_ = 0;

    for (b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching()) continue;
        // A contact passing through a one-way platform leaves no record, so it causes no events
        // and does not count in the touch masks.
        if (!passing_.empty() && Contains(passing_, contact)) continue;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = ColliderOfFixture(fa);
        Collider2D* b = ColliderOfFixture(fb);
        if (!a || !b) continue;
        // Records are stored with the lower id as a, the normal pointing from a to b, and the
        // velocity as b minus a. If Box2D's A has id 9 and its B id 4, the sides are exchanged and
        // both vectors negated.
        bool flip = a->id_ > b->id_;
        ContactRecord& r = touching_.emplace_back();
        r.a = flip ? b : a;
        r.b = flip ? a : b;
        r.key = PairKey(a->id_, b->id_);
        r.trigger = fa->IsSensor() || fb->IsSensor();
        // Points and speeds only for pairs that someone will hear about.
        if (r.trigger || !((a->listeners_ | b->listeners_) & kCollisionFlags)) continue;
        ContactData& d = NewData(r);
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        d.pointCount = contact->GetManifold()->pointCount;
        d.normal = flip ? -V(wm.normal) : V(wm.normal);
        for (int i = 0; i < d.pointCount; ++i) {
            d.points[i] = V(wm.points[i]);
            d.separations[i] = wm.separations[i];
        }
        Vector2 at = d.pointCount > 0 ? d.points[0] : V(fa->GetBody()->GetPosition());
        d.relativeVelocity = PointVelocity(fb->GetBody(), at) - PointVelocity(fa->GetBody(), at);
        if (flip) d.relativeVelocity = -d.relativeVelocity;
        // For a contact that began in this step the solver has already removed the approach. A
        // body that fell at 5 onto a floor would report about 0 here, so the speed kept by
        // BeginContact replaces it.
        for (const Approach& ap : approaches_)
            if (ap.contact == contact) d.relativeVelocity = flip ? -ap.velocity : ap.velocity;
    }
    // Later steps of the same contact report the current velocities.
    approaches_.clear();

    // AddKinematicContacts reads last step's passing pairs and writes those that still pass to the
    // new list. The swap waits until all bodies are done; pairs that were not renewed lapse with
    // it.
    kinPassingNext_.clear();
    for (Rigidbody2D* rb : bodies_)
        if (rb->type_ == RigidbodyType2D::Kinematic && rb->fullKinematicContacts_ && rb->body_->IsEnabled())
            AddKinematicContacts(rb);
    std::swap(kinPassing_, kinPassingNext_);

    // The merge below needs equal records side by side, and the binary searches and
    // DispatchContacts need the order too.
    std::sort(touching_.begin(), touching_.end(), [](const ContactRecord& x, const ContactRecord& y) {
        return RecordLess(x.key, x.trigger, y.key, y.trigger);
    });
    // A collider made of several shapes touches through several Box2D contacts: one record per pair.
    size_t w = 0;
    // Compacts in place, with w counting the records kept: keys K1, K1, K2 end with w at 2. The
    // first record of a pair gives the normal and velocity, and later ones only add points until
    // kMaxContacts is reached.
    for (size_t i = 0; i < touching_.size(); ++i) {
        ContactRecord& cur = touching_[i];
        if (w > 0 && touching_[w - 1].key == cur.key && touching_[w - 1].trigger == cur.trigger) {
            ContactRecord& into = touching_[w - 1];
            if (into.data != kNoData && cur.data != kNoData) {
                ContactData& to = touchingData_[into.data];
                const ContactData& from = touchingData_[cur.data];
                for (int k = 0; k < from.pointCount && to.pointCount < Collision2D::kMaxContacts; ++k) {
                    to.points[to.pointCount] = from.points[k];
                    to.separations[to.pointCount] = from.separations[k];
                    ++to.pointCount;
                }
            }
            continue;
        }
        if (w != i) touching_[w] = cur;
        ++w;
    }
    // The data of merged records stays in touchingData_ without a reader until it is cleared two
    // steps on, after its turn as previousData_.
    touching_.resize(w);
    // Each side gets the layer bit of the other, and an attached body gathers the bits of all its
    // colliders.
    for (const ContactRecord& r : touching_) {
        r.a->touchMask_ |= r.b->layerBit_;
        r.b->touchMask_ |= r.a->layerBit_;
        if (r.a->attached_) r.a->attached_->touchMask_ |= r.b->layerBit_;
        if (r.b->attached_) r.b->attached_->touchMask_ |= r.a->layerBit_;
    }
}

// Box2D makes no contacts between two bodies that are not dynamic, so this finds them itself: a
// box query for candidates, then an exact shape test. It only adds records and does not push
// anything apart.
void PhysicsWorld::AddKinematicContacts(Rigidbody2D* rb) {
    b2Body* body = rb->body_;
    const b2Transform& xf = body->GetTransform();
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        Collider2D* self = ColliderOfFixture(f);
        if (!self) continue;
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, xf, 0);
        candidates_.clear();
        struct Query final : b2QueryCallback {
            std::vector<Candidate>* out;
            const b2Body* self;
            bool ReportFixture(b2Fixture* g) override {
                b2Body* ob = g->GetBody();
                // Dynamic bodies are left out because Box2D already makes those contacts, and
                // adding them here would double them. Returning true keeps the query going.
                if (ob != self && ob->GetType() != b2_dynamicBody) out->push_back({g});
                return true;
            }
        } q;
        q.out = &candidates_;
        q.self = body;
        world_->QueryAABB(&q, box);
        // The query compares enlarged boxes and knows no layers or ignored pairs, so a candidate
        // may be filtered out or turn out not to touch.
        for (const Candidate& cand : candidates_) {
            b2Fixture* g = cand.fixture;
            Collider2D* other = ColliderOfFixture(g);
            if (!other || !ShouldCollide(self, other)) continue;
            b2Body* ob = g->GetBody();
            if (ob->GetType() == b2_kinematicBody) {
                // Two such bodies: the one with the lower collider id makes the record.
                auto* orb = reinterpret_cast<Rigidbody2D*>(ob->GetUserData().pointer);
                // Both bodies come through this method and would each find the pair. With collider
                // ids 4 and 9, the pass that has 9 as self skips it.
                if (orb && orb->fullKinematicContacts_ && self->id_ > other->id_) continue;
            }
            const b2Transform& oxf = ob->GetTransform();
            const uint64_t key = PairKey(self->id_, other->id_);
            const bool trigger = f->IsSensor() || g->IsSensor();
            const bool flip = self->id_ > other->id_;
            // Sensors need only a yes or no, so an overlap test is enough and the record gets no
            // points.
            if (trigger) {
                if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, xf, oxf)) continue;
                ContactRecord& r = touching_.emplace_back();
                r.key = key;
                r.a = flip ? other : self;
                r.b = flip ? self : other;
                r.trigger = true;
                continue;
            }
            b2Manifold m;
            bool swapped = false;
            if (!Collide(f->GetShape(), xf, g->GetShape(), oxf, m, swapped)) continue;
            b2WorldManifold wm;
            // Initialize wants transforms and radii in the order in which the manifold was made,
            // so they are exchanged when Collide swapped the shapes.
            if (swapped) wm.Initialize(&m, oxf, g->GetShape()->m_radius, xf, f->GetShape()->m_radius);
            else wm.Initialize(&m, xf, f->GetShape()->m_radius, oxf, g->GetShape()->m_radius);
            Vector2 n = swapped ? -V(wm.normal) : V(wm.normal);  // self -> other
            Vector2 at = V(wm.points[0]);
            // One-way platforms: decided when the contact starts, kept while it lasts.
            const PlatformEffector2D* eff = other->activeEffector();
            // The other side's effector comes first; self counts as the platform only if the other
            // has none. n points from self to other, so it is negated when the other is the
            // platform.
            b2Fixture* platform = g;
            Vector2 platformNormal = -n;
            if (!eff && (eff = self->activeEffector())) {
                platform = f;
                platformNormal = n;
            }
            if (eff) {
                // The pair was passing at the last step and still overlaps, so it goes on passing
                // whatever the velocities are now. Without this a mover could turn solid halfway
                // through a platform.
                if (std::find(kinPassing_.begin(), kinPassing_.end(), key) != kinPassing_.end()) {
                    kinPassingNext_.push_back(key);
                    continue;
                }
                // The opposite case: a pair that was solid at the last step stays solid, even if
                // its motion would now let it pass.
                bool wasTouching = WasTouching(key);
                b2Fixture* mover = platform == g ? f : g;
                if (!wasTouching && OneWayPasses(eff, platform, mover, platformNormal, at)) {
                    kinPassingNext_.push_back(key);
                    continue;
                }
            }
            ContactRecord& r = touching_.emplace_back();
            r.key = key;
            r.a = flip ? other : self;
            r.b = flip ? self : other;
            if (!((self->listeners_ | other->listeners_) & kCollisionFlags)) continue;
            ContactData& d = NewData(r);
            d.pointCount = m.pointCount;
            d.normal = flip ? -n : n;
            for (int i = 0; i < m.pointCount; ++i) {
                d.points[i] = V(wm.points[i]);
                d.separations[i] = wm.separations[i];
            }
            d.relativeVelocity = PointVelocity(g->GetBody(), at) - PointVelocity(body, at);  // other - self
            if (flip) d.relativeVelocity = -d.relativeVelocity;
        }
    }
}

// Looks in last step's records, which GatherContacts has already moved to previous_. Trigger
// records do not count, since a sensor overlap says nothing about solid contact.
bool PhysicsWorld::WasTouching(uint64_t key) const {
    auto it = std::lower_bound(previous_.begin(), previous_.end(), key,
                               [](const ContactRecord& r, uint64_t k) { return r.key < k; });
    for (; it != previous_.end() && it->key == key; ++it)
        if (!it->dead && !it->trigger) return true;
    return false;
}

// Merges the two sorted lists into events. With old pairs K1, K3 and new pairs K1, K2 the result
// is Stay for K1, Enter for K2 and Exit for K3. The events are listed before any callback runs, so
// callbacks cannot disturb the merge.
void PhysicsWorld::DispatchContacts() {
    events_.clear();
    size_t i = 0, j = 0;
    const size_t no = previous_.size(), nn = touching_.size();
    while (i < no || j < nn) {
        // DropContactsOf has already reported the end of this pair. If the pair touches again, the
        // new record finds no partner and becomes an Enter.
        if (i < no && previous_[i].dead) {
            ++i;
            continue;
        }
        if (j >= nn || (i < no && RecordLess(previous_[i].key, previous_[i].trigger, touching_[j].key,
                                             touching_[j].trigger))) {
            events_.push_back({EventKind::Exit, true, static_cast<uint32_t>(i++)});
        } else if (i >= no || RecordLess(touching_[j].key, touching_[j].trigger, previous_[i].key,
                                         previous_[i].trigger)) {
            events_.push_back({EventKind::Enter, false, static_cast<uint32_t>(j++)});
        } else {
            events_.push_back({EventKind::Stay, false, static_cast<uint32_t>(j++)});
            ++i;
        }
    }
    for (const Event& ev : events_) {
        const ContactRecord& r = ev.fromOld ? previous_[ev.index] : touching_[ev.index];
        // Tested here again because a callback for an earlier event may have dropped one of the
        // colliders.
        if (r.dead) continue;
        if (!((r.a->listeners_ | r.b->listeners_) & kFlags[r.trigger ? 1 : 0][static_cast<int>(ev.kind)])) continue;
        const auto& data = ev.fromOld ? previousData_ : touchingData_;
        Deliver(r, r.data == kNoData ? nullptr : &data[r.data], ev.kind, nullptr);
    }
}

// Tells both sides, a first, or just the side given in onlyTo. Each side hears of the other
// collider, with normal and velocity turned to its own point of view.
void PhysicsWorld::Deliver(const ContactRecord& r, const ContactData* data, EventKind kind,
                           const Collider2D* onlyTo) {
    const int k = static_cast<int>(kind);
    const uint32_t flag = kFlags[r.trigger ? 1 : 0][k];
    const char* name = CallbackName(r.trigger, k);
    // A built collider knows its body; one switched off since the step has to look it up.
    auto bodyOf = [this](const Collider2D* c) {
        // With its own body and nothing attached, a collider has no rigidbody and the null result
        // is right. With neither set, the body has to be searched for.
        return (c->attached_ || c->ownBody_) ? c->attached_ : FindRigidbodyFor(const_cast<Collider2D*>(c));
    };
    auto send = [&](Collider2D* self, Collider2D* other, bool selfIsB) {
        if (onlyTo && self != onlyTo) return;
        Rigidbody2D* selfRb = bodyOf(self);
        Collision2D col;
        if (!r.trigger) {
            col.collider = other;
            col.otherCollider = self;
            col.rigidbody = bodyOf(other);
            col.otherRigidbody = selfRb;
            col.entity = other->entity();
            if (data) {
                // Stored as b minus a, which is other minus self for a, so the sign changes for b.
                // Exit events carry this velocity but no contact points.
                col.relativeVelocity = selfIsB ? -data->relativeVelocity : data->relativeVelocity;
                if (kind != EventKind::Exit) {
                    col.contactCount = data->pointCount;
                    Vector2 n = selfIsB ? data->normal : -data->normal;  // from the other side towards self
                    for (int i = 0; i < data->pointCount; ++i)
                        col.contacts[i] = {data->points[i], n, data->separations[i]};
                }
            }
        }
        auto visit = [&](Entity* e) {
            const auto& comps = e->components();
            // Goes by index and reads the size each time, since a callback may add components and
            // move the list. Whether a component is enabled is likewise asked just before its
            // call.
            for (size_t i = 0; i < comps.size(); ++i) {
                Component* c = comps[i].get();
                if (!(c->callbacks() & flag) || !c->isActiveAndEnabled()) continue;
                Scene::Guard(c, name, [&] {
                    if (r.trigger) {
                        if (kind == EventKind::Enter) c->OnTriggerEnter(other);
                        else if (kind == EventKind::Stay) c->OnTriggerStay(other);
                        else c->OnTriggerExit(other);
                    } else {
                        if (kind == EventKind::Enter) c->OnCollisionEnter(col);
                        else if (kind == EventKind::Stay) c->OnCollisionStay(col);
                        else c->OnCollisionExit(col);
                    }
                });
            }
        };
        Entity* e = self->entity();
        visit(e);
        // Components on the body's entity also hear of contacts of colliders on other entities;
        // the comparison avoids calling the same entity twice.
        if (selfRb && selfRb->entity() != e) visit(selfRb->entity());
    };
    send(r.a, r.b, false);
    send(r.b, r.a, true);
}

// Ends the contacts of one collider outside the normal comparison of steps. Only the other side of
// each live record gets an Exit, and marking the record dead keeps DispatchContacts from sending a
// second one.
void PhysicsWorld::DropContactsOf(Collider2D* c) {
    for (ContactRecord& r : touching_) {
        if (r.dead || (r.a != c && r.b != c)) continue;
        Deliver(r, r.data == kNoData ? nullptr : &touchingData_[r.data], EventKind::Exit, r.a == c ? r.b : r.a);
        r.dead = true;
    }
    // A drop can happen while events are being delivered, when Exit events still refer to the old
    // list, so those records are marked as well.
    for (ContactRecord& r : previous_)
        if (r.a == c || r.b == c) r.dead = true;
    c->touchMask_ = 0;
}

}  // namespace engine
