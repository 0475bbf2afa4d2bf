#pragma once
// The chain emitter an enemy carries: when the enemy is hit with the chain perk, it moves this emitter
// above itself and fires one character bullet at a target 2 to 5 units away.
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"

class GameManager;
class RunContext;

class ChainShot : public engine::Component {
public:
    GameManager* gameManager = nullptr;
    RunContext* run = nullptr;  // the scene's, cached at first frame
    engine::EntityRef closestE;
    engine::Entity* point = nullptr;  // where the bullet appears; the emitter itself when unset

    static constexpr float kMinRange = 2;
    static constexpr float kMaxRange = 5;
    static constexpr float kHeightAboveEnemy = 1.5f;

    // What the hit enemy calls: places the emitter above it and starts the chain routine.
    void FireFrom(engine::Vector3 enemyPosition);
    void StartChain();
    // The last entry of the run controller's target list within range, or null.
    engine::Entity* FindTarget() const;

    void Awake() override;
    void Start() override;

private:
    engine::Routine Chain();
};
