#include "enemies/core/Enemy.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "enemies/feedback/CombatFeel.h"
#include "enemies/feedback/FloatingHPController.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/Wallet.h"
#include "enemies/movement/EnemyFlying.h"
#include "enemies/movement/EnemyMovementHV.h"
#include "enemies/movement/EnemyPatrol.h"
#include "platform/Debug.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/ai/PatternEmitter.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/ui/ProgressBar.h"
#include "player/DamageModel.h"
#include "player/Player.h"
#include "player/bullets/ChainShot.h"
#include "core/MapLayers.h"
#include "services/AudioManager.h"

using engine::Vector3;
using Observer::Callback;
using Observer::EventDispatcher;

namespace {

// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), whatever the floating-point mode is.
int RoundHalfEven(float x) {
    const double v = x;
    const double lower = std::floor(v);
    const double diff = v - lower;
    double r;
    if (diff > 0.5)
        r = lower + 1;
    else if (diff < 0.5)
        r = lower;
    else
        r = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    return static_cast<int>(r);
}

const engine::Color kFlashColor{0.8f, 0, 0, 1};
constexpr float kFlashAlpha = 0.7f;
constexpr float kFlashSeconds = 0.1f;
constexpr float kDeathFxSeconds = 1;
constexpr float kFireFxSeconds = 1;

// Where a hatchling set `dx` beside the brood comes out: there, or just short of a wall or pillar that
// stands nearer. Inside solid ground it could never be shot and the map could never be cleared.
Vector3 HatchSpot(Vector3 at, float dx) {
    constexpr float kClearance = 0.45f;  // a hatchling's half width and a little more
    const float dir = dx > 0 ? 1.0f : -1.0f;
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast(engine::Vector2{at.x, at.y}, engine::Vector2{dir, 0},
                                                                std::fabs(dx), 1 << MapLayers::kGround);
    if (!hit || hit.isTrigger || hit.collider->usedByEffector()) return at + Vector3{dx, 0, 0};
    return at + Vector3{dir * std::max(0.0f, hit.distance - kClearance), 0, 0};
}

}  // namespace

Enemy::Enemy()
    : upgradeDmgCritListener_(this, &Enemy::UpgradeDmgCrit),
      upgradeCritListener_(this, &Enemy::UpgradeCrit) {}

void Enemy::Awake() {
    gameManager = GameManager::Instance;
    audioManager = AudioManager::Instance;
    // The flamethrower only burns entities tagged as enemies.
    if (entity()->CompareTag("Untagged")) entity()->SetTag("Enemy");
    // The puppet is usually a child; a template that names none still flashes and speeds up its own.
    if (!skeletonAnimation)
        skeletonAnimation = entity()->GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (!meshRenderer) meshRenderer = skeletonAnimation;
    // Only enemies that exist when the run posts its crit upgrades take them; the bus skips this
    // listener once the component is gone, so it is never removed by hand.
    auto& bus = EventDispatcher::Instance();
    bus.RegisterListener(EventID::UpgradeDmgCrit, upgradeDmgCritListener_);
    bus.RegisterListener(EventID::UpgradeCrit, upgradeCritListener_);
}

void Enemy::OnEnable() {
    // Deactivation stops every routine, so the watch starts again on each activation.
    shotStateWatch_ = StartRoutine(CheckShotState());
}

