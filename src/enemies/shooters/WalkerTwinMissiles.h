#pragma once
// The walker's twin missiles: two homing shots, one above the other, every few seconds while playing.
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

class WalkerTwinMissiles : public engine::Component {
public:
    Player* player = nullptr;
    const engine::EntityTemplate* bullet = nullptr;  // a homing template
    Enemy* enemy = nullptr;
    GameManager* gameManager = nullptr;
    AudioManager* audioManager = nullptr;
    int numBullet = 3;  // kept for the templates; the pair is fixed
    float timeShot = 2;
    EnemyPatrol* enemyPatrol = nullptr;
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    engine::RoutineHandle E15ShotCo;

    static constexpr float kWindUp = 0.3f;
    static constexpr float kSecondAbove = 0.5f;

    // Another cycle beside the running one.
    void E15Shoott();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine E15Shoot();

private:
    bool started_ = false;
};
