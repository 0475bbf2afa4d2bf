#pragma once
// Launch of a shot: direction and speed, set a moment after the emitter placed it so the pool's
// activation and the parent change have settled.
#include "platform/Component.h"

namespace engine {
class Rigidbody2D;
struct EntityTemplate;
}  // namespace engine
class PlayerAttack;
class Player;
class BulletController;

class BulletMovement : public engine::Component {
public:
    PlayerAttack* playerAttack = nullptr;
    Player* player = nullptr;
    BulletController* bulletController = nullptr;
    engine::Rigidbody2D* rb = nullptr;
    float speed = 10;
    bool isEnemyBullet = false;
    bool isBackBullet = false;
    bool isPlayerBullet = false;
    float distanceToTarget = 0;
    float minDistance = 3;
    const engine::EntityTemplate* impactE = nullptr;

    void StartBulletMoveNormal();
    void StartBulletMoveBack();
    void StartBulletMoveUp();
    void StartBulletMoveDown();
    void StartBulletMoveCustom(float x, float y);
    // Close-range bonus of the Buck Shot perk.
    void CheckBuckShotBuff();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    enum class Launch { Normal, Back, Up, Down, Custom };
    engine::Routine Move(Launch kind, float x, float y);
    void ApplyVelocity(Launch kind, float x, float y);
};
