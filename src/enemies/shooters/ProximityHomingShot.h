#pragma once
// A walker that fires a homing shot only when something of its detection layer comes near: it looks
// once a second within radius.
#include "platform/Component.h"
#include "platform/Math.h"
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

class ProximityHomingShot : public engine::Component {
public:
    const engine::EntityTemplate* bullet = nullptr;  // a homing template
    float radius = 2;                                // detection radius
    engine::LayerMask layer;                         // what is detected
    GameManager* gameManager = nullptr;
    AudioManager* audioManager = nullptr;
    EnemyPatrol* enemyPatrol = nullptr;
    Player* player = nullptr;
    Enemy* enemy = nullptr;
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    engine::Color color;    // editor drawing of the radius only
    bool isGizmos = false;  // likewise
    engine::RoutineHandle DetectAndShotCo;

    static constexpr float kCheckInterval = 1;
    static constexpr float kWindUp = 0.3f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine DetectAndShoot();

private:
    bool started_ = false;
};
