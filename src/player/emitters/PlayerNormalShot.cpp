#include "player/emitters/PlayerNormalShot.h"

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Player.h"
#include "player/bullets/BulletController.h"
#include "player/bullets/BulletMovement.h"
#include "core/RunContext.h"
#include "player/DamageModel.h"
#include "services/AudioManager.h"

namespace {
// What a fresh run starts with; used only when there is no run record to read.
constexpr float kFallbackAttackDelay = 0.4f;
}  // namespace

float SharedAttackDelay() {
    GameManager* hub = GameManager::Instance;
    return hub && hub->playerInfo ? hub->playerInfo->delayAttackSpeedTime : kFallbackAttackDelay;
}

void ReduceSharedAttackDelay(float fraction) {
    GameManager* hub = GameManager::Instance;
    if (!hub || !hub->playerInfo) return;
    float& delay = hub->playerInfo->delayAttackSpeedTime;
    delay -= delay * fraction;
}

BulletMovement* SpawnPlayerBullet(const engine::EntityTemplate* tpl, engine::Vector3 position,
                                  const engine::Quaternion& rotation) {
    if (!tpl || !engine::SceneManager::Get().GetActiveScene()) return nullptr;
    RunContext* run = RunContext::Find(engine::SceneManager::Get().GetActiveScene());
    engine::Entity* holder = run ? run->enemyBulletHolder.get() : nullptr;
    engine::Entity* b = engine::PoolTake(tpl, position, rotation, holder ? &holder->transform() : nullptr);
    if (!b) return nullptr;
    b->SetActive(true);
    b->transform().SetPosition(position);
    // Until the launch sets it, a reused bullet must not keep the speed of its last flight.
    if (auto* rb = b->GetComponent<engine::Rigidbody2D>()) rb->SetVelocity({0, 0});
    if (auto* ctrl = b->GetComponent<BulletController>()) ctrl->damage = run ? DamageModel::BaseDamage(run->stats) : ctrl->damage;
    return b->GetComponent<BulletMovement>();
}

void PlayerNormalShot::Start() { typeGun = DataGame::CurrentGunTypeData(); }

void PlayerNormalShot::OnEnable() {
    using Observer::Callback;
    using Observer::EventDispatcherExtension;
    // Once per emitter: a registration made at every activation would fire one more revenge bullet after
    // each stop and start (a revive, a roll). The attack-speed posts are the attack's to apply.
    if (!listening_) {
        listening_ = true;
        EventDispatcherExtension::RegisterListener(this, EventID::RevengeShot,
                                                   Callback(this, &PlayerNormalShot::RevengeShot));
    }
    player = Player::Instance;
    audioManager = AudioManager::Instance;
    fireRoutine = StartRoutine(Fire());
}

void PlayerNormalShot::OnDisable() { StopRoutine(fireRoutine); }

engine::Routine PlayerNormalShot::Fire() {
    for (;;) {
        co_await engine::WaitSeconds(SharedAttackDelay() + delayT);
        Observer::EventDispatcherExtension::PostEvent(this, EventID::PlaySubBulletFx);
        FireOne(transform()->position());
        if (audioManager) audioManager->PlayGunSound(typeGun);
        if (player && player->isDoubleBarrel && transform()->childCount() > 0)
            FireOne(transform()->GetChild(0)->position());
    }
}

void PlayerNormalShot::FireOne(engine::Vector3 position) {
    if (BulletMovement* m = SpawnPlayerBullet(normalBullet, position)) m->StartBulletMoveNormal();
}

void PlayerNormalShot::RevengeShot() {
    // Answers through its registration even while switched off, as every bus listener does.
    FireOne(transform()->position());
}
