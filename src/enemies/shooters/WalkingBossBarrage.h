#pragma once
// The walking boss's barrage: every second it picks one of four attacks: a five-way spread, a three-way
// spread, a ring along its direction entities, or eight bouncing shots at the character.
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Routine.h"

namespace engine {
struct EntityTemplate;
class SkeletonAnimation;
}  // namespace engine
class GameManager;
class EnemyPatrol;
class Player;
class Enemy;

class WalkingBossBarrage : public engine::Component {
public:
    const engine::EntityTemplate* bullet = nullptr;
    const engine::EntityTemplate* bulletBounce = nullptr;  // the bouncing shot
    std::vector<engine::EntityRef> transforms;             // the ring's directions
    float timeShot = 1;
    GameManager* gameManager = nullptr;
    EnemyPatrol* enemyPatrol = nullptr;
    Player* player = nullptr;
    Enemy* enemy = nullptr;
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    engine::RoutineHandle BossShotCo;

    static constexpr float kWindUp = 0.3f;
    static constexpr float kFiveWayChance = 0.3f;
    static constexpr float kThreeWayChance = 0.5f;
    static constexpr float kCircleChance = 0.7f;
    static constexpr float kNear = 0.2f;  // side offsets of the spreads
    static constexpr float kFar = 0.4f;
    static constexpr float kRingInterval = 0.01f;
    static constexpr int kBounceShots = 8;
    static constexpr float kBounceInterval = 0.05f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine StartBossShootBullet();
    void ShotThreeBullet();
    void ShotFiveBullet();
    engine::Routine ShotCircleDelay();
    engine::Routine ShotForwardDelay();

private:
    // +1 while the walker faces left, -1 otherwise: the side shots go to the side it turns its back to.
    float Side() const;
    bool started_ = false;
};
