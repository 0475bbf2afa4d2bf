/*
 * Holds the steps that enemy shooters share, in the order an attack uses them: Aim stops and turns
 * the shooter and plays the wind-up, Launch takes an armed shot from the pool, Straight, Custom or
 * Homing sets it flying, and Recover returns the shooter to its patrol. The helpers accept null
 * shots, so a failed Launch can be passed along without a test in between.
 */
#include "enemies/shooters/EnemyShotKit.h"

#include "core/GameManager.h"
#include "enemies/core/Enemy.h"
#include "enemies/movement/EnemyPatrol.h"
#include "enemies/shooters/EnemyBullet.h"
#include "platform/Entity.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/ai/PatternEmitter.h"
#include "platform/anim/SkeletonAnimation.h"
#include "player/Player.h"
#include "player/bullets/BulletController.h"
#include "player/bullets/BulletMovement.h"
#include "player/bullets/HomingMissile.h"
#include "core/RunContext.h"
#include "services/AudioManager.h"

namespace EnemyShotKit {

// A missing manager counts as not playing, so a shooter without one holds its fire.
bool IsPlaying(const GameManager* gm) {
    return gm && gm->gameState == GameState::Playing;
}

void PlayShotSound(AudioManager* audio) {
    if (audio) audio->SoundPlayOneShot(kShotSound);
}

engine::Entity* Launch(const engine::EntityTemplate* tpl, engine::Vector3 at, engine::Quaternion rotation,
                       const Enemy* enemy, bool withShooter) {
    if (!tpl) return nullptr;
    engine::Transform* parent = nullptr;
    engine::Scene* scene = enemy ? enemy->scene() : nullptr;
    // Falls back to the active scene when there is no enemy or it has no scene. A bullet holder
    // then overrides the choice, so that the pool and the parent belong to the same scene.
    if (!scene) scene = &engine::ActiveScene();
    if (RunContext* run = RunContext::Find(scene))
        if (engine::Entity* holder = run->enemyBulletHolder.get()) {
            parent = &holder->transform();
            scene = holder->scene();
        }
    engine::Entity* shot = engine::ObjectPool::Of(*scene).Take(tpl, at, rotation, parent);
    Arm(shot, enemy, withShooter);
    return shot;
}

void Arm(engine::Entity* shot, const Enemy* enemy, bool withShooter) {
    if (!shot) return;
    if (auto* ctrl = shot->GetComponent<BulletController>()) {
        // Without an enemy, the damage already on the controller stays.
        if (enemy) ctrl->damage = static_cast<float>(enemy->EnemyDamage);
        // Written in both cases, so a reused shot does not keep a reference to its previous
        // shooter.
        ctrl->enemy = withShooter && enemy ? enemy->entity()->ref() : engine::EntityRef();
        // The first frame computes this once per entity; a reused shot carries another shooter's
        // damage now, so its reflected share follows the shot it is.
        float reflectPercent = 0;
        if (GameManager* gm = GameManager::Instance; gm && gm->playerInfo)
            reflectPercent = gm->playerInfo->reflectPercent;
        // Damage 10 with a reflectPercent of 0.2 gives 3; with no player info the share is 0 and
        // the result is 1.
        ctrl->reflectDam = ctrl->damage * reflectPercent + 1;
    }
}

void Straight(engine::Entity* shot) {
    if (!shot) return;
    if (auto* m = shot->GetComponent<BulletMovement>()) m->StartBulletMoveNormal();
}

void Custom(engine::Entity* shot, float x, float y) {
    if (!shot) return;
    if (auto* m = shot->GetComponent<BulletMovement>()) m->StartBulletMoveCustom(x, y);
}

// EnemyBullet clears isFollow whenever the shot is enabled, so this has to come after Launch and
// be repeated for a reused missile.
void Homing(engine::Entity* shot) {
    if (!shot) return;
    if (auto* h = shot->GetComponent<HomingMissile>()) h->isFollow = true;
}

void ScaleSpeed(engine::Entity* shot, float factor) {
    if (!shot) return;
    if (auto* b = shot->GetComponent<EnemyBullet>()) {
        // Preferred over touching the mover because EnemyBullet records the factor and takes it
        // back when the shot is disabled.
        b->ScaleSpeed(factor);
    } else if (auto* m = shot->GetComponent<BulletMovement>()) {
        m->speed *= factor;
    }
}

void PointAt(engine::Transform& t, const Player* player) {
    if (!player) return;
    engine::LookAt2D(t, engine::Vector2(player->transform()->position()));
}

void TurnToCharacter(engine::Transform& shooter, EnemyPatrol* patrol, const Player* player) {
    if (patrol) {
        patrol->StopWalking();
        // Flips only for a character to the left of a patrol not yet flipped; one on the right
        // leaves the facing as it is.
        if (player && player->transform()->position().x < shooter.position().x && !patrol->isFliped)
            patrol->FlipedE();
    }
    PointAt(shooter, player);
}

// Returns null when the skeleton is absent or not valid. The animation does not loop, so a shooter
// can wait for the returned track to complete.
engine::TrackEntryPtr PlayOnce(engine::SkeletonAnimation* skel, const char* name) {
    if (!skel || !skel->valid()) return nullptr;
    return skel->SetAnimation(0, name, false);
}

engine::TrackEntryPtr Aim(engine::Transform& shooter, EnemyPatrol* patrol, const Player* player,
                          engine::SkeletonAnimation* skel, const char* windUp) {
    TurnToCharacter(shooter, patrol, player);
    return PlayOnce(skel, windUp);
}

void Recover(EnemyPatrol* patrol, engine::SkeletonAnimation* skel, const char* anim) {
    if (patrol && !patrol->isFliped) patrol->FlipBackOrigin();
    if (skel && skel->valid()) skel->SetAnimation(0, anim, true);
    // Counterpart of StopWalking in TurnToCharacter: an Aim that is not followed by Recover leaves
    // the patrol stopped.
    if (patrol) patrol->ContinueWalking();
}

}  // namespace EnemyShotKit
