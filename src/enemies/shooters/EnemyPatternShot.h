#pragma once
// Makes the bullets of a pattern emitter enemy shots: they fly under the run's enemy bullet holder at the
// pattern's speed along the direction the pattern gave them, and carry the enemy's damage (and its name,
// for the reflected damage). Sits next to the emitter, on an entity under the enemy.
#include "platform/Component.h"

namespace engine {
class Entity;
class PatternEmitter;
struct PatternBullet;
}  // namespace engine
class Enemy;

class EnemyPatternShot : public engine::Component {
public:
    engine::PatternEmitter* emitter = nullptr;  // the one on this entity if unset
    Enemy* enemy = nullptr;                     // found in the parents if unset
    bool withShooter = true;                    // hits on the character reflect damage to the enemy

    // What the emitter calls for each bullet it places.
    void OnBullet(engine::Entity& bullet, const engine::PatternBullet& info);

    void Awake() override;
    void Start() override;
};