void Enemy::Start() {
    if (!m_goShotCtrlList.empty()) {
        const bool inRange =
            shotTypeIndex >= 0 && static_cast<size_t>(shotTypeIndex) < m_goShotCtrlList.size();
        engine::Entity* holder =
            inRange ? m_goShotCtrlList[static_cast<size_t>(shotTypeIndex)].get() : nullptr;
        if (holder) shotControl = holder->GetComponent<engine::PatternEmitter>();
        if (!shotControl)
            engine::Debug::LogWarningf("{}: no pattern emitter at shot entry {} of {}",
                                       DescribeComponent(this), shotTypeIndex, m_goShotCtrlList.size());
    }
    currentEnemyHealth = static_cast<float>(EnemyHealth);
    if (shootable && shotControl) shotControl->StartPattern(timeDelayStart);
    run = RunContext::Find(scene());
    if (run && run->effects.floatHPEnemy) hpFloating = run->effects.floatHPEnemy;
    enemyPatrol = entity()->GetComponent<EnemyPatrol>();
    movementHV = entity()->GetComponent<EnemyMovementHV>();
    enemyFlying = entity()->GetComponent<EnemyFlying>();
    movers_.clear();
    entity()->GetComponents<EnemyMover>(movers_);
    if (!chainShot) chainShot = entity()->GetComponentInChildren<ChainShot>(true);
    if (!skeletonAnimation)  // a template may add its puppet after this component
        skeletonAnimation = entity()->GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (!meshRenderer) meshRenderer = skeletonAnimation;
    // The character's attack aims at the aim point; an enemy without one is aimed at as a whole.
    if (!target) target = entity()->ref();
    if (run) run->targetEnemies.push_back(target);
    block.Clear();
    player = Player::Instance;
    SetUpShotEnemy();
    if (run) run->enemiesAmount += plusEAmount;
    alive_ = true;
    removed_ = false;
}

void Enemy::SetUpShotEnemy() {
    for (auto& emitter : patternShots)
        if (emitter) emitter->SetBulletTemplate(bulletETemplate);
}

bool Enemy::ActiveHere() const {
    return entity()->activeInHierarchy();
}

void Enemy::TakeDamage(float dam) {
    // A dead enemy takes nothing, even when a tick killed it with the lock clear.
    if (takeDamOnce || !player || !alive_) return;
    takeDamOnce = true;

    // The character's damage model makes the hit; this side applies it.
    const Hit hit = DamageModel::BuildHit(player->Shot(), dam, {baseCritChance, damCritPercent, &lastTime, &focusStamped_});
    dam = hit.amount;

    if (hit.freeze && ActiveHere())
        for (EnemyMover* m : movers_) m->FreezeShotActive();
    if (hit.ice && ActiveHere())
        for (EnemyMover* m : movers_) m->IceShotsActive();
    const bool crit = hit.baseCrit || hit.bigCrit || hit.smallCrit;  // the number shows bigger and gold

    // Damage over time takes the hit after the crits, before rounding.
    if (hit.poison && ActiveHere()) poisonRoutine = StartRoutine(PoisonDamage(dam));
    if (hit.fire && ActiveHere()) fireDmgRoutine = StartRoutine(FireDamage(dam));

    const int n = RoundHalfEven(dam);
    if (dam > 0) ShowFloatingText(n, crit);
    currentEnemyHealth -= static_cast<float>(n);
    if (currentEnemyHealth > 0) {
        SetBars();
        FlashBars();
    } else {
        Death();
    }

    if (chainShot && chainShot->entity()->activeInHierarchy() && hit.chain)
        chainShot->FireFrom(transform()->position());

    // A killed enemy keeps its lock.
    if (ActiveHere()) StartRoutine(ResetTakeDameOnce());
}

void Enemy::TakeFlameDamage(float dam) {
    if (takeDamOnce || !alive_) return;
    const int n = RoundHalfEven(dam);
    ShowFloatingText(n);
    currentEnemyHealth -= static_cast<float>(n);
    if (dam > 0 && currentEnemyHealth > 0) {
        SetBars();
        FlashBars();
        engine::Debug::Log(fmt::format("health{}", currentEnemyHealth / static_cast<float>(EnemyHealth)));
    } else if (currentEnemyHealth <= 0) {
        Death();
    }
    // Also clears a lock that a shot set in the meantime.
    if (ActiveHere()) StartRoutine(ResetTakeDameOnce());
}

void Enemy::UpgradeDmgCrit(float c) {
    damCritPercent += damCritPercent * c;
}

void Enemy::UpgradeCrit(float c) {
    baseCritChance += c;
}

void Enemy::SetItemFlags(bool have, bool second) {
    haveItem = have;
    isSecondItem = second;
}

