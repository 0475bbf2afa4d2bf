#pragma once
// A walker's single shot: every few seconds it stops, turns at the character, winds up, fires one fast
// shot and walks on. The shot sound plays every cycle, also while the game is not being played (the
// shot itself waits for play).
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

class WalkerAimedShot : public engine::Component {
public:
    const engine::EntityTemplate* bullet = nullptr;
    float timeShot = 2;  // seconds between shot cycles
    GameManager* gameManager = nullptr;
    EnemyPatrol* enemyPatrol = nullptr;  // paused and turned while shooting; found in the parents if unset
    Player* player = nullptr;
    Enemy* enemy = nullptr;                                  // found in the parents if unset
    engine::SkeletonAnimation* skeletonAnimation = nullptr;  // the enemy's puppet if unset
    AudioManager* audioManager = nullptr;
    engine::RoutineHandle ShotECo;

    static constexpr float kWindUp = 0.3f;
    static constexpr float kAfterShot = 0.05f;
    // The shot flies at twice its template's speed.
    static constexpr float kSpeedFactor = 2;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine StartShootBullet();

private:
    bool started_ = false;
};
