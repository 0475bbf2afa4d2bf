#pragma once
// The walker's single shot with an aiming line: while it winds up, a line shows where the shot goes.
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
class AudioManager;

class WalkerAimLineShot : public engine::Component {
public:
    const engine::EntityTemplate* bullet = nullptr;
    float timeShot = 2;
    GameManager* gameManager = nullptr;
    EnemyPatrol* enemyPatrol = nullptr;
    Player* player = nullptr;
    Enemy* enemy = nullptr;
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    AudioManager* audioManager = nullptr;
    engine::RoutineHandle ShotECo;
    engine::EntityRef lineTrf;  // turned like the shooter
    engine::EntityRef lineGO;   // the aiming line, shown while aiming

    static constexpr float kWindUp = 0.3f;
    static constexpr float kAfterShot = 0.05f;
    static constexpr float kSpeedFactor = 2;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine StartShootBullet();

private:
    bool started_ = false;
};
