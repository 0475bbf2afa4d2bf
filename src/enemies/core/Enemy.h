#pragma once
// The component every enemy carries, walkers, flyers, shooters and bosses alike: its health and the
// intake of the character's shots (each hit comes made by the character's damage model, which rolls the
// crits against this enemy's crit stats) and flames, poison and burn over time, the red hit flash, the
// floating number, and everything that happens when the enemy goes away (death effects, coin and shard
// drops, children, the coin reward, the run's enemy count, the boss shower). It also starts the enemy's
// pattern emitter and hands the freeze and ice reactions of the perks to whichever movement behaviour
// the enemy has.
#include <vector>

#include "core/EventCallback.h"
#include "core/GameEnums.h"
#include "core/GameInterfaces.h"
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"
#include "platform/anim/SkeletonPlayer.h"
#include "platform/physics/LayerMask.h"

namespace engine {
struct EntityTemplate;
class PatternEmitter;
class ProgressBar;
class SkeletonAnimation;
}  // namespace engine
class AudioManager;
class GameManager;
class RunContext;
class Player;
class ChainShot;
class EnemyMover;
class EnemyPatrol;
class EnemyMovementHV;
class EnemyFlying;

class Enemy : public engine::Component, public IHealth, public IFlamethrower, public IEnemyDrops {
public:
    AudioManager* audioManager = nullptr;  // cached at creation
    GameManager* gameManager = nullptr;    // cached at creation
    Player* player = nullptr;              // cached at first frame; hits are dropped until then
    int EnemyHealth = 60;                  // maximum
    float currentEnemyHealth = 0;          // full at first frame
    std::vector<engine::ComponentRef<engine::ProgressBar>> bars;  // each shows current / maximum
    int EnemyDamage = 30;  // contact damage and the damage of this enemy's bullets
    engine::EntityRef enemyHealthBar;
    bool shootable = false;    // starts the pattern emitter at first frame
    engine::EntityRef target;  // the aim point the character's attack looks for
    int shotTypeIndex = 0;     // which entry of m_goShotCtrlList holds the emitter
    std::vector<engine::EntityRef> m_goShotCtrlList;
    engine::PatternEmitter* shotControl = nullptr;  // the chosen emitter; movement and shooters start/stop it
    // Emitters whose every pattern shot takes bulletETemplate at first frame.
    std::vector<engine::ComponentRef<engine::PatternEmitter>> patternShots;
    engine::EntityRef typeShotHolder;  // shooting parts, active only while the game is being played
    const engine::EntityTemplate* bulletETemplate = nullptr;
    float timeDelayStart = 0;  // seconds before the emitter's first run
    float expAmount = 20;
    float radius = 2;
    engine::LayerMask layer;
    bool takeDamOnce = false;                           // the hit lock
    engine::SkeletonAnimation* meshRenderer = nullptr;  // the puppet that flashes red
    engine::MaterialOverrides block;                    // the flash writes here, then applies it
    EnemyPatrol* enemyPatrol = nullptr;                 // any of the three may be absent
    EnemyMovementHV* movementHV = nullptr;
    EnemyFlying* enemyFlying = nullptr;
    RunContext* run = nullptr;                 // the scene's, cached at first frame
    ChainShot* chainShot = nullptr;            // optional
    float lastTime = 0;                        // clock of the last processed shot hit (focus shot)
    bool EnemyCanSpawnEnemy = false;           // two children when removed
    const engine::EntityTemplate* enemykid = nullptr;
    engine::SkeletonAnimation* skeletonAnimation = nullptr;  // children play at twice the speed
    engine::Color color;
    const engine::EntityTemplate* hpFloating = nullptr;  // the run controller's FloatHPEnemy
    float damCritPercent = 0;                            // crit bonus as a fraction of the damage
    float baseCritChance = 0;                            // crit chance as a fraction
    bool haveItem = false;                               // carries a shard (set by the spawner)
    bool isSecondItem = false;                           // counts in shardsAmount2 instead of shardsAmount1
    TypeShardsDrop typeShardsDrop = TypeShardsDrop::ShotGun;
    const engine::EntityTemplate* coinDrop = nullptr;   // four per removal
    const engine::EntityTemplate* itemDrops = nullptr;  // the shard pick-up
    bool isBoss = false;                                // posts VisualBossKill when removed
    int plusEAmount = 1;                                // how many enemies this one counts for
    engine::RoutineHandle fireDmgRoutine;
    engine::RoutineHandle poisonRoutine;

    static constexpr float kHitLockSeconds = 0.1f;
    static constexpr float kFloatingTextSeconds = 0.6f;
    static constexpr float kShotHolderCheckSeconds = 2;
    static constexpr int kPoisonTicks = 5;
    static constexpr float kPoisonInterval = 1;
    static constexpr float kPoisonShare = 35;  // percent of the hit per tick
    static constexpr int kBurnTicks = 4;
    static constexpr float kBurnInterval = 0.5f;
    static constexpr float kBurnShare = 20;
    static constexpr int kCoinsDropped = 4;
    static constexpr int kCoinReward = 10;
    static constexpr float kChildOffset = 1.5f;
    static constexpr float kChildTimeScale = 2;
    static constexpr int kDeathSound = 6;
    static constexpr float kChainHeight = 1.5f;
    static inline const engine::Vector3 kParkingPosition{-50, 50, 0};

    Enemy();

    // IHealth: a shot of the character (or a reflected enemy bullet).
    void TakeDamage(float dam) override;
    // IFlamethrower: one tick of the flamethrower's cone.
    void TakeFlameDamage(float dam) override;
    // A relative raise of the crit bonus and an absolute raise of the crit chance.
    void UpgradeDmgCrit(float c);
    void UpgradeCrit(float c);

    // IEnemyDrops: set by the wave spawner.
    void SetItemFlags(bool haveItem, bool isSecondItem) override;
    void SetItemDrop(TypeShardsDrop typeShardsDrop, const engine::EntityTemplate* itemDrops) override;

    // Whether the enemy had its first frame and has not been removed since.
    bool alive() const { return alive_; }
    // Kills the enemy as any damage path does: life steal, removal, parking.
    void Death();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Routines, public so tests and bosses can run one pass by hand.
    engine::Routine FlashRoutine();
    engine::Routine PoisonDamage(float dam);
    engine::Routine FireDamage(float dam);

private:
    // Every mover on the entity, told of freeze and ice hits.
    std::vector<EnemyMover*> movers_;
    void SetUpShotEnemy();
    void SpawnCoinDrop();
    void Removal();
    // A critical hit shows bigger and in gold.
    void ShowFloatingText(int n, bool crit = false);
    void SetBars();
    void FlashBars();
    void StartHitLockReset();
    bool ActiveHere() const;
    engine::Routine CheckShotState();
    engine::Routine ResetTakeDameOnce();
    void ApplyBlock();
    bool SceneEnding() const;

    Observer::Callback upgradeDmgCritListener_;
    Observer::Callback upgradeCritListener_;
    bool alive_ = false;         // counted in the run and listed as a target
    bool removed_ = false;       // the removal steps ran for this life
    bool focusStamped_ = false;  // lastTime holds a real hit
    engine::RoutineHandle shotStateWatch_;
};
