#pragma once
// The walker's string of shots: numBullet straight shots in a row, whatever the game state.
#include "platform/Component.h"
#include "platform/Routine.h"

namespace engine {
struct EntityTemplate;
class SkeletonAnimation;
}  // namespace engine
class GameManager;
class EnemyPatrol;
class Player;
class Enemy;
class AudioManager;

class WalkerShotString : public engine::Component {
public:
    Player* player = nullptr;
    AudioManager* audioManager = nullptr;
    const engine::EntityTemplate* bullet = nullptr;
    Enemy* enemy = nullptr;
    int numBullet = 3;  // shots per cycle
    float timeShot = 2;
    EnemyPatrol* enemyPatrol = nullptr;
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    engine::RoutineHandle E14ShotCo;
    GameManager* gameManager = nullptr;  // cached for the parts lookup; this shooter has no state guard

    static constexpr float kWindUp = 0.3f;
    static constexpr float kShotInterval = 0.1f;

    // Another cycle beside the running one.
    void E14Shoott();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine E14Shoot();

private:
    bool started_ = false;
};