void Enemy::SetItemDrop(TypeShardsDrop kind, const engine::EntityTemplate* drops) {
    typeShardsDrop = kind;
    itemDrops = drops;
}

void Enemy::ShowFloatingText(int n, bool crit) {
    engine::Entity* text = hpFloating ? engine::PoolTake(hpFloating, transform()->position()) : nullptr;
    if (text)
        if (auto* look = text->GetComponent<FloatingHPController>()) look->SetCrit(crit);
    EventDispatcher::Instance().PostEvent(EventID::FloatingHPEnemy, "-" + std::to_string(n));
    // The pool hands it back on its own clock: this enemy's routines may stop before then.
    if (text) engine::PoolGiveBack(text, kFloatingTextSeconds);
}

void Enemy::SetBars() {
    const float fraction = currentEnemyHealth / static_cast<float>(EnemyHealth);
    for (auto& bar : bars)
        if (bar) bar->SetValue(fraction);
}

void Enemy::FlashBars() {
    // One flash per bar: an enemy without bars does not flash.
    for (auto& bar : bars)
        if (bar) StartRoutine(FlashRoutine());
}

void Enemy::ApplyBlock() {
    if (!meshRenderer) return;
    using engine::MaterialOverrides;
    if (block.Has(MaterialOverrides::kFillColor))
        meshRenderer->SetMaterialColor(MaterialOverrides::kFillColor,
                                       block.GetColor(MaterialOverrides::kFillColor));
    if (block.Has(MaterialOverrides::kFillAlpha))
        meshRenderer->SetMaterialFloat(MaterialOverrides::kFillAlpha,
                                       block.GetFloat(MaterialOverrides::kFillAlpha));
}

engine::Routine Enemy::FlashRoutine() {
    using engine::MaterialOverrides;
    block.SetFloat(MaterialOverrides::kFillAlpha, kFlashAlpha);
    block.SetColor(MaterialOverrides::kFillColor, kFlashColor);
    ApplyBlock();
    co_await engine::WaitSeconds(kFlashSeconds);
    block.SetFloat(MaterialOverrides::kFillAlpha, 0);
    ApplyBlock();
    co_await engine::NextFrame();
}

engine::Routine Enemy::ResetTakeDameOnce() {
    co_await engine::WaitSeconds(kHitLockSeconds);
    takeDamOnce = false;
}

engine::Routine Enemy::PoisonDamage(float dam) {
    for (int tick = 0; tick < kPoisonTicks; ++tick) {
        co_await engine::WaitSeconds(kPoisonInterval);
        // The effect stays attached and goes with the enemy.
        if (run && run->effects.poisonEffect)
            engine::PoolTake(run->effects.poisonEffect, transform()->position(), {}, transform());
        currentEnemyHealth += dam * -kPoisonShare / 100;
        if (currentEnemyHealth > 0) {
            SetBars();
            engine::Debug::Log(
                fmt::format("poision{}", currentEnemyHealth / static_cast<float>(EnemyHealth)));
        } else {
            Death();
            co_return;
        }
    }
}

engine::Routine Enemy::FireDamage(float dam) {
    for (int tick = 0; tick < kBurnTicks; ++tick) {
        co_await engine::WaitSeconds(kBurnInterval);
        if (run && run->effects.fireEffect)
            if (engine::Entity* fx =
                    engine::PoolTake(run->effects.fireEffect, transform()->position(), {}, transform()))
                engine::PoolGiveBack(fx, kFireFxSeconds);
        currentEnemyHealth += dam * -kBurnShare / 100;
        if (currentEnemyHealth <= 0) {
            Death();
            co_return;
        }
        SetBars();
    }
}

engine::Routine Enemy::CheckShotState() {
    for (;;) {
        if (!gameManager) gameManager = GameManager::Instance;
        if (typeShotHolder && gameManager)
            typeShotHolder->SetActive(gameManager->gameState == GameState::Playing);
        co_await engine::WaitSeconds(kShotHolderCheckSeconds);
    }
}

