/*
 * Builds a small scene for each test and records contact callbacks as text the test can compare.
 * SetUp puts the static physics settings and layer names back to their defaults before the app
 * starts, and TearDown does so again once it is down, so a test may change them freely. The
 * helpers fill the scene, stepping advances it, and a ContactLog added by a test writes into the
 * fixture's own log.
 */
#pragma once
// Small worlds for the physics tests: one app frame is one 0.02 s physics step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/TestApp.h"

namespace physics_test {

using namespace engine;

// Writes every contact callback it gets as "kind:OtherEntity" into a shared log.
class ContactLog final : public Component {
public:
    // The log is borrowed, not owned: it must outlive the component and must not be null, since
    // each callback appends to it.
    explicit ContactLog(std::vector<std::string>* log) : log_(log) {}
    void OnCollisionEnter(const Collision2D& c) override { Add("enter", c); }
    void OnCollisionStay(const Collision2D& c) override { Add("stay", c); }
    void OnCollisionExit(const Collision2D& c) override { Add("exit", c); }
    void OnTriggerEnter(Collider2D* o) override { AddTrigger("tenter", o); }
    void OnTriggerStay(Collider2D* o) override { AddTrigger("tstay", o); }
    void OnTriggerExit(Collider2D* o) override { AddTrigger("texit", o); }
    // Overwritten by collision enter, stay and exit alike. Trigger callbacks leave it as it was,
    // because they bring only a collider.
    Collision2D last;

private:
    void Add(const char* kind, const Collision2D& c) {
        last = c;
        log_->push_back(std::string(kind) + ":" + c.entity->name());
    }
    void AddTrigger(const char* kind, Collider2D* o) { log_->push_back(std::string(kind) + ":" + o->entity()->name()); }
    std::vector<std::string>* log_;
};

class PhysicsFixture : public testing_support::AppFixture {
protected:
    void SetUp() override {
        frameDt = 0.02f;
        Physics2D::ResetSettings();
        LayerMask::ResetNames();
        AppFixture::SetUp();
    }
    void TearDown() override {
        // The app goes down first. The resets then keep a switch such as queriesHitTriggers from
        // leaking into the next test.
        AppFixture::TearDown();
        Physics2D::ResetSettings();
        LayerMask::ResetNames();
    }

    PhysicsWorld& world() { return PhysicsWorld::Of(scene()); }

    // The layer is an index, while queries take a mask: layer 8 is matched by 1 << 8.
    Entity* Make(const std::string& name, Vector2 pos, int layer = 0, Entity* parent = nullptr) {
        Entity* e = scene().CreateEntity(name, parent);
        e->SetLayer(layer);
        e->transform().SetPosition({pos.x, pos.y, 0});
        return e;
    }
    // A static box (no rigidbody).
    BoxCollider2D* Box(const std::string& name, Vector2 pos, Vector2 size, int layer = 0) {
        auto* b = Make(name, pos, layer)->AddComponent<BoxCollider2D>();
        b->SetSize(size);
        return b;
    }
    CircleCollider2D* Circle(const std::string& name, Vector2 pos, float radius, int layer = 0) {
        auto* c = Make(name, pos, layer)->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        return c;
    }
    // A dynamic ball.
    Rigidbody2D* Ball(const std::string& name, Vector2 pos, float radius = 0.5f, int layer = 0) {
        // Returns the body rather than the collider, so callers can set velocity and gravity on
        // it.
        Entity* e = Make(name, pos, layer);
        auto* rb = e->AddComponent<Rigidbody2D>();
        e->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return rb;
    }
    Vector2 Pos(const Entity* e) const {
        Vector3 p = e->transform().position();
        return {p.x, p.y};
    }
    void Step(int n = 1) { StepFrames(n); }

    // Starts empty for each test, as gtest builds a new fixture object every time.
    std::vector<std::string> log_;
};

}  // namespace physics_test
