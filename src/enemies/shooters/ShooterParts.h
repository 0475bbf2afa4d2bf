#pragma once
// First-frame lookups shared by the shooters: the hub, the audio manager, the character, and the
// enemy parts a template may leave unset (the shooter usually sits on a child of the enemy).
#include "core/GameManager.h"
#include "enemies/core/Enemy.h"
#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/anim/SkeletonAnimation.h"
#include "player/Player.h"
#include "services/AudioManager.h"

namespace ShooterParts {

template <class S>
void FindCommon(S& s) {
    s.gameManager = GameManager::Instance;
    s.player = Player::Instance;
    if (!s.enemy) s.enemy = s.entity()->template GetComponentInParent<Enemy>();
    if (!s.enemy)
        engine::Debug::LogWarningf("{}: no Enemy above the shooter; its shots keep the template damage",
                                   engine::DescribeComponent(&s));
    if constexpr (requires { s.skeletonAnimation; })
        if (!s.skeletonAnimation && s.enemy) s.skeletonAnimation = s.enemy->skeletonAnimation;
}

template <class S>
void FindAudio(S& s) {
    s.audioManager = AudioManager::Instance;
}

template <class S>
void FindWalker(S& s) {
    if (!s.enemyPatrol) s.enemyPatrol = s.entity()->template GetComponentInParent<EnemyPatrol>();
}

}  // namespace ShooterParts