void Enemy::Death() {
    if (!alive_) return;
    if (player) player->PlayerLifeSteal();
    // The removal steps run inside the deactivation, while the enemy still stands where it died.
    entity()->SetActive(false);
    transform()->SetPosition(kParkingPosition);
}

bool Enemy::SceneEnding() const {
    // A scene being unloaded is no longer the active one; its enemies go without a death.
    return engine::SceneManager::Get().GetActiveScene() != scene();
}

void Enemy::OnDisable() {
    if (!alive_ || removed_) return;
    alive_ = false;
    removed_ = true;
    if (SceneEnding()) return;
    Removal();
}

void Enemy::Removal() {
    const Vector3 at = transform()->position();
    EventDispatcher::Instance().PostEvent(EventID::UpdateEnemyAmount);
    if (run && run->effects.fxEnemyDeath)
        if (engine::Entity* fx = engine::PoolTake(run->effects.fxEnemyDeath, at))
            engine::PoolGiveBack(fx, kDeathFxSeconds);
    if (player && player->DeathIceCount > 0 && run && run->effects.iceExplode)
        engine::PoolTake(run->effects.iceExplode, at);
    if (player && player->isDeathBlast && run && run->effects.blastExplode) {
        engine::PoolTake(run->effects.blastExplode, at);
        CombatFeel::Explosion();
    }
    SpawnCoinDrop();
    if (EnemyCanSpawnEnemy && enemykid) {
        engine::Entity* left = engine::PoolTake(enemykid, HatchSpot(at, -kChildOffset));
        engine::Entity* right = engine::PoolTake(enemykid, HatchSpot(at, kChildOffset));
        Enemy* first = left ? left->GetComponent<Enemy>() : nullptr;
        if (first && first->skeletonAnimation) {
            first->skeletonAnimation->timeScale = kChildTimeScale;
            if (Enemy* second = right ? right->GetComponent<Enemy>() : nullptr)
                if (second->skeletonAnimation) second->skeletonAnimation->timeScale = kChildTimeScale;
        }
    }
    if (audioManager) audioManager->SoundPlayOneShot(kDeathSound);
    if (run) {
        auto& list = run->targetEnemies;
        list.erase(std::remove(list.begin(), list.end(), target), list.end());
    }
    Wallet::EarnInRun(kCoinReward);  // in memory: a fight frame never waits for the disk
    CombatFeel::Kill(at, isBoss);
    if (isBoss) EventDispatcher::Instance().PostEvent(EventID::VisualBossKill, at);
}

void Enemy::SpawnCoinDrop() {
    const Vector3 at = transform()->position();
    if (coinDrop)
        for (int i = 0; i < kCoinsDropped; ++i) engine::PoolTake(coinDrop, at);
    if (!haveItem) return;
    if (gameManager && gameManager->weaponsData) {
        WeaponsData& w = *gameManager->weaponsData;
        int* counter = nullptr;
        auto pick = [&counter](auto& list, size_t i) {
            if (i < list.size()) counter = &list[i].shardsAmount;
        };
        switch (typeShardsDrop) {
            case TypeShardsDrop::ShotGun:
                pick(w.shardsGunInfos, 0);
                break;
            case TypeShardsDrop::Ak:
                pick(w.shardsGunInfos, 1);
                break;
            case TypeShardsDrop::ClothArmor:
                pick(w.shardsArmorInfos, 0);
                break;
            case TypeShardsDrop::SilkArmor:
                pick(w.shardsArmorInfos, 1);
                break;
            case TypeShardsDrop::IronArmor:
                pick(w.shardsArmorInfos, 2);
                break;
        }
        // The lists are never grown by a drop; a short list is a data fault worth a line.
        if (counter)
            ++*counter;
        else
            engine::Debug::LogWarningf("{}: no shard record for drop kind {}", DescribeComponent(this),
                                       static_cast<int>(typeShardsDrop));
    }
    if (itemDrops) engine::PoolTake(itemDrops, at);
    if (gameManager) {
        if (isSecondItem)
            gameManager->shardsAmount2 += 1;
        else
            gameManager->shardsAmount1 += 1;
    }
}
