#pragma once
// The walker's rotating burst: ten fast shots, one muzzle after the other (0, 1, 2, 0, ...), carrying
// the muzzle order over from one burst to the next.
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

class WalkerRotatingBurst : public engine::Component {
public:
    Player* player = nullptr;
    const engine::EntityTemplate* bullet = nullptr;
    Enemy* enemy = nullptr;
    GameManager* gameManager = nullptr;
    AudioManager* audioManager = nullptr;
    int numBullet = 3;  // kept for the templates; the burst is ten shots
    float timeShot = 2;
    EnemyPatrol* enemyPatrol = nullptr;
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    std::vector<engine::EntityRef> posBullets;  // three muzzles
    int count = 0;                              // the next muzzle
    engine::RoutineHandle E18ShootCo;
    engine::LayerMask groundLayer;  // kept for the templates

    static constexpr float kWindUp = 0.3f;
    static constexpr int kBurst = 10;
    static constexpr float kBurstInterval = 0.2f;
    static constexpr float kAfterBurst = 0.5f;
    static constexpr int kMuzzles = 3;
    static constexpr float kSpeedFactor = 2;

    // Another cycle beside the running one.
    void E18Shoott();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine E18Shoot();

private:
    bool HasMuzzles();
    bool started_ = false;
    bool warnedMuzzles_ = false;
};
