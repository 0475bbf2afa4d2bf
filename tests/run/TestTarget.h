#pragma once
// A stand-in enemy for the run's tests: counts itself into the map's enemies at its first frame, takes
// shot damage and deactivates itself at zero health, reporting its removal as enemies do.
#include <string>

#include "core/EventDispatcher.h"
#include "core/GameInterfaces.h"
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/physics/CircleCollider2D.h"
#include "run/GameController.h"

namespace run_test {

class TestTarget : public engine::Component, public IHealth {
public:
    static constexpr const char* kTemplate = "Test/Target";
    static constexpr int kLayer = 12;

    float health = 100;
    int weight = 1;
    int hits = 0;

    void Start() override {
        counted_ = true;
        if (GameController* gc = GameController::Instance) {
            gc->run().enemiesAmount += weight;
            gc->run().targetEnemies.push_back(entity()->ref());
        }
    }
    void TakeDamage(float damage) override {
        ++hits;
        health -= damage;
        if (health <= 0) entity()->SetActive(false);
    }
    void OnDisable() override {
        if (counted_ && Observer::EventDispatcher::HasInstance())
            Observer::EventDispatcher::Instance().PostEvent(EventID::UpdateEnemyAmount);
    }

    static void Register() {
        engine::Resources::RegisterTemplate(kTemplate, [](engine::Entity& e) {
            e.SetTag("Enemy");
            e.SetLayer(kLayer);
            e.AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
            e.AddComponent<TestTarget>();
        });
    }

private:
    bool counted_ = false;
};

}  // namespace run_test
