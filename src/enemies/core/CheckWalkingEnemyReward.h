#pragma once
// Tells the run which kind of enemy went away, for the kill-count rewards.
#include "core/GameEnums.h"
#include "platform/Component.h"

class CheckWalkingEnemyReward : public engine::Component {
public:
    EnemyType enemyType = EnemyType::Walking;

    void OnDisable() override;
};
