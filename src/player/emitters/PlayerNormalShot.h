#pragma once
// The main gun's emitter (also used for the Multiple Shot perk): fires along the aim every shared
// attack delay plus its own delayT while active; also answers the revenge shot.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
struct EntityTemplate;
}
class AudioManager;
class Player;
class BulletMovement;

// The shared attack delay: the run record's delayAttackSpeedTime, read afresh before every wait.
float SharedAttackDelay();
// Shortens the shared delay by the given fraction of itself (an attack-speed listener's step).
void ReduceSharedAttackDelay(float fraction);
// Takes a character bullet from the pool under the run controller's bullet holder, places it and gives
// it the live base damage. Null when there is no template or scene.
BulletMovement* SpawnPlayerBullet(const engine::EntityTemplate* tpl, engine::Vector3 position,
                                  const engine::Quaternion& rotation = {});

class PlayerNormalShot : public engine::Component {
public:
    const engine::EntityTemplate* normalBullet = nullptr;
    AudioManager* audioManager = nullptr;
    Player* player = nullptr;
    float delayT = 0;
    engine::RoutineHandle fireRoutine;
    int typeGun = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void RevengeShot();

private:
    bool listening_ = false;
    engine::Routine Fire();
    void FireOne(engine::Vector3 position);
};
