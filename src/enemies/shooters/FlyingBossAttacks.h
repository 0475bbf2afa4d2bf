#pragma once
// The flying boss's attack cycle, one attack per call from its flight sequence, in the order
// 1, 1, 2, 3: a double fan of slow shots, a stream of homing missiles, and a rain of explosive shots
// falling from above the arena.
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Routine.h"

namespace engine {
struct EntityTemplate;
}
class GameManager;
class Player;
class Enemy;
class BulletMovement;

class FlyingBossAttacks : public engine::Component {
public:
    Player* player = nullptr;
    const engine::EntityTemplate* bullet = nullptr;         // fans and missiles (a homing template)
    const engine::EntityTemplate* bulletExplode = nullptr;  // the falling explosive shot
    Enemy* enemy = nullptr;
    GameManager* gameManager = nullptr;
    std::vector<engine::ComponentRef<BulletMovement>> bulletMovements;  // the shots of the running fan
    std::vector<float> posx;                                            // bends of the fan's fifteen shots
    std::vector<float> posy;
    float TypeS = 0;  // the next attack: 0 and 1 the fan, 2 the missiles, 3 the rain

    // Where the rain falls from: x drawn in [rainMinX, rainMaxX] at height rainHeight (world units).
    float rainMinX = -12;
    float rainMaxX = 20;
    float rainHeight = 20;

    static constexpr int kFanShots = 15;
    static constexpr float kFanFirstSpeed = 0.7f;  // of the shot's speed
    static constexpr float kFanSecondSpeed = 0.4f;
    static constexpr int kMissiles = 10;
    static constexpr float kMissileSpeed = 0.7f;
    static constexpr int kRainShots = 15;
    static constexpr float kRainAngle = -120;
    static constexpr float kRainSpeed = 0.7f;

    // Starts the next attack of the cycle, while the game is being played.
    void BossShoott();

    void Awake() override;
    void Start() override;

    engine::Routine BossShoot();
    engine::Routine ShotType1();
    engine::Routine ShotType2();
    engine::Routine ShotType3();

private:
    void Cache();
    bool HasBends();
    bool cached_ = false;
    bool warnedBends_ = false;
};
