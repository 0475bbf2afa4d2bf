#include "run/MapDetail.h"

#include "platform/Transform.h"
#include "run/GameController.h"
#include "services/AudioManager.h"

void MapDetail::Awake() { audioManager = AudioManager::Instance; }

void MapDetail::Start() {
    gameController = GameController::Instance;
    if (gameController) {
        gameController->ConfinnerMap = Confinner;
        gameController->winGatePoss = winGatePos;
        gameController->listPlatformCol = listPlatformColl;
        if (enemyHolder)
            for (engine::Transform* child : enemyHolder->transform().children())
                gameController->enemyInLevel.push_back(engine::EntityRef(child->entity()));
    }
    if (!audioManager) audioManager = AudioManager::Instance;
    if (audioManager) audioManager->PlayIngameBGM(BGMid);
}
