#pragma once
// The character's attack controller: picks the nearest visible target every frame, turns the aim and
// the arms toward it, chooses the bullet template the shot emitters use, switches the emitters on and
// off by the perk flags, and stops all shooting when asked. It fires nothing itself.
#include <functional>
#include <memory>
#include <vector>

#include "core/GameEnums.h"
#include "core/PlayerData.h"
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/physics/LayerMask.h"

namespace engine {
class Collider2D;
class LineRenderer;
class ParticleSystem;
class PatternEmitter;
struct EntityTemplate;
}  // namespace engine
class RunContext;
class GameManager;
class Player;
class PlayerNormalShot;
class PlayerBackShot;
class VerticalShotBullet;
class CrossShot;
class Flamethrower;
class Weapon;

class PlayerAttack : public engine::Component {
public:
    static PlayerAttack* Instance;

    RunContext* run = nullptr;
    GameManager* gameManager = nullptr;
    Player* player = nullptr;
    // The rig's arms: their entities are turned here, and setArmHold points an arm's hand at a place on
    // the gun (the character template wires it to the arm controller; null clears the hold).
    engine::Entity* leftArm = nullptr;
    engine::Entity* rightArm = nullptr;
    std::function<void(engine::Entity* arm, engine::Transform* holdPoint)> setArmHold;
    // The held gun and the two places the hands take on it.
    engine::Entity* holdableWeapon = nullptr;
    engine::Transform* grip = nullptr;
    engine::Transform* underBarrel = nullptr;
    engine::Entity* aimRoot = nullptr;
    engine::EntityRef targetToAim;
    engine::Entity* bodyAim = nullptr;
    engine::LineRenderer* leftArmRender = nullptr;
    engine::LineRenderer* rightArmRender = nullptr;
    engine::Entity* subFxBullet = nullptr;
    engine::ParticleSystem* subBulletP = nullptr;
    engine::Transform* subBulletTrf = nullptr;
    std::shared_ptr<PlayerData> playerDataC;
    std::vector<PlayerInfo> ListPlayerInfosC;
    engine::EntityRef lastTargetAim;
    int groundLayer = 0;
    engine::Collider2D* colHit = nullptr;
    float distance = 0;
    // Kept for the enemy side's bullet pool; this component never reads it.
    engine::Entity* EnemyBullet = nullptr;
    const engine::EntityTemplate* PlayerBullet = nullptr;
    const engine::EntityTemplate* PlayerPiercingBullet = nullptr;
    const engine::EntityTemplate* BounceBullet = nullptr;
    // Pattern shots that also get the chosen template; only as many as m_goShotCtrlList holds.
    engine::PatternEmitter* shotPattern = nullptr;
    std::vector<engine::Entity*> m_goShotCtrlList;
    PlayerNormalShot* normalShot = nullptr;
    PlayerNormalShot* multiShot = nullptr;
    VerticalShotBullet* verticalShot = nullptr;
    PlayerBackShot* backShot = nullptr;
    Flamethrower* flamethrower = nullptr;
    CrossShot* crossShot = nullptr;
    float delayShotTime = 1;
    float timeDelayStart = 0.5f;
    BulletType BulletT = BulletType::None;
    engine::RoutineHandle startShoott;

    // Slerp factor per physics step while playing.
    static constexpr float kAimBlend = 0.3f;

    void StopShoot();
    void SetUpTypeShot();
    void SetupBulletType();
    void ShootWeapon();
    void HoldWeaponRight();
    void HoldWeaponLeft();
    void InitHoldWeapon();
    void PlaySubBulletFx();
    // The attack-speed perks: one post takes its share off the shot delay once, however many emitters
    // are active; the delay the map started with goes down with it, so the map's end saves the gain.
    void SetUpBigAttackSpeed();
    void SetUpSmallAttackSpeed();
    void NextMapStartShoot() {}
    // The target choice over a list, as run every frame (public for the aim tests and tools).
    engine::Entity* GetTheClosestEnemy(const std::vector<engine::EntityRef>& targets);

    ~PlayerAttack() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Routine StartShoot();
    engine::Routine BulletTypeRoutine();
    void HoldWeapon(bool right);
    Weapon* HeldWeapon() const;
};
