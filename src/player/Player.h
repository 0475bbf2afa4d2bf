#pragma once
// The character's body: health and damage intake (shots and contact), the live copy of the run record's
// perk flags and counters, death and revive, knock-back, and the ground and wall bookkeeping that the
// movement reads. One per run scene, reached through Instance.
#include <functional>
#include <limits>
#include <vector>

#include "core/GameInterfaces.h"
#include "core/PlayerData.h"
#include "core/WeaponsData.h"
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"
#include "platform/render/Texture.h"
#include "core/RunCharacter.h"
#include "player/DamageModel.h"

namespace engine {
class ProgressBar;
class LineRenderer;
class Rigidbody2D;
class ParticleSystem;
class SpriteRenderer;
struct EntityTemplate;
}  // namespace engine
class GameManager;
class RunContext;
class AudioManager;
class PlayerVelocity;
class PlayerAttack;
class PlayerMovement;

class Player : public engine::Component,
               public IHealth,
               public ICloseDmgHealth,
               public IRunCharacter,
               public PerkState {
public:
    static Player* Instance;

    GameManager* gameManager = nullptr;
    RunContext* run = nullptr;
    AudioManager* audioManager = nullptr;
    std::vector<ArmorInfo> armorInfos;
    float baseArmor = 5;
    bool isGrounded = false;
    float sinceJump = 0;
    engine::Vector3 groundPos;
    bool wasWallGrabLastFrame = false;
    bool wasGroundedLastFrame = true;
    float sinceGrounded = 0;
    float sinceWallGrab = std::numeric_limits<float>::infinity();
    bool isWallGrab = false;
    float wallDistance = 1;
    engine::Vector3 wallPos;
    engine::Vector2 wallNormal;
    int jumps = 1;
    int currentJumps = 1;
    float flyingfor = 0;
    engine::EntityRef jetpackFx;
    float playerHealth = 100;
    float playerCurrentHealth = 0;
    float playerDamage = 0;
    int id = 0;
    engine::EntityRef HealthBar;
    std::vector<engine::ProgressBar*> bars;
    PlayerVelocity* body = nullptr;
    PlayerAttack* attack = nullptr;
    PlayerMovement* movement = nullptr;
    std::function<void(float, engine::Vector3, engine::Vector3)> TouchWallAction;
    std::function<void(float, engine::Vector3, engine::Vector3, engine::Entity*)> TouchGroundAction;
    // The drawn limbs (each limb is a line drawer); enabled and given playerColor shortly after start.
    std::vector<engine::LineRenderer*> partRenderers;
    engine::Color playerColor = engine::Color::white();
    engine::Rigidbody2D* rb = nullptr;
    float knockBackDuration = 1;
    float knockbackPower = 100;
    bool LRHpFloat = false;
    const engine::EntityTemplate* hpFloat = nullptr;
    float armorPercent = 0;
    float hpRegenPercent = 0;
    engine::ParticleSystem* lifeStealFx = nullptr;
    engine::ParticleSystem* HealFx = nullptr;
    engine::EntityRef legs;
    std::vector<engine::EntityRef> armsRender;
    engine::EntityRef aimRoot;
    engine::SpriteRenderer* bodySprite = nullptr;
    engine::Sprite Dead;
    engine::Sprite Alive;
    bool immortal = false;

    // The perk flags and counters (PerkState): the live copy of the run record's, the same fields.

    // Damage and health.
    void TakeDamage(float dam) override;
    void CloseDamage(float dmg) override;
    void StartKnockback(engine::Entity* source);
    void OnDeath();
    void HealPerkBarAdd();
    void BandAidBuff() override;
    void PlayerLifeSteal();
    void CheckBerserkBuff();
    void savePerk() override;
    void SetHPNextLv() override;
    void TouchGround(engine::Vector3 point, engine::Vector3 normal, engine::Rigidbody2D* groundBody,
                     engine::Entity* groundEntity);
    void TouchWall(engine::Vector2 normal, engine::Vector2 point);

    // Perk setters.
    void GunHeartBuff();
    void SideWinderShotPerk();
    void BouncyWallsBuff();
    void TripleJumpBuff();
    void BulletTimePerk() { isBulletTime = true; }
    void IceShotsPerk() { isIceShots = true; }
    void FreezeShotPerk() { isFreezeShot = true; }
    void ChainShotBuff() { isChainShot = true; }
    void FocusShotBuff() { isFocusShot = true; }
    // The perks a shot's hit takes along (the damage model builds the hit from them).
    ShotPerks Shot() const {
        return {isFocusShot,    isFreezeShot,  isIceShots,     isPoisonShot,    isFireShot,
                isChainShot,    bigCritUpCount, bigCritChance, smallCritUpCount, smallCritChance};
    }
    void ZapBuff() { isZap = true; }
    void DeathBlastBuff() { isDeathBlast = true; }

    // Permanent upgrades (also the bus listeners).
    void UpgradeArmorPercent(float p) { baseArmor += baseArmor * p; }
    void UpgradeHPRegen(float h) { hpRegenPercent += h; }
    void UpgradeHpPercent(float p) { playerHealth += playerHealth * p; }
    void PlayHealFx();
    void PlayHealPerkFx();
    void ReviveAnim();
    // The death routine has run and no revive has followed.
    bool dead() const { return dead_; }

    // The run controller's view of the character.
    engine::Entity* CharacterEntity() override { return entity(); }
    float MaxHealth() const override { return playerHealth; }
    void SetMaxHealth(float hp) override { playerHealth = hp; }
    void SetCurrentHealth(float hp) override { playerCurrentHealth = hp; }
    void CopyPerks(const PlayerInfo& record) override;
    void StopShoot() override;
    void SetDelayShotTime(float seconds) override;
    engine::Entity* LastTarget() const override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    bool dead_ = false;
    // Shared by both intakes: a is the damage after the armour step.
    void ApplyHit(float a, bool contact);
    void SetBars(float fraction);
    void ShowFx(engine::ParticleSystem* fx);
    void ActivePartRenderers();
    engine::Routine DeathRoutine();
    engine::Routine KnockbackRoutine(engine::EntityRef source);
    engine::Routine HealthSetupRoutine();
    engine::Routine PartRenderersLater();
    engine::Routine PerkCheckLater();
    engine::Routine DebugCheckLater();
};
