/*
 * Publishes what the map builder stored in the component: the bounds as early as Awake, the rest
 * in Start, where the run controller is looked up.
 */
#include "run/MapDetail.h"

#include "core/RunContext.h"
#include "platform/Transform.h"
#include "platform/physics/Collider2D.h"
#include "run/GameController.h"
#include "services/AudioManager.h"

void MapDetail::Awake() {
    audioManager = AudioManager::Instance;
    // The chasers build their path grid over the bounds at their first frame, which may come before ours.
    if (confiner) RunContext::Of(*scene()).confiner = confiner;
}

void MapDetail::Start() {
    RunContext& run = RunContext::Of(*scene());
    run.confiner = confiner;
    run.winGatePos = winGatePos;
    gameController = GameController::Instance;
    if (gameController) {
        gameController->listPlatformCol = listPlatformColl;
        // Takes the holder's direct children as they stand at this moment; enemies that a
        // SpawnEnemy creates later are not added here.
        if (enemyHolder)
            for (engine::Transform* child : enemyHolder->transform().children())
                gameController->enemyInLevel.push_back(engine::EntityRef(child->entity()));
    }
    if (!audioManager) audioManager = AudioManager::Instance;
    if (audioManager) audioManager->PlayIngameBGM(BGMid);
}
