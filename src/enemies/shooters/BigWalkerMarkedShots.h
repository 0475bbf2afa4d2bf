#pragma once
// The big walker's two attacks and its minions. Each cycle it either fires a straight shot from every
// muzzle, or marks three spots on the ground where its muzzles point and, a moment later, fires big
// shots along the marks. Every 15 s it lets five minions out.
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Routine.h"
#include "platform/physics/LayerMask.h"

namespace engine {
struct EntityTemplate;
class SkeletonAnimation;
}  // namespace engine
class GameManager;
class EnemyPatrol;
class Player;
class Enemy;
class AudioManager;

class BigWalkerMarkedShots : public engine::Component {
public:
    Player* player = nullptr;
    const engine::EntityTemplate* bullet = nullptr;
    const engine::EntityTemplate* bulletBig = nullptr;  // the ground-mark volley's shot
    const engine::EntityTemplate* child = nullptr;      // a minion
    Enemy* enemy = nullptr;
    GameManager* gameManager = nullptr;
    AudioManager* audioManager = nullptr;
    int numBullet = 3;  // kept for the templates; the muzzles decide the count
    float timeShot = 2;
    EnemyPatrol* enemyPatrol = nullptr;
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    std::vector<engine::EntityRef> posBullets;  // muzzles; the ground marks need three
    engine::RoutineHandle spawnChildCo;
    engine::RoutineHandle E16ShootCo;
    engine::LayerMask groundLayer;
    const engine::EntityTemplate* xMark = nullptr;  // the ground marker

    static constexpr float kWindUp = 0.3f;
    static constexpr float kSpreadChance = 0.5f;  // at or under: the muzzle spread, over: the ground marks
    static constexpr float kSpeedFactor = 2;
    static constexpr int kMarks = 3;
    static constexpr float kMarkDelay = 0.1f;
    static constexpr float kMarkRayLength = 1000;
    static constexpr float kBigShotDelay = 0.3f;
    static constexpr float kChildEvery = 15;
    static constexpr int kChildren = 5;
    static constexpr float kChildInterval = 0.5f;

    // Another cycle beside the running one.
    void E16Shoott();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine E16Shoot();
    engine::Routine SpawnChild();
    // One spread from every muzzle.
    void ShotType1();
    engine::Routine ShotType2Delay();

private:
    engine::Entity* Muzzle(size_t i) const;
    bool HasMarkMuzzles();
    bool started_ = false;
    bool warnedMuzzles_ = false;
};
